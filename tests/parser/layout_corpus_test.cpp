// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Invoices in the layouts small businesses use, written as Word and Excel files
// and painted as PDFs, read by the import and compared field by field with what
// a bookkeeper would type.
#include "tarvello/parser/extraction.h"
#include "tarvello/parser/text_helpers.h"

#include "layout_invoices.h"
#include "office_files.h"
#include "painted_pdf.h"
#include "qstring_printer.h"
#include "test_files.h"

#include <QDate>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <iostream>
#include <tuple>

namespace tarvello::parser {
namespace {

using namespace testing;
using tarvello::testing::Page;
using tarvello::testing::painted_pdf;

QString escaped(const QString &text) { return text.toHtmlEscaped(); }

QString run(const QString &text) {
    return QStringLiteral("<w:r><w:t xml:space=\"preserve\">%1</w:t></w:r>").arg(escaped(text));
}

// The Word letter: letterhead, sender line, then a borderless table with the
// address window left and the information block right (its lines one
// paragraph with line breaks), the item table, the totals as a table of label
// and value, and the closing paragraphs.
QString word_body(const LayoutInvoice &invoice) {
    QString body;
    for (const QString &line : invoice.letterhead) {
        body += word_paragraph(line);
    }
    body += word_paragraph(invoice.sender_line);
    QString address;
    for (const QString &line : invoice.address) {
        address += word_paragraph(line);
    }
    QString info = QStringLiteral("<w:p>");
    for (qsizetype i = 0; i < invoice.info.size(); ++i) {
        if (i > 0) {
            info += QStringLiteral("<w:r><w:br/></w:r>");
        }
        info += run(invoice.info[i].first + QLatin1Char(' ') + invoice.info[i].second);
    }
    info += QStringLiteral("</w:p>");
    body += QStringLiteral("<w:tbl><w:tr><w:tc>%1</w:tc><w:tc>%2</w:tc></w:tr></w:tbl>")
                .arg(address, info);
    for (const QString &line : invoice.before_items) {
        body += word_paragraph(line);
    }
    body += word_table(QList<QStringList>{invoice.item_header} + invoice.item_rows);
    QList<QStringList> totals;
    for (const auto &[label, value] : invoice.totals) {
        totals.append({label, value});
    }
    body += word_table(totals);
    for (const QString &line : invoice.closing + invoice.footer) {
        body += word_paragraph(line);
    }
    return body;
}

QString column_name(int column) { return QString(QChar(u'A' + column)); }

// A cell as an office suite stores it: dates as dates, numbers as numbers,
// the rest as text.
QString excel_cell(const QString &address, const QString &text) {
    const QDate date = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    if (date.isValid()) {
        return number_cell(address, QString::number(QDate(1899, 12, 30).daysTo(date)), 1);
    }
    static const QRegularExpression number(QStringLiteral(R"(\A-?[\d.]*\d(?:,\d+)?(?: €)?\z)"));
    if (number.match(text).hasMatch() && !text.contains(QLatin1Char('-'))) {
        QString stored = text;
        stored.remove(QStringLiteral(" €")).remove(QLatin1Char('.'));
        stored.replace(QLatin1Char(','), QLatin1Char('.'));
        return number_cell(address, stored);
    }
    return text_cell(address, text);
}

// The Excel sheet: letterhead, sender line, address in column A with the
// information block beside it as label cell and value cell, the item table
// from row 14, totals as label and value in the last two columns.
QString excel_sheet(const LayoutInvoice &invoice) {
    QString rows;
    int row = 1;
    const auto add = [&](const QList<std::pair<int, QString>> &cells) {
        QStringList xml;
        for (const auto &[column, text] : cells) {
            if (!text.isEmpty()) {
                xml.append(excel_cell(column_name(column) + QString::number(row), text));
            }
        }
        rows += sheet_row(row++, xml);
    };
    for (const QString &line : invoice.letterhead) {
        add({{0, line}});
    }
    add({{0, invoice.sender_line}});
    for (qsizetype i = 0; i < qMax(invoice.address.size(), invoice.info.size()); ++i) {
        QList<std::pair<int, QString>> cells;
        if (i < invoice.address.size()) {
            cells.append({0, invoice.address[i]});
        }
        if (i < invoice.info.size()) {
            cells.append({4, invoice.info[i].first});
            cells.append({5, invoice.info[i].second});
        }
        add(cells);
    }
    for (const QString &line : invoice.before_items) {
        add({{0, line}});
    }
    const int columns = int(invoice.item_header.size());
    for (const QStringList &cells : QList<QStringList>{invoice.item_header} + invoice.item_rows) {
        QList<std::pair<int, QString>> placed;
        for (int c = 0; c < columns; ++c) {
            placed.append({c, cells[c]});
        }
        add(placed);
    }
    for (const auto &[label, value] : invoice.totals) {
        add({{columns - 2, label}, {columns - 1, value}});
    }
    for (const QString &line : invoice.closing + invoice.footer) {
        add({{0, line}});
    }
    return rows;
}

// The page as an office suite prints the letter: the information block on
// the baselines of the address, the table in columns, totals right.
QByteArray pdf_file(const LayoutInvoice &invoice) {
    QList<QByteArray> texts;  // Printed keeps pointers
    QList<std::tuple<double, double, qsizetype>> placed;
    const auto print = [&](double x, double y, const QString &text) {
        texts.append(text.toUtf8());
        placed.append({x, y, texts.size() - 1});
    };
    double y = 15;
    for (const QString &line : invoice.letterhead) {
        print(130, y, line);
        y += 5;
    }
    print(20, 45, invoice.sender_line);
    y = 52;
    for (qsizetype i = 0; i < qMax(invoice.address.size(), invoice.info.size()); ++i) {
        if (i < invoice.address.size()) {
            print(20, y, invoice.address[i]);
        }
        if (i < invoice.info.size()) {
            print(120, y, invoice.info[i].first);
            print(155, y, invoice.info[i].second);
        }
        y += 5;
    }
    y += 10;
    for (const QString &line : invoice.before_items) {
        print(20, y, line);
        y += 6;
    }
    y += 4;
    // The description column is wide, the others narrow.
    QList<double> x;
    double left = 20;
    for (const QString &heading : invoice.item_header) {
        x.append(left);
        const bool wide =
            QStringList({"Bezeichnung", "Leistung", "Artikel", "Beschreibung"}).contains(heading);
        left += wide ? 76 : 21;
    }
    for (const QStringList &cells : QList<QStringList>{invoice.item_header} + invoice.item_rows) {
        for (qsizetype c = 0; c < cells.size(); ++c) {
            print(x[c], y, cells[c]);
        }
        y += 7;
    }
    y += 4;
    for (const auto &[label, value] : invoice.totals) {
        print(100, y, label);
        print(172, y, value);
        y += 6;
    }
    y += 6;
    for (const QString &line : invoice.closing) {
        print(20, y, line);
        y += 6;
    }
    y = 275;
    for (const QString &line : invoice.footer) {
        print(20, y, line);
        y += 5;
    }
    Page page;
    for (const auto &[px, py, index] : placed) {
        page.append({px, py, texts[index].constData()});
    }
    return painted_pdf({page});
}

// Compared as the form would take them: amounts and quantities by value,
// units by what they name, positions as numbers, text with single spaces.
QString amount_key(const QString &text) {
    const QString cleaned = _amount(text);
    try {
        return QString::fromStdString(_decimal_amount(cleaned).to_fixed(3, Rounding::HalfEven));
    } catch (const std::exception &) {
        return cleaned;
    }
}

QString unit_key(const QString &unit) {
    const QString folded = strip_ends(unit.toCaseFolded(), QStringLiteral("."));
    if (folded == QLatin1String("std") || folded == QLatin1String("stunden") ||
        folded == QLatin1String("h")) {
        return QStringLiteral("std");
    }
    if (folded.startsWith(QLatin1String("pauschal"))) {
        return QStringLiteral("pauschale");
    }
    if (folded == QLatin1String("stück") || folded == QLatin1String("stk") || folded.isEmpty()) {
        return QStringLiteral("stk");  // the table shows no unit as "Stück"
    }
    return folded;
}

QString position_key(const QString &position) {
    QString digits = strip_ends(position, QStringLiteral("."));
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) {
        digits.remove(0, 1);
    }
    return digits;
}

QStringList item_keys(const QString &position, const QString &quantity, const QString &unit,
                      const QString &description, const QString &unit_price,
                      const QString &line_total) {
    return {position_key(position),   amount_key(quantity),   unit_key(unit),
            _clean_line(description), amount_key(unit_price), amount_key(line_total)};
}

QStringList field_values(const Extraction &result) {
    return {result.invoice_number,
            result.invoice_date,
            result.service_period.isEmpty() ? result.service_date : result.service_period,
            result.net_total,
            result.vat_rate,
            result.vat_amount,
            result.gross_total,
            result.buyer_name,
            result.buyer_address,
            result.payment_terms,
            result.due_date};
}

bool is_amount_field(qsizetype field) { return field >= 3 && field <= 6 && field != 4; }

class LayoutCorpus : public ::testing::Test, protected tarvello::testing::TestFiles {};

TEST_F(LayoutCorpus, ReadsTheFieldsABookkeeperWouldType) {
    int fields_right = 0;
    int fields = 0;
    int rows_right = 0;
    int rows = 0;
    int files_whole = 0;
    int files = 0;
    for (const LayoutInvoice &invoice : layout_invoices()) {
        const QString stem = invoice.name;
        QString docx = dir.filePath(stem + QStringLiteral(".docx"));
        write_zip(docx, word_file(word_body(invoice)));
        QString xlsx = dir.filePath(stem + QStringLiteral(".xlsx"));
        write_zip(xlsx, excel_file({{QStringLiteral("Rechnung"), excel_sheet(invoice)}}));
        const QString pdf = write(stem + QStringLiteral(".pdf"), pdf_file(invoice));
        for (const QString &path : {docx, xlsx, pdf}) {
            ++files;
            const QString file = QFileInfo(path).fileName();
            Extraction result(QString{});
            try {
                result = extract_invoice(path);
            } catch (const std::exception &error) {
                ADD_FAILURE() << file.toStdString() << ": " << error.what();
                fields += int(kFieldNames.size());
                rows += int(invoice.items.size());
                continue;
            }
            if (qEnvironmentVariableIsSet("LAYOUT_TEXT")) {
                std::cout << "==== " << file.toStdString() << "\n"
                          << result.text.toStdString() << "\n";
            }
            bool whole = true;
            const QStringList values = field_values(result);
            for (qsizetype f = 0; f < kFieldNames.size(); ++f) {
                ++fields;
                const QString &expected = invoice.fields[f];
                const bool amount = is_amount_field(f);
                const bool right = amount ? amount_key(values[f]) == amount_key(expected)
                                          : _clean_line(values[f]) == expected;
                if (right) {
                    ++fields_right;
                    continue;
                }
                whole = false;
                std::cout << "  " << file.toStdString() << " " << kFieldNames[f].toStdString()
                          << ": \"" << values[f].toStdString() << "\" instead of \""
                          << expected.toStdString() << "\"\n";
                // An amount or rate is either the document's or left for the user.
                if (f >= 3 && f <= 6) {
                    EXPECT_TRUE(values[f].isEmpty())
                        << file.toStdString() << " shows a wrong " << kFieldNames[f].toStdString();
                }
            }
            for (qsizetype r = 0; r < invoice.items.size(); ++r) {
                ++rows;
                const ExpectedItem &want = invoice.items[r];
                const QStringList expected =
                    item_keys(want.position, want.quantity, want.unit, want.description,
                              want.unit_price, want.line_total);
                QStringList got;
                if (r < result.items.size()) {
                    const InvoiceItem &item = result.items[r];
                    got = item_keys(item.position, item.quantity, item.unit, item.description,
                                    item.unit_price, item.line_total);
                }
                if (got == expected) {
                    ++rows_right;
                    continue;
                }
                whole = false;
                std::cout << "  " << file.toStdString() << " item " << r + 1 << ": "
                          << got.join(QStringLiteral(" | ")).toStdString() << " instead of "
                          << expected.join(QStringLiteral(" | ")).toStdString() << "\n";
            }
            if (result.items.size() > invoice.items.size()) {
                whole = false;
                std::cout << "  " << file.toStdString() << ": "
                          << result.items.size() - invoice.items.size() << " items too many\n";
            }
            files_whole += whole;
        }
    }
    std::cout << "Fields right: " << fields_right << " of " << fields
              << ", item rows right: " << rows_right << " of " << rows
              << ", files whole: " << files_whole << " of " << files << "\n";
    EXPECT_GE(fields_right * 10, fields * 9);
    EXPECT_GE(rows_right * 10, rows * 9);
}

}  // namespace
}  // namespace tarvello::parser
