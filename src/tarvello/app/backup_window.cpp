// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/mainwindow.h"
#include "tarvello/app/tab_page.h"
#include "tarvello/io/shown_path.h"
#include "tarvello/store/archive_store.h"
#include "tarvello/store/backup_data.h"
#include "tarvello/store/backup_restore.h"
#include "tarvello/store/company_settings.h"
#include "tarvello/store/restore_journal.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <functional>

namespace tarvello {

namespace {

// A modal progress dialog for a long backup or restore. It appears only when the
// work takes a moment, and every report lets the window repaint meanwhile.
class WorkProgress {
public:
    // The range runs from 0 to kSteps, as the dialog counts in whole numbers while the work
    // reports fractions.
    WorkProgress(QWidget *parent, const QString &label)
        : dialog_(label, QString(), 0, kSteps, parent) {
        dialog_.setWindowTitle(QString::fromUtf8(APP_TITLE));
        dialog_.setWindowModality(Qt::WindowModal);
        // The work cannot be stopped half way: there is no button for it, and operator() does not
        // ask the dialog about a cancel.
        dialog_.setCancelButton(nullptr);
        // In milliseconds: work expected to end sooner shows no dialog.
        dialog_.setMinimumDuration(400);
        // Otherwise the dialog would hide as soon as the value reaches kSteps, although the work
        // may not have returned yet. It goes when this object is destroyed.
        dialog_.setAutoClose(false);
        dialog_.setValue(0);
    }
    // Takes the finished share from 0 to 1: 0.25 sets the value 250, and 1.2 is cut to 1 and sets
    // 1000.
    void operator()(double done) {
        dialog_.setValue(static_cast<int>(std::clamp(done, 0.0, 1.0) * kSteps));
        // The work runs in the window's own thread, so without this nothing would be repainted
        // until it ends. The dialog's window modality keeps input from the main window meanwhile.
        QApplication::processEvents();
    }

private:
    static constexpr int kSteps = 1000;
    QProgressDialog dialog_;
};

}  // namespace

QString MainWindow::_app_data_directory() {
    return ensure_folder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

// Asks for the target, gathers what goes into the backup and writes it under the lock with a
// progress dialog. Exceptions from any of these steps after the file dialog end up in
// _run_guarded.
void MainWindow::create_data_backup() {
    const QString chosen = dialogs->saveFileName(
        this, QStringLiteral("Datensicherung speichern"),
        backup_proposal(_last_folder(QStringLiteral("backup")), QDateTime::currentDateTime()),
        BACKUP_FILTER);
    if (chosen.isEmpty()) {
        return;
    }
    // Made absolute once, so that the written file, the remembered folder and the path in the
    // message agree.
    const QString path = QFileInfo(backup_file_name(chosen)).absoluteFilePath();
    _run_guarded(
        QStringLiteral("Datensicherung fehlgeschlagen"),
        QStringLiteral("Die Sicherung konnte nicht erstellt werden."), [&] {
            // Writes out pending changes and takes in those of other processes, so that the
            // settings read next are the current ones.
            settings.sync();
            const BackupSources sources{settings_json(settings), _archive_directory(),
                                        settings.value(company_keys::LOGO_PATH).toString()};
            {
                // This block ends before the message appears. Its objects go in reverse order: the
                // progress dialog first, then under_way, and the lock last, so the lock covers the
                // whole write.
                const QString app = _app_data_directory();
                const DataSafetyLock lock(app);
                const BackupUnderWay under_way(app, path);
                WorkProgress progress(this, QStringLiteral("Datensicherung wird erstellt …"));
                // Passed by reference because WorkProgress holds a QProgressDialog, which cannot
                // be copied.
                write_data_backup(path, sources, QDateTime::currentDateTime(), std::ref(progress));
            }
            // Reached only after a successful write, so a failed backup does not change the folder
            // proposed next time.
            _remember_folder(QStringLiteral("backup"), path);
            dialogs->information(
                this, QStringLiteral("Datensicherung erstellt"),
                QStringLiteral("Die Datensicherung wurde erstellt:\n\n%1\n\nEnthalten "
                               "sind Firmeneinstellungen, Kunden, Artikel und das "
                               "Rechnungsarchiv einschließlich archivierter "
                               "Quelldateien.")
                    .arg(io::shown_path(path)));
        });
}

// Asks for the file and for consent before anything is read, applies the backup, then brings the
// open tabs up to date with the restored data.
void MainWindow::restore_data_backup() {
    const QString file =
        dialogs->openFileName(this, QStringLiteral("Datensicherung auswählen"),
                              _last_folder(QStringLiteral("backup")), BACKUP_FILTER);
    if (file.isEmpty()) {
        return;
    }
    if (!dialogs->question(
            this, QStringLiteral("Datensicherung wiederherstellen"),
            QStringLiteral("Die enthaltenen Firmendaten, Kunden, Artikel und Rechnungen werden in "
                           "Quittora übernommen. Bereits vorhandene Einträge mit denselben "
                           "Einstellungen können ersetzt werden. Bitte erstelle nach Möglichkeit "
                           "vorher eine aktuelle Datensicherung.\n\nFortfahren?"),
            QString(), QString(), false)) {
        return;
    }
    _run_guarded(QStringLiteral("Wiederherstellung fehlgeschlagen"),
                 QStringLiteral("Die Datensicherung konnte nicht wiederhergestellt werden."), [&] {
                     // An exception from here ends the restore before apply has run.
                     const BackupRestore backup(file);
                     {
                         // The inner block closes the progress dialog before the tabs are rebuilt
                         // and the message is shown.
                         WorkProgress progress(
                             this, QStringLiteral("Datensicherung wird wiederhergestellt …"));
                         backup.apply(_app_data_directory(), settings, std::ref(progress));
                     }
                     // Has to follow apply, as the tabs would otherwise read the former data
                     // again.
                     _reload_stored_data_tabs();
                     _remember_folder(QStringLiteral("backup"), file);
                     dialogs->information(
                         this, QStringLiteral("Datensicherung wiederhergestellt"),
                         QStringLiteral("Die Datensicherung wurde übernommen. Bitte starte "
                                        "Quittora neu, damit alle Stammdaten und Einstellungen "
                                        "sicher neu eingelesen werden."));
                 });
}

// Refreshes the three tables in place, but replaces the company page as a whole, since its fields
// are filled only while it is built.
void MainWindow::_reload_stored_data_tabs() {
    refresh_archive();
    refresh_customer_table();
    refresh_article_table();
    // The company tab reads the store as it is built: it is built anew in its place,
    // unless it has not been built yet.
    for (int index = 0; index < main_tabs->count(); ++index) {
        // The page is found by its label, so the new one must be inserted under the same text for
        // the next restore to find it.
        if (main_tabs->tabText(index) != QLatin1String("Firma")) {
            continue;
        }
        QWidget *current = main_tabs->currentWidget();
        QWidget *former = main_tabs->widget(index);
        // A page still waiting to be built will read the restored data when its time comes.
        if (const auto *lazy = dynamic_cast<const TabPage *>(former); lazy && !lazy->built()) {
            break;
        }
        auto *fresh = new QWidget;
        // Points company_edits and the other field members at the new widgets, so that saving no
        // longer reads the former page.
        _build_company_tab(fresh);
        // The new page pushes the former one a place to the right: with index 3 the new page is at
        // 3 and the former at 4, which is why index + 1 is removed.
        main_tabs->insertTab(index, fresh, QStringLiteral("Firma"));
        main_tabs->removeTab(index + 1);
        // removeTab only takes the page out of the tabs and does not delete it.
        former->deleteLater();
        // The page that was in front is restored by its widget, not by its index, as inserting and
        // removing shift the indexes. This does not apply when the company page itself was in
        // front, because that page is gone.
        if (current != former) {
            main_tabs->setCurrentWidget(current);
        }
        break;
    }
}

}  // namespace tarvello
