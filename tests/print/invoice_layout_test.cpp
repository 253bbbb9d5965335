// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/print/invoice_layout.h"

#include <gtest/gtest.h>

namespace tarvello {
namespace {

// A4 at 96 dpi: 793.7 × 1122.5 pixels; the margin is 18 mm = 68.03 pixels.
const QRectF kA4(0, 0, 210 / 25.4 * 96, 297 / 25.4 * 96);
// The area inside the margins, about 657.6 × 986.5 pixels. The tests below measure from its edges,
// so their offsets hold without the page's absolute size.
const PageFrame kFrame = page_frame(kA4, 96);

TEST(PageGeometry, MarginIsEighteenMillimetresAtTheReportedResolution) {
    EXPECT_NEAR(kFrame.left, 68.03, 0.01);
    EXPECT_NEAR(kFrame.top, 68.03, 0.01);
    EXPECT_NEAR(kFrame.right, kA4.width() - 68.03, 0.01);
    EXPECT_NEAR(kFrame.bottom, kA4.height() - 68.03, 0.01);
    EXPECT_EQ(page_frame(kA4, 0).left, kFrame.left);  // 0 dpi counts as 96
    // 18 / 25.4 × 300 = 212.6. The page rectangle is still the one for 96 dpi, which does not
    // matter here because the left margin depends on the resolution alone.
    EXPECT_NEAR(page_frame(kA4, 300).left, 212.6, 0.1);
}

// The logo keeps its proportions and takes the largest size that fits its box, growing if need be.
// The settings are position, horizontal and vertical distance, then box width and height, in
// pixels at 96 dpi.
TEST(PageGeometry, LogoIsFittedIntoItsBoxAndPlaced) {
    struct Case {
        const char *name;
        LogoSettings settings;
        QSize image;
        int dpi;
        QRect expected;  // relative to left/right/top as `anchor` says
        char anchor;     // 'r' right edge, 'l' left edge, 'c' centred
        qreal header_bottom;
    };
    // For 400 × 100 in a box of 180 × 70 the width is the tighter limit: the factor is 0.45,
    // giving 180 × 45. The head ends 12 pixels below the logo. At 192 dpi the box and both
    // distances double, but those 12 pixels do not. The cut case yields a square of 657, the
    // frame's width without its fraction, since the width is smaller than the height.
    const Case cases[] = {
        {"wide logo at the right",
         {"Rechts", 24, 12, 180, 70},
         {400, 100},
         96,
         {-24 - 180, 12, 180, 45},
         'r',
         12 + 45 + 12},
        {"small logo enlarged",
         {"Rechts", 24, 12, 180, 70},
         {50, 50},
         96,
         {-24 - 70, 12, 70, 70},
         'r',
         12 + 70 + 12},
        {"unknown position is right",
         {"rechts ", 30, 0, 180, 70},
         {400, 100},
         96,
         {-30 - 180, 0, 180, 45},
         'r',
         45 + 12},
        {"left", {"Links", 30, 5, 180, 70}, {100, 100}, 96, {30, 5, 70, 70}, 'l', 5 + 70 + 12},
        {"centred ignores mx",
         {"Zentriert", 300, 0, 180, 70},
         {400, 100},
         96,
         {0, 0, 180, 45},
         'c',
         45 + 12},
        {"box at least 20 × 20", {"Links", 0, 0, 1, 1}, {400, 100}, 96, {0, 0, 20, 5}, 'l', 5 + 12},
        {"finer device scales box and distances",
         {"Links", 10, 12, 180, 70},
         {400, 100},
         192,
         {20, 24, 360, 90},
         'l',
         24 + 90 + 12},
        {"stored size beyond the page is cut to the frame",
         {"Links", 0, 0, 100000, 100000},
         {100, 100},
         96,
         {0, 0, static_cast<int>(kFrame.width()), static_cast<int>(kFrame.width())},
         'l',
         static_cast<qreal>(static_cast<int>(kFrame.width()) + 12)},
    };
    for (const Case &c : cases) {
        const PageFrame frame = page_frame(kA4, c.dpi);
        const LogoPlacement placed = place_logo(c.settings, frame, c.image);
        int x = 0;
        // The edge and the offset are added first and the fraction is cut off afterwards.
        // Truncating each part by itself could shift the expected rectangle by one pixel.
        switch (c.anchor) {
            case 'r':
                x = static_cast<int>(frame.right + c.expected.x());
                break;
            case 'l':
                x = static_cast<int>(frame.left + c.expected.x());
                break;
            default:
                x = static_cast<int>(frame.left + (frame.width() - c.expected.width()) / 2);
        }
        EXPECT_EQ(placed.rect, QRect(x, static_cast<int>(frame.top) + c.expected.y(),
                                     c.expected.width(), c.expected.height()))
            << c.name;
        // The head's lower edge is measured from the exact frame top, not from the truncated
        // rectangle, so the fraction of the margin stays in it.
        EXPECT_EQ(placed.header_bottom, frame.top + c.header_bottom) << c.name;
    }
    // A file that is no readable image: nothing drawn, the head starts below the distance.
    const LogoPlacement unreadable = place_logo({"Rechts", 24, 12, 180, 70}, kFrame, QSize());
    EXPECT_TRUE(unreadable.rect.isEmpty());
    EXPECT_EQ(unreadable.header_bottom, kFrame.top + 12 + 12);
    // Without a logo neither the distance nor the 12 pixels are reserved.
    EXPECT_EQ(no_logo(kFrame).header_bottom, kFrame.top);
}

// The sender line stands 22 pixels below the head but never higher than 78 pixels below the frame
// top. The wide logo gives 12 + 45 + 12 + 22 = 91 and pushes it down; the flat one is 18 high,
// gives 18 + 12 + 22 = 52, and the 78 apply.
TEST(PageGeometry, SenderLineStartsBelowTheLogoOrAtItsLeast) {
    EXPECT_EQ(sender_line_top(no_logo(kFrame).header_bottom, kFrame), kFrame.top + 78);
    const LogoPlacement wide = place_logo({"Rechts", 24, 12, 180, 70}, kFrame, {400, 100});
    EXPECT_EQ(sender_line_top(wide.header_bottom, kFrame), kFrame.top + 12 + 45 + 12 + 22);
    const LogoPlacement flat = place_logo({"Rechts", 24, 0, 180, 70}, kFrame, {400, 40});
    EXPECT_EQ(sender_line_top(flat.header_bottom, kFrame), kFrame.top + 78);
}

TEST(PageGeometry, ColumnsShareTheWidthWithAndWithoutDiscountAndRate) {
    struct Case {
        bool with_discount;
        std::vector<std::pair<QString, qreal>> columns;
        // The default lets the first two cases leave the rate column out.
        bool with_rate = false;
    };
    // The shares of each set add up to 1. The rate column takes its 0.10 from the description
    // alone, 0.34 to 0.24 or 0.40 to 0.30, so a new column has to be paid for by another one.
    const Case cases[] = {
        {true,
         {{"Pos.", 0.06},
          {"Menge", 0.08},
          {"Einheit", 0.10},
          {"Beschreibung", 0.34},
          {"Einzelpreis", 0.15},
          {"Rabatt", 0.09},
          {"Gesamt", 0.18}}},
        {false,
         {{"Pos.", 0.07},
          {"Menge", 0.09},
          {"Einheit", 0.12},
          {"Beschreibung", 0.40},
          {"Einzelpreis", 0.16},
          {"Gesamt", 0.16}}},
        {true,
         {{"Pos.", 0.06},
          {"Menge", 0.08},
          {"Einheit", 0.10},
          {"Beschreibung", 0.24},
          {"Einzelpreis", 0.15},
          {"Rabatt", 0.09},
          {"USt.", 0.10},
          {"Gesamt", 0.18}},
         true},
        {false,
         {{"Pos.", 0.07},
          {"Menge", 0.09},
          {"Einheit", 0.12},
          {"Beschreibung", 0.30},
          {"Einzelpreis", 0.16},
          {"USt.", 0.10},
          {"Gesamt", 0.16}},
         true},
    };
    for (const Case &c : cases) {
        const std::vector<TableColumn> columns =
            table_columns(kFrame, c.with_discount, c.with_rate);
        ASSERT_EQ(columns.size(), c.columns.size());
        // Follows the columns from the left edge: each one must start where the previous one ends,
        // and the last must end at the right edge.
        qreal x = kFrame.left;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            EXPECT_EQ(columns[i].label, c.columns[i].first);
            EXPECT_NEAR(columns[i].x, x, 1e-9);
            EXPECT_NEAR(columns[i].width, c.columns[i].second * kFrame.width(), 1e-9);
            // The first four columns are left-aligned; everything from the unit price on holds
            // numbers and is right-aligned, whichever optional columns are present.
            EXPECT_EQ(columns[i].right_aligned, i >= 4) << columns[i].label.toStdString();
            x += columns[i].width;
        }
        EXPECT_NEAR(x, kFrame.right, 1e-9);
    }
}

TEST(PageGeometry, RowHeightsAndPageBreaks) {
    // A row is 9 pixels taller than its text, but at least 25: 28 gives 37, while 14 would give
    // only 23. With an extra text the addition is 11, so 14 and 12 give 37 too.
    EXPECT_EQ(item_row_height(14, std::nullopt), 25);
    EXPECT_EQ(item_row_height(28, std::nullopt), 37);
    EXPECT_EQ(item_row_height(14, 12), 37);
    EXPECT_EQ(item_row_height(5, 5), 25);

    // Rows have to end 80 pixels above the frame's bottom, which keeps them 22 pixels clear of the
    // footer rule at 58.
    const qreal limit = kFrame.bottom - 80;
    struct Break {
        qreal y;
        qreal height;
        bool breaks;
    };
    // A row that ends exactly on the limit still fits; half a pixel more moves it to the next
    // page.
    for (const Break &b : {Break{limit - 25, 25, false}, Break{limit - 24.5, 25, true},
                           Break{kFrame.top, 25, false}}) {
        EXPECT_EQ(row_needs_new_page(b.y, b.height, kFrame), b.breaks) << b.y;
    }
    // The totals need 120 pixels above the frame's bottom, and the height of the reason lines is
    // added to that: 125 would do by itself, but not with 20 more. The closing text below needs
    // 85.
    EXPECT_FALSE(totals_need_new_page(kFrame.bottom - 120, 0, kFrame));
    EXPECT_TRUE(totals_need_new_page(kFrame.bottom - 119, 0, kFrame));
    EXPECT_TRUE(totals_need_new_page(kFrame.bottom - 125, 20, kFrame));  // a reason line below
    EXPECT_FALSE(closing_needs_new_page(kFrame.bottom - 85, kFrame));
    EXPECT_TRUE(closing_needs_new_page(kFrame.bottom - 84, kFrame));
    // The tallest row that fits between a fresh page's table header and the row
    // limit; a taller one goes on over the next pages.
    const qreal most = max_item_row_height(kFrame);
    // 29 pixels below the frame top is where the first row starts under a repeated table header.
    // The largest row height has to agree with the row limit, or a part cut to that height would
    // not fit even on a fresh page.
    EXPECT_FALSE(row_needs_new_page(kFrame.top + 29, most, kFrame));
    EXPECT_TRUE(row_needs_new_page(kFrame.top + 29, most + 1, kFrame));
}

TEST(PageGeometry, FooterBlocksTotalsAndPageLabel) {
    // Three blocks share the width with two gaps of 18 pixels, so the third one ends exactly at
    // the right edge.
    const qreal block = (kFrame.width() - 36) / 3;
    EXPECT_EQ(footer_rule_y(kFrame), kFrame.bottom - 58);
    EXPECT_EQ(footer_line(kFrame, 0, 0), QRectF(kFrame.left, kFrame.bottom - 48, block, 12));
    EXPECT_EQ(footer_line(kFrame, 2, 3),
              QRectF(kFrame.left + 2 * (block + 18), kFrame.bottom - 48 + 36, block, 12));
    // The label reaches 10 pixels below the frame, into the page margin.
    EXPECT_EQ(page_label_rect(kFrame), QRectF(kFrame.left, kFrame.bottom - 2, kFrame.width(), 12));
    // The label ends 110 pixels from the right edge and the amount starts at 105, which leaves 5
    // pixels between them and another 5 after the amount.
    EXPECT_EQ(totals_label_rect(300, kFrame), QRectF(kFrame.right - 250, 300, 140, 20));
    EXPECT_EQ(totals_amount_rect(300, kFrame), QRectF(kFrame.right - 105, 300, 100, 20));
}

}  // namespace
}  // namespace tarvello
