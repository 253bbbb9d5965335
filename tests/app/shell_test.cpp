// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scripted_dialogs.h"
#include "tarvello/app/mainwindow.h"
#include "tarvello/store/settings_store.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <QScreen>

#include <gtest/gtest.h>

namespace tarvello {
namespace {

TEST(Shell, WindowHasTitleSizeTabsAndMenus) {
    MainWindow window(std::make_unique<testing::ScriptedDialogs>());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quittora – Rechnungen einfach erstellen"));
    // 1000 × 900 and at least 900 × 760, within the screen's room.
    const QSize room = window.screen()->availableGeometry().size();
    // boundedTo() takes the smaller value of each dimension. With 1280 × 720 available, the window
    // is expected at 1000 × 720 and its minimum at 900 × 720, so the test also holds on small
    // screens.
    EXPECT_EQ(window.size(), QSize(1000, 900).boundedTo(room));
    EXPECT_EQ(window.minimumSize(), QSize(900, 760).boundedTo(room));
    EXPECT_EQ(window.main_tabs->tabText(0), QStringLiteral("Rechnung erstellen"));
    EXPECT_EQ(window.main_tabs->currentIndex(), 0);
    EXPECT_TRUE(window.acceptDrops());

    QStringList entries;
    for (QAction *action : window.menuBar()->actions()) {
        entries << action->text();
    }
    // The order counts, because the loop below takes the entry at index 1 as the "Darstellung"
    // menu.
    EXPECT_EQ(entries, (QStringList{"Rechnung", "Darstellung", "Anleitung", "Unterstützung"}));
    QStringList looks;
    for (QAction *action : window.menuBar()->actions().at(1)->menu()->actions()) {
        looks << action->text();
    }
    EXPECT_EQ(looks, (QStringList{"System", "Hell", "Dunkel"}));
}

TEST(Shell, HiddenTabsAreBuiltWhenFirstShownFromTheStoreAsItIsThen) {
    QSettings store = open_settings_store();
    store.clear();
    store.setValue(QStringLiteral("customers/records"), QStringLiteral(R"([{"name": "Kunde A"}])"));
    store.sync();
    // The window takes ownership through the unique_ptr. The raw pointer is kept to script answers
    // and is valid only as long as the window lives.
    auto *dialogs = new testing::ScriptedDialogs;
    MainWindow window{std::unique_ptr<Dialogs>(dialogs)};
    QStringList tabs;
    for (int index = 0; index < window.main_tabs->count(); ++index) {
        tabs << window.main_tabs->tabText(index);
        if (index > 0) {
            // A tab that is not built yet is an empty page carrying just its title. Only the first
            // page has content right after construction.
            EXPECT_TRUE(window.main_tabs->widget(index)->children().isEmpty()) << index;
        }
    }
    EXPECT_EQ(tabs, (QStringList{"Rechnung erstellen", "Archiv", "Firma", "Kunden", "Artikel"}));
    EXPECT_EQ(window.customers_table, nullptr);
    EXPECT_EQ(window.archive_table, nullptr);

    // The invoice page's picker works before its tab is built.
    dialogs->answer_item(QStringLiteral("Kunde A"));
    // The answer is queued beforehand because click() runs the handler, dialog included, before it
    // returns.
    window.pick_customer_btn->click();
    EXPECT_EQ(window.buyer_name_edit->toPlainText(), QStringLiteral("Kunde A"));
    EXPECT_TRUE(dialogs->all_answered());

    window.main_tabs->setCurrentIndex(tabs.indexOf("Kunden"));
    // A fatal check, since the row count below goes through this pointer.
    ASSERT_NE(window.customers_table, nullptr);
    EXPECT_NE(window.articles_table, nullptr);  // built with its twin
    EXPECT_EQ(window.customers_table->model()->rowCount(), 1);
    // Showing "Kunden" must not build "Firma" as well, or the city stored next would come too late
    // for its fields.
    EXPECT_TRUE(window.company_edits.empty());

    // Written after the window was made and after another tab was built. "Ulm" can therefore only
    // appear if the tab reads the store at the moment it is first shown.
    store.setValue(QStringLiteral("company/city"), QStringLiteral("Ulm"));
    store.sync();
    window.main_tabs->setCurrentIndex(tabs.indexOf("Firma"));
    // There is one edit per profile field, in the same order. The size has to match before index
    // 3, the city, is used.
    ASSERT_EQ(window.company_edits.size(), MainWindow::_profile_fields().size());
    EXPECT_EQ(window.company_edits[3].second->text(), QStringLiteral("Ulm"));
    EXPECT_EQ(window.archive_table, nullptr);
    window.build_all_tabs();
    EXPECT_NE(window.archive_table, nullptr);
    // Later tests in the same process open the same store and must not find this customer or city.
    store.clear();
}

TEST(Shell, SetWidgetTextOnTheDateFieldTakesOnlyRealDates) {
    MainWindow window(std::make_unique<testing::ScriptedDialogs>());
    window.date_edit->setDate(QDate(2024, 1, 15));
    // Each refused text must leave 15 January 2024 in place: a day that does not exist, another
    // notation, empty or blank text, a short form without leading zeros and century, and a word.
    for (const char *refused : {"31.02.2024", "2024-03-01", "", "   ", "1.3.24", "heute"}) {
        window._set_widget_text(window.date_edit, QString::fromUtf8(refused));
        EXPECT_EQ(window.date_edit->date(), QDate(2024, 1, 15)) << refused;
    }
    // Surrounding blanks are tolerated, and reading the field back gives the text without them in
    // the dd.MM.yyyy form.
    window._set_widget_text(window.date_edit, QStringLiteral(" 01.03.2024 "));
    EXPECT_EQ(window.date_edit->date(), QDate(2024, 3, 1));
    EXPECT_EQ(window._widget_text(window.date_edit), QStringLiteral("01.03.2024"));
}

TEST(Shell, WarningStatusKeepsItsLookUntilTheNextNormalMessage) {
    MainWindow window(std::make_unique<testing::ScriptedDialogs>());
    window._set_status(QStringLiteral("Gespeichert."));
    EXPECT_EQ(window._base_status_message, QStringLiteral("Gespeichert."));
    EXPECT_TRUE(window.status->styleSheet().isEmpty());

    window._set_status(QStringLiteral("Prüfhinweis: x"), true);
    // A warning changes what the label shows but not the remembered base message, which stays at
    // the last normal one.
    EXPECT_EQ(window._base_status_message, QStringLiteral("Gespeichert."));
    EXPECT_TRUE(window.status->styleSheet().contains(QStringLiteral("#9f1239")));
    // Writing to the label directly bypasses _set_status(), so the warning colour has to stay. The
    // look is reset by the next normal message, not by a change of text.
    window.status->setText(QStringLiteral("direkt geschrieben"));
    EXPECT_FALSE(window.status->styleSheet().isEmpty());

    window._set_status(QStringLiteral("Alles gut."));
    EXPECT_TRUE(window.status->styleSheet().isEmpty());
    EXPECT_EQ(window.status->text(), QStringLiteral("Alles gut."));
}

}  // namespace
}  // namespace tarvello
