// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The geometry of the painted invoice page: numbers in, rectangles out, so that
// it is checked without pixels. All lengths are device pixels of the printer.

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace tarvello {

// The printable frame of one page: the sheet less an 18 mm margin on every side.
struct PageFrame {
    int dpi = 96;
    qreal left = 0;
    qreal right = 0;
    qreal top = 0;
    qreal bottom = 0;
    qreal width() const { return right - left; }
};

// `page` is the whole sheet in device pixels; a resolution of 0 counts as 96.
PageFrame page_frame(const QRectF &page, int resolution);

// The stored logo settings, in pixels at 96 dpi.
struct LogoSettings {
    QString position;  // "Links", "Zentriert"; anything else: right
    int margin_x = 24;
    int margin_y = 12;
    int max_width = 180;
    int max_height = 70;
};

// The box the logo is fitted into: at least 20 × 20, scaled with the
// resolution, and never larger than the frame, so that no stored size makes
// a logo the page cannot hold (or the memory cannot).
QSize logo_box(const LogoSettings &settings, const PageFrame &frame);

struct LogoPlacement {
    QRect rect;           // where the logo is drawn; empty when nothing is drawn
    qreal header_bottom;  // where the head of the letter starts below the logo
};

// The logo of `image_size` (empty: a file that is no readable image) fitted into
// its box with its aspect ratio kept, a small one enlarged, and placed left,
// centred or right at its distances from the frame.
LogoPlacement place_logo(const LogoSettings &settings, const PageFrame &frame, QSize image_size);

// Without a logo file the head starts at the top of the frame.
inline LogoPlacement no_logo(const PageFrame &frame) { return {QRect(), frame.top}; }

// The top of the sender line of a created invoice.
qreal sender_line_top(qreal header_bottom, const PageFrame &frame);

// The recipient column and the invoice-data column of a created invoice.
QRectF recipient_column(qreal block_y, const PageFrame &frame);
QRectF invoice_data_column(qreal block_y, const PageFrame &frame);

// One column of the position table.
struct TableColumn {
    QString label;
    qreal x;
    qreal width;
    bool right_aligned;
};

// The table's columns from the left edge of the frame, with or without "Rabatt",
// and with "USt." before "Gesamt" (taking its width from "Beschreibung") when
// the positions have several rates.
std::vector<TableColumn> table_columns(const PageFrame &frame, bool with_discount,
                                       bool with_rate = false);

// The height of one position row from the measured heights of its main text
// and, when it has one, its extra text.
qreal item_row_height(qreal main_height, std::optional<qreal> extra_height);

// The highest a row may be on one page: from below the repeated table header of
// a fresh page down to the row limit. A taller row's description goes on over
// the next pages.
qreal max_item_row_height(const PageFrame &frame);

// Page-break decisions: a row that would reach below the row limit, totals that
// start below their limit (raised by the height of lines printed under them),
// a closing text that starts below its limit.
bool row_needs_new_page(qreal y, qreal row_height, const PageFrame &frame);
bool totals_need_new_page(qreal y, qreal lines_below_height, const PageFrame &frame);
bool closing_needs_new_page(qreal y, const PageFrame &frame);

// The footer: one of the three blocks (0 address, 1 contact, 2 bank), line
// `line` of the lines it writes; the rule's height; the page label.
QRectF footer_line(const PageFrame &frame, int block, int line);
qreal footer_rule_y(const PageFrame &frame);
QRectF page_label_rect(const PageFrame &frame);

// One line of the totals: its label and its amount.
QRectF totals_label_rect(qreal y, const PageFrame &frame);
QRectF totals_amount_rect(qreal y, const PageFrame &frame);
// The lines under the totals end at the amounts' right edge.
QRectF under_totals_rect(qreal y, const PageFrame &frame);

}  // namespace tarvello
