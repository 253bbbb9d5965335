// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_window.h"
#include "stored_data.h"
#include "tarvello/app/line_items.h"
#include "tarvello/app/tax_mode_box.h"
#include "valid_invoice.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace tarvello {
namespace {

using testing::EditorWindow;

// Checks what a user sees in the main window: where the status line sits, how a long tax mode is
// shortened and how amounts read in check messages. Tests of geometry and shown text first show
// the window and process events, because layout is settled only then.
class Looks : public testing::StoredDataTest {
protected:
    EditorWindow editor;
    // Bound to a member of editor, so it must stay declared after it.
    MainWindow &window = editor.window;
};

TEST_F(Looks, TheStatusLineStaysAtTheFootOfTheWindowOnEveryTab) {
    window.show();
    QApplication::processEvents();
    // A status label inside the scrolled form would scroll out of sight with it.
    EXPECT_EQ(
        window.findChild<QScrollArea *>()->widget()->findChild<QLabel *>(QStringLiteral("status")),
        nullptr);
    for (int tab = 0; tab < window.main_tabs->count(); ++tab) {
        window.main_tabs->setCurrentIndex(tab);
        QApplication::processEvents();
        EXPECT_TRUE(window.status->isVisible()) << tab;
        // Visibility alone does not prove that the label lies within the window, so its rectangle
        // is compared in window coordinates.
        const QRect shown(window.status->mapTo(&window, QPoint(0, 0)), window.status->size());
        EXPECT_TRUE(window.rect().contains(shown)) << tab;
        EXPECT_GE(shown.top(), window.main_tabs->geometry().bottom()) << tab;
    }
}

TEST_F(Looks, TheChosenTaxModeShowsItsStartAndTheWholeLabelAsTooltip) {
    auto *box = static_cast<TaxModeBox *>(window.tax_mode_combo);
    window.show();
    for (int index = 0; index < box->count(); ++index) {
        box->setCurrentIndex(index);
        QApplication::processEvents();
        const QString label = box->itemText(index);
        const QString shown = box->shown_text();
        EXPECT_EQ(box->toolTip(), label);
        EXPECT_EQ(box->currentText(), label);
        // Shortened text must be a beginning of the label plus an ellipsis; the box's value stays
        // whole.
        if (shown != label) {
            ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_TRUE(label.startsWith(shown.chopped(1))) << shown.toStdString();
        }
    }
    // The longest label does not fit the 180 pixels.
    box->setCurrentIndex(box->findText(QStringLiteral("Kleinunternehmerregelung (§ 19 UStG)")));
    EXPECT_NE(box->shown_text(), box->currentText());
}

TEST_F(Looks, AmountsInTheCheckMessagesAreInGermanMoneyForm) {
    const testing::StoredCompany company;
    testing::fill_valid_invoice(editor);
    editor.edit_cell(0, COL_UNIT_PRICE, QStringLiteral("1.422,50"));
    // Typed after the price, since a cell edit would overwrite the net amount with the line sum.
    EditorWindow::type_into(window.net_edit, QStringLiteral("360,00"));
    editor.dialogs->expect_warning();
    window.check_btn->click();
    const QString message = editor.dialogs->last().text;
    EXPECT_TRUE(message.contains(QStringLiteral("1.422,50 €"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("360,00 €"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("1422.50"))) << message.toStdString();
}

}  // namespace
}  // namespace tarvello
