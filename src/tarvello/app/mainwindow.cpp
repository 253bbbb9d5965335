// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/mainwindow.h"
#include "tarvello/app/tab_page.h"
#include "tarvello/store/backup_restore.h"
#include "tarvello/store/settings_store.h"
#include "tarvello/store/shipped_data.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace tarvello {

namespace {

// Worn by the status label only while it shows a warning; _set_status takes it off again with an
// empty style sheet.
const char *const kWarningStyle =
    "QLabel { color: #9f1239; background: #ffe4e6; border: 1px solid #fb7185; "
    "border-radius: 6px; padding: 9px; font-weight: 600; }";

}  // namespace

// The order matters: the store is checked, then filled from older settings or an interrupted
// restore, and only then are the widgets built, because they show stored data.
MainWindow::MainWindow(std::unique_ptr<Dialogs> dialogs_, QWidget *parent)
    : QMainWindow(parent),
      dialogs(dialogs_ ? std::move(dialogs_) : std::make_unique<Dialogs>()),
      settings(open_settings_store()),
      assets_directory(shipped_data_directory()) {
    setWindowTitle(QString::fromUtf8(APP_TITLE) +
                   QStringLiteral(" – Rechnungen einfach erstellen"));
    pdf_path.reset();
    is_new_invoice = true;
    current_archive_id.reset();
    _check_settings_store();
    // Both steps below write to the store, so they are skipped when the check found that nothing
    // may be written to it.
    if (!_store_write_refusal) {
        const QSettings older = open_older_settings_store();
        // A failed copy is reported, and the start goes on with the settings as they are.
        _run_guarded(QStringLiteral("Speichern fehlgeschlagen"),
                     QStringLiteral("Die Einstellungen der älteren Programmversion konnten nicht "
                                    "übernommen werden."),
                     [&] { copy_older_settings(settings, older); });
        // Before the archive is first listed, so that it shows what the restore left.
        const std::optional<QString> restore_outcome = recover_interrupted_restore(
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), settings);
        if (restore_outcome) {
            dialogs->warning(this, QStringLiteral("Unterbrochene Wiederherstellung"),
                             *restore_outcome);
        }
    }
    _build_ui();
    _build_menus();
    _apply_style();
    // The invoice page goes into its scroll area only now that the window has its look:
    // placed before, it was measured without it and then restyled.
    qobject_cast<QScrollArea *>(main_tabs->widget(0))->setWidget(_invoice_page);
    _restore_window_geometry();
    _connect_calculation_fields();
    // The start state comes last, when the fields and their calculation connections exist.
    new_invoice();
}

MainWindow::~MainWindow() {
    // The record tables show lists that are members of this window, which go
    // before the widgets do.
    delete customers_table;
    // Both tables are still null when their tabs were never opened; deleting null does nothing.
    delete articles_table;
    // An amount field that loses the focus while the window goes would calculate
    // with members already gone (the tax modes, the total source).
    for (QLineEdit *field : {net_edit, vat_edit, total_edit}) {
        if (field != nullptr) {
            // The fields are deleted later with the other child widgets; blocked, they can no
            // longer reach the window's handlers.
            field->blockSignals(true);
        }
    }
}

void copy_older_settings(QSettings &current, const QSettings &older) {
    // This key marks a store as in use. It is copied along with the rest, so after a successful
    // copy the next start finds it and copies nothing.
    const QString marker = QStringLiteral("seller_name");
    if (current.contains(marker) || !older.contains(marker)) {
        return;
    }
    // The changes are gathered and handed over in one write, not key by key. A key that both
    // stores have takes the older store's value.
    std::vector<SettingChange> copied;
    for (const QString &key : older.allKeys()) {
        copied.push_back({key, older.value(key)});
    }
    write_settings(current, copied);
}

void MainWindow::_build_ui() {
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    main_tabs = new QTabWidget(central);
    layout->addWidget(main_tabs);
    setCentralWidget(central);

    auto *scroll = new QScrollArea(main_tabs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Must run before the foot and the button connections below, which use the status label and
    // buttons of this page.
    _invoice_page = _build_invoice_page();
    // This tab must stay the first: the constructor finds the scroll area at index 0 and puts the
    // page into it.
    main_tabs->addTab(scroll, QStringLiteral("Rechnung erstellen"));
    // Below the tabs, not in the scrolling page: every result stays in sight.
    auto *foot = new QWidget(central);
    auto *foot_layout = new QVBoxLayout(foot);
    foot_layout->setContentsMargins(10, 6, 10, 8);
    foot_layout->addWidget(status);
    layout->addWidget(foot);
    _add_tabs_built_when_shown({QStringLiteral("Archiv")}, [this](const QList<QWidget *> &pages) {
        _build_archive_tab(pages[0]);
    });
    _add_tabs_built_when_shown({QStringLiteral("Firma")}, [this](const QList<QWidget *> &pages) {
        _build_company_tab(pages[0]);
    });
    // Customers and articles share one builder: opening either tab fills both pages.
    _add_tabs_built_when_shown(
        {QStringLiteral("Kunden"), QStringLiteral("Artikel")},
        [this](const QList<QWidget *> &pages) { _build_customer_article_tab(pages[0], pages[1]); });
    // The invoice page's buttons that work with the other tabs' data, whether built or not.
    connect(save_invoice_btn, &QPushButton::clicked, this, &MainWindow::save_invoice_to_archive);
    connect(pick_customer_btn, &QPushButton::clicked, this, &MainWindow::pick_customer_for_invoice);
    connect(add_article_btn, &QPushButton::clicked, this, &MainWindow::pick_article_for_invoice);

    setAcceptDrops(true);
    _connect_import_actions();
    // Writes into the hidden seller fields, so the invoice page must exist by now.
    apply_company_profile();
}

void MainWindow::_build_menus() {
    _build_invoice_menu();
    QMenu *look = menuBar()->addMenu(QStringLiteral("Darstellung"));
    const std::pair<const char *, const char *> modes[] = {
        {"System", "system"}, {"Hell", "light"}, {"Dunkel", "dark"}};
    // The label is for display only; the second text is the theme name that set_theme receives, so
    // "Dunkel" passes "dark".
    for (const auto &[label, mode] : modes) {
        const QString name = QString::fromLatin1(mode);
        connect(look->addAction(QString::fromUtf8(label)), &QAction::triggered, this,
                [this, name] { set_theme(name); });
    }
    QAction *guide = menuBar()->addAction(QStringLiteral("Anleitung"));
    // An action on the bar itself shows no shortcut: its tool tip does.
    guide->setShortcut(QKeySequence::HelpContents);
    guide->setToolTip(QStringLiteral("Anleitung öffnen (F1)"));
    connect(guide, &QAction::triggered, this, &MainWindow::show_help);
    connect(menuBar()->addAction(QStringLiteral("Unterstützung")), &QAction::triggered, this,
            &MainWindow::show_about);
}

void MainWindow::_add_tabs_built_when_shown(
    const QStringList &titles, const std::function<void(const QList<QWidget *> &)> &build) {
    // The pages hold this pointer while its function is still empty. The function is assigned
    // after the loop, when the list of pages is complete. No page is shown in between, since
    // adding a tab beside an existing one does not switch to it.
    const TabPage::Builder builder = std::make_shared<std::function<void()>>();
    QList<QWidget *> pages;
    for (const QString &title : titles) {
        auto *page = new TabPage(builder);
        main_tabs->addTab(page, title);
        pages << page;
    }
    *builder = [build, pages] { build(pages); };
}

void MainWindow::build_all_tabs() {
    for (int index = 0; index < main_tabs->count(); ++index) {
        // The invoice tab holds a plain scroll area and is passed over. Tabs that share a builder
        // are each asked to build, so this relies on a repeated request doing no harm.
        if (auto *page = dynamic_cast<TabPage *>(main_tabs->widget(index))) {
            page->build();
        }
    }
}

void MainWindow::_fill_when_first_shown(QWidget *page, const std::function<void()> &fill) {
    // The handler needs its own connection to end it, but that exists only once connect has
    // returned. The shared pointer lets the handler's copy see the value assigned afterwards.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(main_tabs, &QTabWidget::currentChanged, this, [this, page, fill, once](int) {
        if (main_tabs->currentWidget() == page) {
            // Disconnected before filling, so that a tab change during `fill` cannot run it a
            // second time. Changes to other tabs leave the connection waiting.
            disconnect(*once);
            fill();
        }
    });
}

void MainWindow::_set_status(const QString &message, bool warning) {
    // A warning leaves the stored base message alone: after "Gespeichert" and then a warning, the
    // label shows the warning while _base_status_message still holds "Gespeichert".
    if (warning) {
        status->setStyleSheet(QString::fromLatin1(kWarningStyle));
    } else {
        _base_status_message = message;
        status->setStyleSheet(QString());
    }
    status->setText(message);
}

}  // namespace tarvello
