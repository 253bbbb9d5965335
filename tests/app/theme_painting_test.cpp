// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What the themes paint, read back from the pixels: lists, menus, links and calendars
// must be readable and whole in both themes, and the page must fit the smallest window.
#include "scripted_dialogs.h"
#include "tarvello/app/mainwindow.h"
#include "tarvello/app/style_sheet.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace tarvello {
namespace {

// Relative luminance as the web accessibility guidelines define it, from 0 for black to 1 for
// white. The three weights sum to 1 and alpha plays no part.
double luminance(QColor colour) {
    // The weights hold for linear light, so the sRGB curve is undone first: a straight line for
    // the darkest values, a power curve above it.
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// Contrast ratio from 1 (same luminance) to 21 (black on white: 1.05 / 0.05). The lighter colour
// goes on top, so the order of the arguments does not matter, and the 0.05 keeps the divisor above
// zero.
double contrast(QColor a, QColor b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How well the text painted in `image` stands out: the contrast between the most frequent
// colour (the background) and the pixel farthest from it (the text's core).
double text_contrast(const QImage &image) {
    // Pixels are counted by exact colour, so each shade of a smoothed glyph edge is an entry of
    // its own while the flat background gathers in one.
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    // If 0 is not among the counted colours, value() gives 0 for it without inserting it, so the
    // first counted colour already replaces it.
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(background)) {
            background = it.key();
        }
    }
    // 1.0 is the ratio of a colour to itself. An image of one colour, where no text was painted,
    // therefore returns 1.0 and misses the 4.5 the tests ask for.
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        best = std::max(best, contrast(QColor(background), QColor(it.key())));
    }
    return best;
}

// Any mode other than "dark" gets the light palette, "system" included, so this suits only tests
// that name their theme outright.
const Palette &palette_of(const char *mode) {
    return QLatin1String(mode) == QLatin1String("dark") ? dark_palette() : light_palette();
}

class ThemePainting : public ::testing::TestWithParam<const char *> {
protected:
    // The theme is set before the window is shown, and the events are run so that layout and
    // painting are done when a test starts. page_boxes() depends on this, because it skips widgets
    // that are not visible.
    void SetUp() override {
        window.set_theme(QString::fromLatin1(GetParam()));
        window.show();
        QApplication::processEvents();
    }
    // The palette belongs to the whole application and outlives the window, so it is put back for
    // the tests that follow.
    void TearDown() override { QApplication::setPalette(original_palette); }

    // The drop-down lists of the invoice page, the unit box of the first row among them.
    QList<QComboBox *> page_boxes() const {
        QList<QComboBox *> boxes;
        for (QComboBox *box : window.main_tabs->widget(0)->findChildren<QComboBox *>()) {
            // The search goes through all levels below the page, which is how boxes inside table
            // cells are found as well. Hidden ones are left out because their popups could not be
            // judged.
            if (box->isVisible()) {
                boxes << box;
            }
        }
        return boxes;
    }

    // Members are built in the order they are declared: the palette is copied before the window
    // exists and could change it.
    const QPalette original_palette = QApplication::palette();
    // The window takes ownership through the unique_ptr below; this raw pointer stays for
    // scripting answers and must not be deleted here. It has to be declared before the window that
    // is built from it.
    testing::ScriptedDialogs *dialogs = new testing::ScriptedDialogs;
    MainWindow window{std::unique_ptr<Dialogs>(dialogs)};
};

TEST_P(ThemePainting, HighlightedEntriesOfListsAndMenusAreReadable) {
    for (QComboBox *box : page_boxes()) {
        box->showPopup();
        QAbstractItemView *list = box->view();
        // The middle entry lies inside any list that is not empty: nine entries give row 4.
        const QModelIndex entry = list->model()->index(box->count() / 2, 0);
        list->setCurrentIndex(entry);
        QApplication::processEvents();
        // visualRect() is given in viewport coordinates, so the grab has to come from the viewport
        // and not from the list around it.
        const QImage painted = list->viewport()->grab(list->visualRect(entry)).toImage();
        EXPECT_GE(text_contrast(painted), 4.5) << box->accessibleName().toStdString();
        box->hidePopup();
    }
    for (QMenu *menu : window.menuBar()->findChildren<QMenu *>()) {
        // A menu without actions has no first entry to highlight, and first() must not be called
        // on an empty list.
        if (menu->actions().isEmpty()) {
            continue;
        }
        menu->popup(QPoint(0, 0));
        QAction *entry = menu->actions().first();
        menu->setActiveAction(entry);
        QApplication::processEvents();
        const QImage painted = menu->grab(menu->actionGeometry(entry)).toImage();
        EXPECT_GE(text_contrast(painted), 4.5) << menu->title().toStdString();
        menu->hide();
    }
}

TEST_P(ThemePainting, DropDownListsAreCardToTheirEdges) {
    const Palette &colours = palette_of(GetParam());
    for (QComboBox *box : page_boxes()) {
        box->showPopup();
        QAbstractItemView *list = box->view();
        list->setCurrentIndex(QModelIndex());  // no highlighted entry at an edge
        QApplication::processEvents();
        // The popup's top-level window is grabbed instead of the list, so that the frame and any
        // strip around the list are in the picture.
        const QImage popup = list->window()->grab().toImage();
        int foreign = 0;
        // The three outermost pixel rows at the top and at the bottom are read over the full
        // width.
        for (int y : {0, 1, 2, popup.height() - 3, popup.height() - 2, popup.height() - 1}) {
            for (int x = 0; x < popup.width(); ++x) {
                const QColor pixel = popup.pixelColor(x, y);
                // Each comparison adds 0 or 1, so a failure reports how many pixels have neither
                // the card nor the border colour.
                foreign += pixel != QColor(colours.card) && pixel != QColor(colours.border);
            }
        }
        EXPECT_EQ(foreign, 0) << box->accessibleName().toStdString();
        box->hidePopup();
    }
}

TEST_P(ThemePainting, TheDonationLinkIsReadable) {
    const std::unique_ptr<QDialog> about = window._build_about_dialog();
    about->show();
    QApplication::processEvents();
    auto *link = about->findChild<QLabel *>(QStringLiteral("donationLink"));
    ASSERT_NE(link, nullptr);
    // Grabbed from the dialog: the label itself is transparent over the dialog's card.
    const QRect area(link->mapTo(about.get(), QPoint(0, 0)), link->size());
    EXPECT_GE(text_contrast(about->grab(area).toImage()), 4.5);
}

// Every day of the month grid and every weekday name is in view, and no name is shortened.
void expect_whole_month(QCalendarWidget *calendar, const char *which) {
    // The calendar draws its month in an inner table view, which is found by type because the
    // calendar offers no accessor for it.
    auto *grid = calendar->findChild<QTableView *>();
    ASSERT_NE(grid, nullptr) << which;
    const QRect visible = grid->viewport()->rect();
    // Qt's item painting leaves this style margin plus one pixel on either side of a text; the
    // width check below adds it twice.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const QAbstractItemModel *days = grid->model();
    ASSERT_EQ(days->rowCount(), 7) << which;  // the weekday names and six weeks
    for (int column = 0; column < days->columnCount(); ++column) {
        // A hidden or zero-width column, as the one for week numbers can be, shows nothing that
        // could be cut off.
        if (grid->isColumnHidden(column) || grid->columnWidth(column) == 0) {
            continue;
        }
        for (int row = 0; row < days->rowCount(); ++row) {
            EXPECT_TRUE(visible.contains(grid->visualRect(days->index(row, column))))
                << which << " row " << row << " column " << column;
        }
        const QModelIndex name = days->index(0, column);
        // The weekday names may carry a font of their own, for instance a bold one that runs
        // wider, so they are measured with it and with the grid's font only if none is set.
        const QVariant font = name.data(Qt::FontRole);
        const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : grid->font());
        EXPECT_LE(metrics.horizontalAdvance(name.data().toString()) + 2 * margin,
                  grid->columnWidth(column))
            << which << " " << name.data().toString().toStdString();
    }
}

TEST_P(ThemePainting, BothCalendarsShowTheWholeMonth) {
    // The check is handed over before the dialog is asked for, because the dialog can be inspected
    // only while it is being answered. Rejected ends it without accepting a date.
    dialogs->answer_exec([](QDialog &dialog) {
        dialog.show();
        QApplication::processEvents();
        expect_whole_month(dialog.findChild<QCalendarWidget *>(), "Leistungsdatum");
        return QDialog::Rejected;
    });
    window._pick_service_date();

    QDateEdit *date = window.date_edit;
    // Eight pixels in from the right edge and at half height the click meets the drop-down arrow,
    // not the date text.
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 8, date->height() / 2));
    QApplication::processEvents();
    ASSERT_TRUE(date->calendarWidget()->isVisible());
    expect_whole_month(date->calendarWidget(), "Rechnungsdatum");
    // The popup is a window of its own and would otherwise stay open when the test ends.
    date->calendarWidget()->window()->hide();
}

TEST_P(ThemePainting, ThePageFitsTheSmallestWindow) {
    // The smallest window on a screen that holds it; a smaller screen makes it smaller still.
    window.setMinimumSize(900, 760);
    window.resize(window.minimumSize());
    QApplication::processEvents();
    // If the platform did not grant this size, the scroll bar would say nothing about the smallest
    // window, so the test stops here.
    ASSERT_EQ(window.size(), QSize(900, 760));
    auto *scroll = qobject_cast<QScrollArea *>(window.main_tabs->widget(0));
    ASSERT_NE(scroll, nullptr);
    // A maximum of 0 means there is nothing to scroll sideways: the page is no wider than the
    // space it is shown in.
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
}

// Runs each test above once per theme. The strings go both to set_theme() and to palette_of(), so
// they must be names that both understand.
INSTANTIATE_TEST_SUITE_P(LightAndDark, ThemePainting, ::testing::Values("light", "dark"));

}  // namespace
}  // namespace tarvello
