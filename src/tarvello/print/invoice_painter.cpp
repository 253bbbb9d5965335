// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/print/invoice_painter.h"

#include "tarvello/core/epc_payload.h"
#include "tarvello/print/document_content.h"
#include "tarvello/print/invoice_content.h"
#include "tarvello/print/invoice_layout.h"
#include "tarvello/print/qr_code.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <stdexcept>

namespace tarvello {

namespace {

// Draws one invoice onto a paged device in two passes. paint_invoice first runs a PaintingRun into
// a PDF held in memory to learn the page count, then runs another on the real device with that
// count for its labels. Within a run the parts from the logo to the closing text hand on a y
// coordinate: each starts at the y it is given and returns the y where the next may begin. A part
// that does not fit calls footer() to finish the page and goes on at the y from new_page(). All
// parts share the painter, the page frame, the table columns and the page counter.
const QColor kTextColor(QStringLiteral("#111111"));
const QColor kFooterColor(QStringLiteral("#303030"));
const QColor kHeaderBackground(QStringLiteral("#E6E6E6"));
const QColor kRowLineColor(QStringLiteral("#D0D0D0"));

QFont arial(qreal points, bool bold = false, bool italic = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Word wrap that still breaks a word too long for its line, so that no text
// runs out of its column.
QTextOption wrapping(Qt::Alignment alignment) {
    // Measuring and drawing both take their option from here. With different wrap modes the text
    // would break into other lines than those its height was measured for.
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// Ends the painter on every way out, so that the document is always completed.
struct PainterEnd {
    QPainter &painter;
    ~PainterEnd() {
        // paint() ends the painter itself when all goes well, so this finds an active painter only
        // when an exception is on its way out.
        if (painter.isActive()) {
            painter.end();
        }
    }
};

// The logo read no larger than its place on the page needs: a huge image is
// decoded at that size where its format allows, and one that cannot be read
// within Qt's allocation limit counts as no image.
QImage read_logo(const QString &path, QSize box) {
    QImageReader reader(path);
    // Asks for the size without decoding the pixels. A format that cannot tell it gives an invalid
    // size, and the image is then read as it is.
    const QSize original = reader.size();
    // Images up to twice the box are decoded whole and scaled smoothly by draw_logo. For a box of
    // 200 × 100, an image of 390 × 150 stays as it is, while one of 4000 × 1000 is decoded at 200
    // × 50.
    if (original.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize) &&
        (original.width() > 2 * box.width() || original.height() > 2 * box.height())) {
        reader.setScaledSize(original.scaled(box, Qt::KeepAspectRatio));
    }
    // A failed read gives a null image, whose size is 0 × 0; draw_logo passes that size on to
    // place_logo.
    return reader.read();
}

// The GiroCode's text for the invoice's gross amount, when the company can be paid by one.
std::optional<QString> payment_code_text(const InvoiceFields &invoice,
                                         const CompanyProfile &profile,
                                         const std::optional<TaxMode> &tax_mode) {
    // A refund goes to the buyer: no code asks them to pay it.
    const PaintedTotals totals = painted_totals(invoice, tax_mode);
    // An IBAN of nothing but spaces counts as none.
    if (profile.iban.trimmed().isEmpty() || refunds_buyer(invoice, totals)) {
        return std::nullopt;
    }
    return epc_payload(profile.bic, profile.company_name, profile.iban, totals.gross,
                       invoice.field(InvoiceField::invoice_number).trimmed());
}

// One painting run: its geometry, fonts, painter and page counter. `page_count`
// is the number of pages a first run found, 0 while it is not known.
class PaintingRun {
public:
    // Apart from the page count the run keeps references, so the device, the invoice, the profile
    // and the tax mode have to outlive it.
    PaintingRun(QPagedPaintDevice &device, const InvoiceFields &invoice,
                const CompanyProfile &profile, const std::optional<TaxMode> &tax_mode,
                int page_count)
        : device_(device),
          invoice_(invoice),
          profile_(profile),
          tax_mode_(tax_mode),
          page_count_(page_count) {}

    // Right only after paint(): the counter starts at 1 and grows by one with each new_page().
    int pages() const { return page_; }

    // The order of the calls is the order on the page, since each part needs the y the one before
    // it returned. The frame has to be set before anything is drawn, because every part takes its
    // margins from it.
    void paint() {
        if (!painter_.begin(&device_)) {
            throw std::runtime_error(
                "Die Rechnungsseiten konnten nicht gezeichnet werden: Der Drucker oder die "
                "PDF-Datei lässt sich nicht öffnen.");
        }
        // Stands after begin() has succeeded, so that an exception from any part below still ends
        // the painter before it leaves this method.
        const PainterEnd end{painter_};
        const int resolution = device_.logicalDpiX();
        // Only the size of the printable area is taken, not its offset: the painter's origin
        // already lies in that area's top left corner, and the margins would otherwise count
        // twice.
        frame_ = page_frame(
            QRectF(QPointF(0, 0), device_.pageLayout().paintRectPixels(resolution).size()),
            resolution);
        painter_.setPen(kTextColor);
        const bool created = invoice_.created_in_program();
        const qreal header_bottom = draw_logo();
        qreal y = created ? created_head(header_bottom) : imported_head(header_bottom);
        if (created && !profile_.invoice_intro.isEmpty()) {
            y = draw_wrapped(profile_.invoice_intro, frame_.left, y + 8, frame_.width()) + 14;
        }
        // An imported document never gets the discount column, whatever its rows hold.
        y = positions(y, created && shows_discount_column(invoice_));
        y = totals(y + 18);
        y = payment(y);
        // The closing text is written for invoices to be paid, not for a refund.
        if (created && !profile_.invoice_closing.isEmpty() &&
            !refunds_buyer(invoice_, painted_totals(invoice_, tax_mode_))) {
            y = closing(y + 12);
        }
        // Comes after all flowing text, because it needs the final y to see whether the code's
        // fixed place at the foot is still free.
        payment_code(y);
        // Finishes the last page. Every earlier page got its footer from the part that left it,
        // just before new_page().
        footer();
        painter_.end();
    }

private:
    // --- helpers of the run ---
    qreal draw_wrapped(const QString &text, qreal x, qreal yy, qreal w,
                       const QFont &font = arial(9), const QColor &color = kTextColor,
                       Qt::Alignment alignment = Qt::AlignLeft) {
        // Draws the text in a column of width w and returns the y for what follows, 4 below the
        // text: a text 30 high drawn at 100 returns 134. The pen goes back to the text colour
        // afterwards, but the font stays as set here.
        painter_.setFont(font);
        painter_.setPen(color);
        const QTextOption option = wrapping(alignment);
        // The height of 10000 only gives the text room to wrap freely; the result is the height it
        // really takes.
        const qreal height = painter_.boundingRect(QRectF(x, yy, w, 10000), text, option).height();
        painter_.drawText(QRectF(x, yy, w, height + 2), text, option);
        painter_.setPen(kTextColor);
        return yy + height + 4;
    }

    // Leaves its font set on the painter, so code that draws after measuring has to set its own
    // font first.
    qreal measured_height(const QString &text, qreal w, const QFont &font) {
        painter_.setFont(font);
        return painter_.boundingRect(QRectF(0, 0, w, 10000), text, wrapping(Qt::AlignLeft))
            .height();
    }

    // Call footer() first: once the device has moved on, the page left behind can no longer be
    // drawn on. The y returned is the first free one under the head of the new page.
    qreal new_page() {
        if (!device_.newPage()) {
            throw std::runtime_error(
                "Die Rechnungsseiten konnten nicht gezeichnet werden: Eine neue Seite ließ "
                "sich nicht beginnen.");
        }
        // Counted before the head is drawn, since page_label() reads the counter; the other way
        // round the new page would carry the number of the last one.
        ++page_;
        return continued_head();
    }

    // Later pages name the invoice they belong to, and where in it they stand.
    qreal continued_head() {
        const QString number = invoice_.field(InvoiceField::invoice_number).trimmed();
        const QRectF line(frame_.left, frame_.top, frame_.width(), 14);
        painter_.setFont(arial(8, true));
        painter_.setPen(kTextColor);
        // Without an invoice number the title stands alone, with no trailing space.
        painter_.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                          number.isEmpty() ? document_title(invoice_)
                                           : document_title(invoice_) + QLatin1Char(' ') + number);
        painter_.setFont(arial(8));
        painter_.drawText(line, Qt::AlignRight | Qt::AlignVCenter, page_label());
        painter_.setPen(QPen(kRowLineColor, 0.5));
        painter_.drawLine(QPointF(frame_.left, frame_.top + 18),
                          QPointF(frame_.right, frame_.top + 18));
        painter_.setPen(kTextColor);
        // Leaves 10 between the rule at 18 and the content that follows.
        return frame_.top + 28;
    }

    QString page_label() const {
        // The counting run writes "Seite 2" where the real one writes "Seite 2 von 3". The label
        // is drawn into rectangles of fixed size, so its length moves nothing and both runs break
        // their pages alike.
        return page_count_ > 0 ? QStringLiteral("Seite %1 von %2").arg(page_).arg(page_count_)
                               : QStringLiteral("Seite %1").arg(page_);
    }

    // Needs columns_, which positions() fills. It is drawn again on every page the table goes on
    // to, and returns the y of the first row, 5 under the grey band of 24.
    qreal table_header(qreal yy) {
        painter_.setFont(arial(9, true));
        painter_.setPen(kTextColor);
        painter_.fillRect(QRectF(frame_.left, yy, frame_.width(), 24), kHeaderBackground);
        for (const TableColumn &column : columns_) {
            const Qt::Alignment horizontal = column.right_aligned ? Qt::AlignRight : Qt::AlignLeft;
            // Cells keep 4 free on either side, hence the width less 8. The rows use the same
            // inset, so that headings and values line up.
            painter_.drawText(QRectF(column.x + 4, yy + 3, column.width - 8, 18),
                              horizontal | Qt::AlignVCenter, column.label);
        }
        return yy + 29;
    }

    // Its places depend on the frame alone, not on the current y, so it can be drawn at any moment
    // before the page is left.
    void footer() {
        painter_.setPen(QPen(kFooterColor, 1));
        const qreal rule = footer_rule_y(frame_);
        painter_.drawLine(QPointF(frame_.left, rule), QPointF(frame_.right, rule));
        painter_.setFont(arial(7));
        const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        // The three blocks stand left, centred and right, in step with the alignments above.
        const std::array<QStringList, 3> blocks = footer_blocks(profile_);
        for (int block = 0; block < 3; ++block) {
            for (int line = 0; line < blocks[block].size(); ++line) {
                painter_.drawText(footer_line(frame_, block, line),
                                  alignments[block] | Qt::AlignVCenter, blocks[block][line]);
            }
        }
        painter_.setPen(kTextColor);
        painter_.drawText(page_label_rect(frame_), Qt::AlignRight, page_label());
    }

    // --- the parts of the invoice, top to bottom ---
    qreal draw_logo() {
        const QString &path = profile_.logo_path;
        // A path whose file is gone is treated like no path at all: the invoice is painted without
        // a logo instead of failing.
        if (path.isEmpty() || !QFileInfo::exists(path)) {
            return no_logo(frame_).header_bottom;
        }
        const LogoSettings settings{profile_.logo_position, profile_.logo_margin_x,
                                    profile_.logo_margin_y, profile_.logo_max_width,
                                    profile_.logo_max_height};
        const QImage image = read_logo(path, logo_box(settings, frame_));
        // Placed by the size really decoded, which may be smaller than the original after
        // read_logo.
        const LogoPlacement placement = place_logo(settings, frame_, image.size());
        if (!placement.rect.isEmpty()) {
            // The final scaling is done here, because read_logo may return an image larger than
            // its place.
            painter_.drawImage(
                placement.rect.topLeft(),
                image.scaled(placement.rect.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
        return placement.header_bottom;
    }

    // Sets two columns side by side from the same top: the recipient on the left, the title and
    // invoice data on the right. Both are of varying length, so the text below starts under the
    // longer one.
    qreal created_head(qreal header_bottom) {
        const qreal sender_y = sender_line_top(header_bottom, frame_);
        const QString sender = sender_line(profile_);
        if (!sender.isEmpty()) {
            // The returned y is not used: the columns below start at a fixed distance from the
            // sender line.
            draw_wrapped(sender, frame_.left, sender_y, 0.68 * frame_.width(), arial(7),
                         kFooterColor);
        }
        const qreal block_y = sender_y + 30;
        const QRectF recipient = recipient_column(block_y, frame_);
        qreal left_end = draw_wrapped(invoice_.field(InvoiceField::buyer_name), recipient.x(),
                                      block_y, recipient.width(), arial(9, true));
        // The address goes on directly where the name ended, so a name wrapped over several lines
        // pushes it down.
        left_end =
            draw_wrapped(recipient_address(invoice_), recipient.x(), left_end, recipient.width());

        const QRectF data = invoice_data_column(block_y, frame_);
        painter_.setFont(arial(19, true));
        painter_.drawText(QRectF(data.x(), block_y - 4, data.width(), 30),
                          Qt::AlignRight | Qt::AlignVCenter, document_title(invoice_));
        painter_.setFont(arial(9));
        qreal yy = block_y + 32;
        for (const DataLine &line : invoice_data_lines(invoice_)) {
            painter_.drawText(QRectF(data.x(), yy, data.width(), 18),
                              Qt::AlignRight | Qt::AlignVCenter,
                              line.label + QLatin1Char(' ') + line.value);
            yy += 18;
        }
        // With the block at 100, six data lines end at 100 + 32 + 6 × 18 = 240. If the address
        // ends at 210, the 240 counts and 264 is returned.
        return std::max(left_end, yy) + 24;
    }

    // Everything stands in one column over the full width, each piece starting where the last one
    // ended, so long texts can wrap without running into a neighbour.
    qreal imported_head(qreal header_bottom) {
        qreal y = header_bottom + 18;
        painter_.setFont(arial(19, true));
        painter_.drawText(QRectF(frame_.left, y, frame_.width(), 34), Qt::AlignLeft,
                          document_title(invoice_));
        y += 44;
        y = draw_wrapped(invoice_.field(InvoiceField::buyer_name), frame_.left, y, frame_.width(),
                         arial(9, true));
        y = draw_wrapped(recipient_address(invoice_), frame_.left, y, frame_.width()) + 12;
        for (const QString &line : imported_data_lines(invoice_)) {
            y = draw_wrapped(line, frame_.left, y, frame_.width());
        }
        return y + 10;
    }

    // Paints the table row by row. Each row is measured first, then drawn whole on this page,
    // moved whole to the next, or, if no page could hold it, split by continued_row().
    qreal positions(qreal y, bool with_discount) {
        const bool with_rate = shows_rate_column(painted_totals(invoice_, tax_mode_));
        // table_header(), draw_row() and continued_row() read these columns, so they have to be
        // set before any of them is called.
        columns_ = table_columns(frame_, with_discount, with_rate);
        // A head that filled the page leaves no room for the table: it starts on the next.
        if (row_needs_new_page(y, 29 + 25, frame_)) {
            footer();
            y = new_page();
        }
        y = table_header(y);
        const qreal text_width = columns_[COLUMN_DESCRIPTION].width - 8;
        for (const InvoiceRow &row : invoice_.rows) {
            // Empty rows take no room and leave no line.
            if (is_empty_row(row)) {
                continue;
            }
            PaintedRow painted = painted_row(row);
            // The rate is filled in separately, since it depends on the invoice and the tax mode
            // as well as on the row.
            painted.rate = painted_rate(invoice_, row, tax_mode_);
            const DescriptionParts &parts = painted.description;
            const qreal dh = measured_height(parts.main, text_width, arial(9, true));
            // Stays unset without extra text, so that neither the row's height nor draw_row()
            // reserves room for it.
            std::optional<qreal> eh;
            if (!parts.extra.isEmpty()) {
                eh = measured_height(parts.extra, text_width, arial(8, false, true));
            }
            // As tall as its tallest cell: a wrapped quantity or rate stays in its row.
            qreal height = item_row_height(dh, eh);
            // The texts come in the same order as columns_; one index serves both here and in
            // draw_row(), so the same two flags have to go to both calls.
            const QStringList texts = column_texts(painted, with_discount, with_rate);
            for (std::size_t index = 0; index < columns_.size(); ++index) {
                if (index != COLUMN_DESCRIPTION) {
                    const qreal cell = measured_height(texts[static_cast<int>(index)],
                                                       columns_[index].width - 8, arial(9));
                    height = std::max(height, item_row_height(cell, std::nullopt));
                }
            }
            // Has to be tested before the page break below: a new page would not help such a row,
            // which would still run over its foot.
            if (height > max_item_row_height(frame_)) {
                y = continued_row(painted, with_discount, with_rate, y);
                continue;
            }
            // A row that fits on a page is never split. The page is closed and the table's header
            // repeated above it.
            if (row_needs_new_page(y, height, frame_)) {
                footer();
                y = table_header(new_page());
            }
            draw_row(painted, with_discount, with_rate, y, height, dh, eh);
            // The next row starts right on the line under this one.
            y = row_line(y + height);
        }
        return y;
    }

    qreal row_line(qreal y) {
        painter_.setPen(QPen(kRowLineColor, 0.5));
        painter_.drawLine(QPointF(frame_.left, y), QPointF(frame_.right, y));
        painter_.setPen(kTextColor);
        return y;
    }

    // The description's text as the layout breaks it into lines: the start of
    // each line in the text and the line's bottom, from the top of the text.
    struct TextLines {
        // Both vectors have one entry per line, in step: line i starts at starts[i] and ends at
        // bottoms[i].
        std::vector<qsizetype> starts;
        std::vector<qreal> bottoms;
    };
    // Each paragraph is laid out on its own: Qt lays out no more than 32767
    // characters in one go, and a description may be far longer.
    TextLines text_lines(const QString &text, qreal width, const QFont &font) {
        TextLines lines;
        qreal y = 0;
        qsizetype start = 0;
        // The comparison includes the end of the text, so that an empty text or one ending in a
        // newline still gets its last, empty line. For "ab\ncd" the paragraphs start at 0 and 3;
        // the next start, 6, is past the size of 5 and ends the loop.
        while (start <= text.size()) {
            qsizetype end = text.indexOf(QLatin1Char('\n'), start);
            if (end < 0) {
                end = text.size();
            }
            // The painter's device goes in so that the font is measured at that device's
            // resolution, as it will be drawn.
            QTextLayout layout(text.mid(start, end - start), font, painter_.device());
            layout.setTextOption(wrapping(Qt::AlignLeft));
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                y += line.height();
                // The layout counts from the start of its paragraph; adding the paragraph's start
                // gives the place in the whole text.
                lines.starts.push_back(start + line.textStart());
                lines.bottoms.push_back(y);
            }
            layout.endLayout();
            start = end + 1;
        }
        return lines;
    }

    // A row taller than a page: its description goes on over the next pages,
    // as many whole lines on each as fit; the other cells stand in its first part.
    qreal continued_row(const PaintedRow &row, bool with_discount, bool with_rate, qreal y) {
        const QString &text = row.description.main;
        const qreal width = columns_[COLUMN_DESCRIPTION].width - 8;
        const TextLines lines = text_lines(text, width, arial(9, true));
        const qreal padding = 9;
        std::size_t first = 0;
        bool first_part = true;
        while (first < lines.starts.size()) {
            const qreal above = first == 0 ? 0 : lines.bottoms[first - 1];
            std::size_t last = first;
            // Takes one more line for as long as the part with it and its padding still fits on
            // this page.
            while (last + 1 < lines.starts.size() &&
                   !row_needs_new_page(y, lines.bottoms[last + 1] - above + padding, frame_)) {
                ++last;
            }
            // True only when not even the first line fits. The page is changed and the same line
            // tried again with the full height of the new page; first has not moved, so no text is
            // skipped.
            if (row_needs_new_page(y, lines.bottoms[last] - above + padding, frame_)) {
                footer();
                y = table_header(new_page());
                continue;
            }
            // Cutting where the next part's first line starts keeps every character in exactly one
            // part, spaces and newlines at the break included.
            const qsizetype end =
                last + 1 < lines.starts.size() ? lines.starts[last + 1] : text.size();
            // Later parts start from an empty row, so that quantity, prices and the other cells
            // are not printed again on each page.
            PaintedRow part = first_part ? row : PaintedRow();
            part.description.main = text.mid(lines.starts[first], end - lines.starts[first]);
            // A part that ends with a paragraph still carries its newline, which would be laid out
            // as an additional empty line. Only one is taken off: blank lines before it are
            // counted in the part's height.
            if (part.description.main.endsWith(QLatin1Char('\n'))) {
                part.description.main.chop(1);
            }
            // The extra text belongs under the whole description and is drawn once, after the last
            // part.
            part.description.extra.clear();
            const qreal height = lines.bottoms[last] - above + padding;
            draw_row(part, with_discount, with_rate, y, height, height - padding, std::nullopt);
            first_part = false;
            first = last + 1;
            // While lines remain, this page is full: the next part starts under a fresh table
            // header. After the last part y moves down instead, so that what follows shares the
            // page.
            if (first < lines.starts.size()) {
                footer();
                y = table_header(new_page());
            } else {
                y += height;
            }
        }
        if (!row.description.extra.isEmpty()) {
            const qreal eh = measured_height(row.description.extra, width, arial(8, false, true));
            // The extra text is not split; if it does not fit under the description, it moves to
            // the next page as a whole.
            if (row_needs_new_page(y, eh + 9, frame_)) {
                footer();
                y = table_header(new_page());
            }
            painter_.setFont(arial(8, false, true));
            painter_.drawText(QRectF(columns_[COLUMN_DESCRIPTION].x + 4, y, width, eh + 2),
                              row.description.extra, wrapping(Qt::AlignLeft | Qt::AlignTop));
            y += eh + 9;
        }
        // The line is drawn under the end of the row only, not under its parts on the pages
        // before.
        return row_line(y);
    }

    // Draws one row, or one part of a split row, at y. dh and eh have to be the heights measured
    // with the same fonts and width used here, or the extra text would overlap the description.
    // Page breaks are the caller's task.
    void draw_row(const PaintedRow &row, bool with_discount, bool with_rate, qreal y, qreal height,
                  qreal dh, std::optional<qreal> eh) {
        painter_.setPen(kTextColor);
        const QStringList texts = column_texts(row, with_discount, with_rate);
        for (std::size_t index = 0; index < columns_.size(); ++index) {
            const TableColumn &column = columns_[index];
            const qreal x = column.x + 4;
            const qreal w = column.width - 8;
            if (index == COLUMN_DESCRIPTION) {
                painter_.setFont(arial(9, true));
                painter_.drawText(QRectF(x, y + 3, w, dh + 2), row.description.main,
                                  wrapping(Qt::AlignLeft | Qt::AlignTop));
                if (eh) {
                    painter_.setFont(arial(8, false, true));
                    // Starts 2 under the description: with y at 300 and dh of 24, the description
                    // stands at 303 and the extra text at 329.
                    painter_.drawText(QRectF(x, y + 5 + dh, w, *eh + 2), row.description.extra,
                                      wrapping(Qt::AlignLeft | Qt::AlignTop));
                }
                continue;
            }
            painter_.setFont(arial(9));
            const Qt::Alignment horizontal = column.right_aligned ? Qt::AlignRight : Qt::AlignLeft;
            painter_.drawText(QRectF(x, y + 3, w, height - 5), texts[static_cast<int>(index)],
                              wrapping(horizontal | Qt::AlignTop));
        }
    }

    qreal totals(qreal y) {
        // The reason is measured before any line is drawn, so that the totals and the reason under
        // them move to a new page together.
        const QString reason = tax_reason_lines(invoice_, tax_mode_).join(QLatin1Char('\n'));
        // Only its x and width are used, so the y of 0 does not matter.
        const QRectF under = under_totals_rect(0, frame_);
        const qreal reason_height =
            reason.isEmpty() ? 0 : measured_height(reason, under.width(), arial(9)) + 8;
        const std::vector<DataLine> lines = totals_lines(painted_totals(invoice_, tax_mode_));
        // Lines beyond net, one VAT line and gross need their room on the page too.
        const qreal more_lines = 22 * (static_cast<qreal>(lines.size()) - 3);
        if (totals_need_new_page(y, reason_height + more_lines, frame_)) {
            footer();
            y = new_page();
        }
        for (std::size_t index = 0; index < lines.size(); ++index) {
            // The last line is set in bold. The font has to be set before the label is measured
            // below, as the metrics are taken from the painter.
            painter_.setFont(arial(9, index + 1 == lines.size()));
            // A VAT line that names its basis is wider than the label's place: it grows leftwards.
            QRectF label = totals_label_rect(y, frame_);
            const qreal needed = QFontMetricsF(painter_.font(), painter_.device())
                                     .horizontalAdvance(lines[index].label);
            if (needed > label.width()) {
                // The right edge stays where it is, so labels remain in line: with that edge at
                // 400 and 180 needed, the label starts at 218.
                label.setLeft(label.right() - needed - 2);
            }
            painter_.drawText(label, Qt::AlignRight | Qt::AlignVCenter, lines[index].label);
            painter_.drawText(totals_amount_rect(y, frame_), Qt::AlignRight | Qt::AlignVCenter,
                              lines[index].value);
            y += 22;
        }
        if (!reason.isEmpty()) {
            y = draw_wrapped(reason, under.x(), y + 4, under.width(), arial(9), kTextColor,
                             Qt::AlignRight);
        }
        return y;
    }

    // The payment terms and where to pay, under the totals.
    qreal payment(qreal y) {
        const QString text = payment_lines(invoice_, profile_, painted_totals(invoice_, tax_mode_))
                                 .join(QLatin1Char('\n'));
        // Without any lines to show, y goes back unchanged and no gap is left.
        if (text.isEmpty()) {
            return y;
        }
        const qreal height = measured_height(text, frame_.width(), arial(9));
        // The block is tested at the y it will be drawn at and moves to the next page as a whole.
        if (row_needs_new_page(y + 10, height, frame_)) {
            footer();
            y = new_page();
        }
        return draw_wrapped(text, frame_.left, y + 10, frame_.width());
    }

    qreal closing(qreal y) {
        const QString &text = profile_.invoice_closing;
        const qreal height = measured_height(text, frame_.width(), arial(9));
        // Two limits apply: the one set for closing texts in general, and the measured height of
        // this text.
        if (closing_needs_new_page(y, frame_) || row_needs_new_page(y + 6, height, frame_)) {
            footer();
            y = new_page();
        }
        return draw_wrapped(text, frame_.left, y + 6, frame_.width());
    }

    // The GiroCode above the bank details at the foot of the last page, with its caption.
    void payment_code(qreal y) {
        const std::optional<QString> text = payment_code_text(invoice_, profile_, tax_mode_);
        const std::optional<QrMatrix> code = text ? qr_matrix(text->toUtf8()) : std::nullopt;
        // No text, or a text too long for a QR code, means an invoice without a code; it is not an
        // error.
        if (!code) {
            return;
        }
        // 25 mm wide with its quiet zone of four modules on each side.
        const qreal side = 25.0 * frame_.dpi / 25.4;
        // The quiet zones add 8 modules to the width. At 96 dpi the side is about 94.5, so a code
        // of 37 modules gets 94.5 / 45 = 2.1 for each.
        const qreal module = side / (code->size + 8);
        // Placed upwards from the footer's rule: with the rule at 1000 the caption runs from 982
        // to 994, and the square ends at 982.
        const QRectF caption(frame_.right - side, footer_rule_y(frame_) - 6 - 12, side, 12);
        const QRectF square(frame_.right - side, caption.top() - side, side, side);
        // Text that reaches below the top of the square sends the code to a page of its own. The y
        // of that page is not needed, since the code's place is fixed.
        if (y > square.top()) {
            footer();
            new_page();
        }
        painter_.save();
        // Without smoothing the edges of the modules stay hard black and white. The save and
        // restore around the drawing keep this setting from the rest of the page.
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.fillRect(square, Qt::white);
        // Runs of dark modules in a row as one rectangle: no seams for a scanner to trip on.
        for (int row = 0; row < code->size; ++row) {
            // The loop has no step of its own: the body moves on by one over a light module, or to
            // the end of a dark run. Seven dark modules in a row become one rectangle 7 modules
            // wide.
            for (int column = 0; column < code->size;) {
                if (!code->is_dark(column, row)) {
                    ++column;
                    continue;
                }
                int end = column;
                while (end < code->size && code->is_dark(end, row)) {
                    ++end;
                }
                // The 4 added to column and row leaves the quiet zone free on the left and at the
                // top.
                painter_.fillRect(
                    QRectF(square.left() + (column + 4) * module, square.top() + (row + 4) * module,
                           (end - column) * module, module),
                    Qt::black);
                column = end;
            }
        }
        painter_.restore();
        painter_.setFont(arial(7));
        painter_.setPen(kFooterColor);
        painter_.drawText(caption, Qt::AlignHCenter | Qt::AlignVCenter,
                          QStringLiteral("Zahlen mit Code"));
        painter_.setPen(kTextColor);
    }

    // The description's index in columns_ and in the texts of a row. It has to stay the same with
    // and without the optional discount and rate columns.
    static constexpr std::size_t COLUMN_DESCRIPTION = 3;

    QPagedPaintDevice &device_;
    const InvoiceFields &invoice_;
    const CompanyProfile &profile_;
    const std::optional<TaxMode> &tax_mode_;
    QPainter painter_;
    // Set by paint() once the painter has begun.
    PageFrame frame_;
    // Empty until positions() has run.
    std::vector<TableColumn> columns_;
    int page_count_;
    // Starts at 1, because beginning to paint already opens the first page.
    int page_ = 1;
};

}  // namespace

void paint_invoice(QPagedPaintDevice &device, const InvoiceFields &invoice,
                   const CompanyProfile &profile, const std::optional<TaxMode> &tax_mode) {
    // The seller is the one the e-invoice names, not whatever the company data say today.
    const CompanyProfile seller = seller_profile(invoice, profile);
    // "Seite 1 von N" needs N first: a run onto a PDF in memory of the same page and
    // resolution breaks the pages exactly as the real one will.
    QBuffer nowhere;
    nowhere.open(QIODevice::WriteOnly);
    QPdfWriter counting(&nowhere);
    // The same resolution gives the same text heights and so the same breaks; 96 stands in when
    // the device reports none.
    counting.setResolution(device.logicalDpiX() > 0 ? device.logicalDpiX() : 96);
    counting.setPageLayout(device.pageLayout());
    PaintingRun count(counting, invoice, seller, tax_mode, 0);
    // If this run throws, painting on the real device has not begun.
    count.paint();
    PaintingRun(device, invoice, seller, tax_mode, count.pages()).paint();
}

}  // namespace tarvello
