// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/print/invoice_layout.h"

#include <algorithm>

namespace tarvello {

namespace {

// Turns the sheet and its resolution into the positions of everything on the invoice page.
// page_frame comes first, since the other functions measure from the frame it returns. The logo's
// placement gives the header bottom from which the sender line is set, and the page-break tests
// compare a running y with limits counted up from the frame's bottom. The margin and the logo
// follow the resolution, while the other distances are plain device pixels. No state is kept.
constexpr qreal kMarginMm = 18;
constexpr int kSmallestLogoSide = 20;
constexpr qreal kHeaderGapBelowLogo = 12;
// These three limits must stay above the footer, whose rule lies 58 above the bottom; a smaller
// value here would let content run into it.
constexpr qreal kRowLimitAboveBottom = 80;
constexpr qreal kTotalsLimitAboveBottom = 120;
constexpr qreal kClosingLimitAboveBottom = 85;
constexpr qreal kTableHeaderAdvance = 29;
constexpr qreal kFooterGap = 18;
constexpr qreal kFooterLineHeight = 12;

// The scale of stored pixel values on a device finer than 96 dpi.
qreal logo_scale(const PageFrame &frame) { return std::max<qreal>(1.0, frame.dpi / 96.0); }

int clamped(int value, int least, int most) {
    // std::clamp needs its lower bound not to exceed the upper one, so `most` is raised to `least`
    // if it is smaller.
    return std::clamp(value, least, std::max(least, most));
}

}  // namespace

PageFrame page_frame(const QRectF &page, int resolution) {
    PageFrame frame;
    frame.dpi = resolution > 0 ? resolution : 96;
    // 25.4 mm make an inch: at 300 dpi the 18 mm come to about 212.6 pixels.
    const qreal margin = kMarginMm * frame.dpi / 25.4;
    frame.left = page.left() + margin;
    frame.right = page.right() - margin;
    frame.top = page.top() + margin;
    frame.bottom = page.bottom() - margin;
    return frame;
}

QSize logo_box(const LogoSettings &settings, const PageFrame &frame) {
    const qreal s = logo_scale(frame);
    const int most_wide = static_cast<int>(frame.width());
    const int most_high = static_cast<int>(frame.bottom - frame.top);
    const auto side = [s](int stored, int most) {
        // At 300 dpi the scale is 3.125, so a stored width of 180 becomes 562 and a height of 70
        // becomes 218, cut off to whole pixels.
        const qreal scaled = std::clamp<qreal>(stored * s, kSmallestLogoSide, most);
        return std::max(kSmallestLogoSide, static_cast<int>(scaled));
    };
    return {side(settings.max_width, most_wide), side(settings.max_height, most_high)};
}

LogoPlacement place_logo(const LogoSettings &settings, const PageFrame &frame, QSize image_size) {
    const qreal s = logo_scale(frame);
    // The stored distance is bounded before scaling, so a negative one counts as 0 and a huge one
    // cannot overflow the int.
    const int mx = static_cast<int>(clamped(settings.margin_x, 0, 10000) * s);
    const int my = static_cast<int>(clamped(settings.margin_y, 0, 10000) * s);
    // An unreadable image still keeps its top distance and the gap, so the head starts lower than
    // with no_logo.
    if (image_size.isEmpty()) {
        return {QRect(), frame.top + my + kHeaderGapBelowLogo};
    }
    // The tighter side decides: a square image in a box of 562 by 218 becomes 218 by 218.
    const QSize size = image_size.scaled(logo_box(settings, frame), Qt::KeepAspectRatio);
    // Right is the starting value, which an unknown position keeps. Centring ignores the
    // horizontal distance.
    qreal x = frame.right - mx - size.width();
    if (settings.position == QLatin1String("Links")) {
        x = frame.left + mx;
    } else if (settings.position == QLatin1String("Zentriert")) {
        x = frame.left + (frame.width() - size.width()) / 2;
    }
    const QRect rect(static_cast<int>(x), static_cast<int>(frame.top + my), size.width(),
                     size.height());
    return {rect, std::max(frame.top, frame.top + my + size.height() + kHeaderGapBelowLogo)};
}

qreal sender_line_top(qreal header_bottom, const PageFrame &frame) {
    // Without a logo the fixed 78 below the frame's top applies; the logo pushes the line down
    // once its header bottom is more than 56 below the top.
    return std::max(header_bottom + 22, frame.top + 78);
}

QRectF recipient_column(qreal block_y, const PageFrame &frame) {
    return {frame.left, block_y, 0.53 * frame.width(), 0};
}

QRectF invoice_data_column(qreal block_y, const PageFrame &frame) {
    // Starting at 0.56 leaves a gap of 0.03 after the recipient column and ends at the frame's
    // right edge. The height of 0 means that only place and width are set here.
    return {frame.left + 0.56 * frame.width(), block_y, 0.44 * frame.width(), 0};
}

std::vector<TableColumn> table_columns(const PageFrame &frame, bool with_discount, bool with_rate) {
    struct Share {
        const char *label;
        qreal with_discount;
        qreal without_discount;
        bool right_aligned;
    };
    // Each set of shares adds up to 1, so the table fills the frame exactly; a changed share has
    // to be balanced by another. The 0 for "Rabatt" is what leaves that column out.
    static const Share shares[] = {
        {"Pos.", 0.06, 0.07, false},       {"Menge", 0.08, 0.09, false},
        {"Einheit", 0.10, 0.12, false},    {"Beschreibung", 0.34, 0.40, false},
        {"Einzelpreis", 0.15, 0.16, true}, {"Rabatt", 0.09, 0, true},
        {"Gesamt", 0.18, 0.16, true},
    };
    const qreal rate_share = 0.10;
    std::vector<TableColumn> columns;
    qreal x = frame.left;
    for (const Share &share : shares) {
        qreal fraction = with_discount ? share.with_discount : share.without_discount;
        if (fraction == 0) {
            continue;
        }
        const QString label = QString::fromLatin1(share.label);
        // The description gives up exactly the 0.10 that "USt." takes below, so the sum stays 1:
        // 0.34 becomes 0.24, or 0.40 becomes 0.30.
        if (with_rate && label == QLatin1String("Beschreibung")) {
            fraction -= rate_share;
        }
        if (with_rate && label == QLatin1String("Gesamt")) {
            columns.push_back({QStringLiteral("USt."), x, rate_share * frame.width(), true});
            x += rate_share * frame.width();
        }
        const qreal width = fraction * frame.width();
        columns.push_back({label, x, width, share.right_aligned});
        x += width;
    }
    return columns;
}

qreal item_row_height(qreal main_height, std::optional<qreal> extra_height) {
    // The padding is 9, or 11 with an extra text. A main text of 14 gives 23 and is raised to 25;
    // with an extra text of 12 it gives 37.
    const qreal content = extra_height ? main_height + *extra_height + 11 : main_height + 9;
    return std::max<qreal>(25, content);
}

qreal max_item_row_height(const PageFrame &frame) {
    // This uses the same limit as row_needs_new_page, so a row of this height fits under the
    // header of a fresh page. Change both together.
    return frame.bottom - kRowLimitAboveBottom - (frame.top + kTableHeaderAdvance);
}

bool row_needs_new_page(qreal y, qreal row_height, const PageFrame &frame) {
    return y + row_height > frame.bottom - kRowLimitAboveBottom;
}

bool totals_need_new_page(qreal y, qreal lines_below_height, const PageFrame &frame) {
    // Only the start of the totals is tested, so the 120 has to cover the totals block itself; the
    // lines under it are passed in as a height.
    return y > frame.bottom - kTotalsLimitAboveBottom - lines_below_height;
}

bool closing_needs_new_page(qreal y, const PageFrame &frame) {
    return y > frame.bottom - kClosingLimitAboveBottom;
}

QRectF footer_line(const PageFrame &frame, int block, int line) {
    const qreal block_width = (frame.width() - 2 * kFooterGap) / 3;
    // Four lines of 12 end at the frame's bottom, so a fifth would run into the margin.
    const qreal fy = frame.bottom - 48;
    return {frame.left + block * (block_width + kFooterGap), fy + line * kFooterLineHeight,
            block_width, kFooterLineHeight};
}

qreal footer_rule_y(const PageFrame &frame) { return frame.bottom - 48 - 10; }

QRectF page_label_rect(const PageFrame &frame) {
    // The label starts 2 above the frame's bottom and reaches 10 into the margin.
    return {frame.left, frame.bottom - 2, frame.width(), 12};
}

QRectF totals_label_rect(qreal y, const PageFrame &frame) {
    // The label ends 110 from the right edge and the amount starts at 105, which leaves 5 between
    // them.
    return {frame.right - 250, y, 140, 20};
}

QRectF totals_amount_rect(qreal y, const PageFrame &frame) {
    return {frame.right - 105, y, 100, 20};
}

QRectF under_totals_rect(qreal y, const PageFrame &frame) {
    return {frame.left, y, frame.width() - 5, 0};
}

}  // namespace tarvello
