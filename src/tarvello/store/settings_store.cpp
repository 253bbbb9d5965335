// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/store/settings_store.h"

#include "tarvello/io/atomic_file.h"
#include "tarvello/io/former_file.h"
#include "tarvello/io/shown_path.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <stdexcept>

namespace tarvello {

namespace {

const QString kKeptPrefix = QStringLiteral("Beschädigte Daten ");

QString shown(const QString &path) {
    return QStringLiteral("„") + io::shown_path(path) + QStringLiteral("“");
}

// The name Qt gives the temporary file of a store write: the store's name, a
// dot and six letters or digits.
bool is_store_temporary(const QString &store_name, const QString &name) {
    static const QRegularExpression suffix(QStringLiteral("^\\.[A-Za-z0-9]{6}$"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    return name.startsWith(store_name) && suffix.match(name.mid(store_name.size())).hasMatch();
}

// Qt takes "<lock>.rmlock" while it clears a stale lock; a process killed just
// then leaves it behind, and one killed while clearing that leaves
// ".rmlock.rmlock". Each is a lock of its own: taking and releasing it removes
// it only when no live process holds it. The longest names go first, since
// clearing a lock takes the next longer one.
void remove_stale_removal_locks(QStringList locks) {
    std::sort(locks.begin(), locks.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &path : locks) {
        QLockFile lock(path);
        if (lock.tryLock(0)) {
            lock.unlock();
        }
    }
}

// Why the failed write did not go through, for the box: what stands in the way
// now, or a full disk when the new file cannot fit.
QString failed_write_reason(const QString &store_path, const std::vector<SettingChange> &changes) {
    if (const std::optional<QString> obstacle = store_write_obstacle(store_path)) {
        return *obstacle;
    }
    const QFileInfo file(store_path);
    qint64 needed = file.size() + 4096;
    for (const SettingChange &change : changes) {
        // Escaping can double a text's length in the file.
        needed += change.value ? 2 * change.value->toString().toUtf8().size() : 0;
    }
    const QStorageInfo disk(file.absolutePath());
    if (disk.isValid() && disk.bytesAvailable() < needed) {
        return QStringLiteral("Der Datenträger mit %1 ist voll.").arg(shown(file.absolutePath()));
    }
    return QStringLiteral("Die Einstellungsdatei %1 konnte nicht geschrieben werden.")
        .arg(shown(store_path));
}

// Whether the file at `path`, read afresh, holds every value of `settings`.
// Read under a second name, as the store's cache knows the file under its own.
bool file_holds(const QString &path, const QSettings &settings) {
    const QString fresh = io::FormerFile::fresh_name(path);
    if (fresh.isEmpty()) {
        return QFileInfo(path).size() > 0 || settings.allKeys().isEmpty();
    }
    bool whole = false;
    {
        const QSettings written(fresh, QSettings::IniFormat);
        const QStringList keys = settings.allKeys();
        whole = written.status() == QSettings::NoError && written.allKeys().size() == keys.size() &&
                std::all_of(keys.begin(), keys.end(), [&](const QString &key) {
                    const QVariant mine = settings.value(key);
                    const QVariant read = written.value(key);
                    return mine == read || mine.toString() == read.toString();
                });
    }
    QFile::remove(fresh);
    return whole;
}

}  // namespace

QSettings open_settings_store() {
    return QSettings(QStringLiteral("Vermarin"), QStringLiteral("Tarvello"));
}

QSettings open_older_settings_store() {
    return QSettings(QStringLiteral("KorvexService"), QStringLiteral("Tarvello"));
}

std::optional<QString> store_write_obstacle(const QString &store_path) {
    const QFileInfo info(store_path);
    if (info.isDir()) {
        return QStringLiteral("An der Stelle der Einstellungsdatei %1 liegt ein Ordner.")
            .arg(shown(store_path));
    }
    if (info.exists()) {
        // Opened for real: the permission bits alone do not tell what a
        // privileged or restricted process may do.
        QFile file(store_path);
        if (!file.open(QIODevice::ReadOnly)) {
            return QStringLiteral(
                       "Die Einstellungsdatei %1 kann nicht gelesen werden; sie wird "
                       "nicht aus dem Nichts neu geschrieben.")
                .arg(shown(store_path));
        }
        file.close();
        if (!file.open(QIODevice::ReadWrite)) {
            return QStringLiteral("Keine Schreibberechtigung für die Einstellungsdatei %1.")
                .arg(shown(store_path));
        }
    }
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder)) {
        return QStringLiteral("Der Ordner %1 für die Einstellungen kann nicht angelegt werden.")
            .arg(shown(folder));
    }
    // The store is replaced through a new file beside it.
    QTemporaryFile probe(store_path + QStringLiteral(".XXXXXX"));
    if (!probe.open()) {
        return QStringLiteral("Keine Schreibberechtigung für den Ordner %1.").arg(shown(folder));
    }
    return std::nullopt;
}

void write_settings(QSettings &settings, const std::vector<SettingChange> &changes) {
    const QString path = settings.fileName();
    if (const std::optional<QString> obstacle = store_write_obstacle(path)) {
        throw std::runtime_error(obstacle->toStdString());
    }
    // QSettings renames a file cut short by a full disk into place and reports
    // success: the former file is kept to be put back.
    io::FormerFile former(path);
    std::vector<std::optional<QVariant>> before;
    before.reserve(changes.size());
    for (const SettingChange &change : changes) {
        before.push_back(settings.contains(change.key) ? std::optional(settings.value(change.key))
                                                       : std::nullopt);
        if (change.value) {
            settings.setValue(change.key, *change.value);
        } else {
            settings.remove(change.key);
        }
    }
    settings.sync();
    // A fresh object: its first sync writes whatever is still pending and reports that alone.
    const QSettings check(path, settings.format());
    if (check.status() == QSettings::AccessError) {
        // Nothing was written; the changes wait in memory and are taken back there.
        for (std::size_t i = changes.size(); i-- > 0;) {
            if (before[i]) {
                settings.setValue(changes[i].key, *before[i]);
            } else {
                settings.remove(changes[i].key);
            }
        }
        throw std::runtime_error(failed_write_reason(path, changes).toStdString());
    }
    if (!file_holds(path, settings)) {
        former.put_back();
        settings.sync();  // nothing pending: reads the former file again
        throw std::runtime_error(failed_write_reason(path, changes).toStdString());
    }
}

std::optional<QString> store_file_damage(const QByteArray &bytes, QSettings::Status status) {
    // Checked without decoding: a store with a long customer list is megabytes.
    if (!QByteArrayView(bytes).isValidUtf8()) {
        return QStringLiteral("Sie enthält Zeichen, die kein gültiger Text sind.");
    }
    // The one fault Qt's reader reports, looked for here as well: a store that is
    // already open does not read its unchanged file again.
    const auto unclosed_section = [](const QByteArray &line) {
        const QByteArray trimmed = line.trimmed();
        return trimmed.startsWith('[') && !trimmed.contains(']');
    };
    const QList<QByteArray> lines = bytes.split('\n');
    if (status == QSettings::FormatError ||
        std::any_of(lines.begin(), lines.end(), unclosed_section)) {
        return QStringLiteral("Sie enthält Zeilen, die nicht gelesen werden können.");
    }
    return std::nullopt;
}

QString keep_damaged_data(const QString &folder, const QByteArray &bytes, const QString &what,
                          const QString &suffix) {
    QDirIterator earlier(folder, {kKeptPrefix + QLatin1Char('*')}, QDir::Files);
    while (earlier.hasNext()) {
        QFile file(earlier.next());
        if (file.size() == bytes.size() && file.open(QIODevice::ReadOnly) &&
            file.readAll() == bytes) {
            return file.fileName();
        }
    }
    if (!QDir().mkpath(folder)) {
        throw std::runtime_error(QStringLiteral("Der Ordner %1 kann nicht angelegt werden.")
                                     .arg(shown(folder))
                                     .toStdString());
    }
    const QString stem =
        kKeptPrefix + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")) +
        QLatin1Char(' ') + what;
    QString path = folder + QLatin1Char('/') + stem + QLatin1Char('.') + suffix;
    for (int n = 2; QFileInfo::exists(path); ++n) {
        path = folder + QLatin1Char('/') + stem + QStringLiteral(" (%1).").arg(n) + suffix;
    }
    io::write_file_atomically(path, bytes);
    // The warning will say the bytes were kept unchanged: they are read back first.
    QFile kept(path);
    if (kept.size() != bytes.size() || !kept.open(QIODevice::ReadOnly) || kept.readAll() != bytes) {
        kept.close();
        QFile::remove(path);
        throw std::runtime_error(
            QStringLiteral("Die Kopie %1 enthält nicht die aufzubewahrenden Daten.")
                .arg(shown(path))
                .toStdString());
    }
    return path;
}

namespace {

// A writer killed between creating the lock file and writing its process
// into it leaves a lock that Qt holds for live until it is 30 s old. A lock
// that still names no process after the two seconds waited for it is such a
// one: its writer is gone.
bool took_over_unreadable_lock(QLockFile &lock, const QString &store_path) {
    qint64 pid = 0;
    QString host;
    QString program;
    if (lock.error() != QLockFile::LockFailedError || lock.getLockInfo(&pid, &host, &program)) {
        return false;
    }
    QFile::remove(store_path + QStringLiteral(".lock"));
    return lock.tryLock(0);
}

}  // namespace

void remove_stray_store_temporaries(const QString &store_path) {
    const QFileInfo store(store_path);
    if (!store.absoluteDir().exists()) {
        return;
    }
    io::FormerFile::remove_left_over(store_path);
    // The lock every store write holds; a copy in the middle of a write keeps
    // its temporary file, and the next start cleans up.
    QLockFile lock(store_path + QStringLiteral(".lock"));
    if (!lock.tryLock(2000) && !took_over_unreadable_lock(lock, store_path)) {
        return;
    }
    const QString name = store.fileName();
    QStringList removal_locks;
    QDirIterator beside(store.absolutePath(), {name + QStringLiteral(".*")},
                        QDir::Files | QDir::Hidden | QDir::System);
    while (beside.hasNext()) {
        beside.next();
        if (is_store_temporary(name, beside.fileName())) {
            QFile::remove(beside.filePath());
        } else if (beside.fileName().startsWith(name + QStringLiteral(".lock.rmlock"))) {
            removal_locks.append(beside.filePath());
        }
    }
    remove_stale_removal_locks(removal_locks);
}

}  // namespace tarvello
