// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/mainwindow.h"
#include "tarvello/io/shown_path.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace tarvello {

// Looks for damage in the settings file, keeps a copy of a damaged one and decides whether the
// store may still be written. If the copy fails, _store_write_refusal is set; from then on
// _remember skips its writes silently and _write_settings reports the refusal instead of saving.
// The check therefore has to run before the first write, which could replace the only copy of the
// damaged data.
void MainWindow::_check_settings_store() {
    const QString path = settings.fileName();
    remove_stray_store_temporaries(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return;  // none yet, or unreadable: the first write says why
    }
    const QByteArray bytes = file.readAll();
    const std::optional<QString> damage = store_file_damage(bytes, settings.status());
    if (!damage) {
        return;
    }
    const QString shown = QStringLiteral("„") + io::shown_path(path) + QStringLiteral("“");
    const bool kept = _keep_damaged(
        bytes, {QStringLiteral("Beschädigte Einstellungen"), QStringLiteral("Einstellungsdatei"),
                QStringLiteral("conf"),
                QStringLiteral("Die Einstellungsdatei %1 ist beschädigt. %2").arg(shown, *damage),
                QStringLiteral("Die ganze Datei"),
                QStringLiteral("Quittora zeigt, was lesbar ist. Beim nächsten Speichern wird die "
                               "Einstellungsdatei neu geschrieben; die aufbewahrte Datei bleibt "
                               "erhalten.")});
    if (!kept) {
        _store_write_refusal = QStringLiteral(
                                   "Die beschädigte Einstellungsdatei %1 konnte nicht aufbewahrt "
                                   "werden und wird darum "
                                   "nicht überschrieben.")
                                   .arg(shown);
    }
}

bool MainWindow::_keep_damaged(const QByteArray &bytes, const DamageReport &report) {
    // The same bytes under the same report.what count as the same damage. The digest has a fixed
    // length of 32 bytes, so the appended text cannot blur into it.
    const QByteArray id =
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) + report.what.toUtf8();
    if (const auto earlier = _kept_damage.constFind(id); earlier != _kept_damage.constEnd()) {
        // A repeat shows no second dialog and makes no second copy; an earlier failure is also
        // returned as it was, without a new try.
        return *earlier;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    try {
        const QString kept = keep_damaged_data(folder, bytes, report.what, report.suffix);
        _kept_damage.insert(id, true);
        // The arg call with several texts fills all places in one pass, so a "%2" inside a path or
        // message is not taken for a placeholder.
        dialogs->warning(
            this, report.title,
            QStringLiteral("%1\n\n%2 wurde unverändert aufbewahrt in:\n%3\n\n%4")
                .arg(report.found, report.kept, io::shown_path(kept), report.afterwards));
        return true;
    } catch (const std::exception &error) {
        // False tells the caller that no copy exists and the damaged data must not be overwritten.
        _kept_damage.insert(id, false);
        dialogs->critical(this, report.title,
                          QStringLiteral("%1\n\n%2 konnte nicht aufbewahrt werden; darum wird "
                                         "nichts darüber geschrieben.\n\nDetails: %3")
                              .arg(report.found, report.kept, QString::fromUtf8(error.what())));
        return false;
    }
}

bool MainWindow::_write_settings(const QString &intro, const std::vector<SettingChange> &changes) {
    const QString title = QStringLiteral("Speichern fehlgeschlagen");
    // Unlike _remember, this tells the user why nothing was saved, and the caller gets false.
    if (_store_write_refusal) {
        dialogs->critical(this, title,
                          QStringLiteral("%1\n\nDetails: %2").arg(intro, *_store_write_refusal));
        return false;
    }
    return _run_guarded(title, intro, [&] { write_settings(settings, changes); });
}

}  // namespace tarvello
