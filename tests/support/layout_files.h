// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The layout invoices as files: a Word letter, an Excel sheet and the PDF an
// office suite prints of them.

#include "layout_invoices.h"
#include "office_files.h"
#include "painted_pdf.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <stdexcept>
#include <tuple>

namespace tarvello::parser::testing {

using tarvello::testing::Page;
using tarvello::testing::painted_pdf;

inline QString escaped(const QString &text) { return text.toHtmlEscaped(); }

inline QString run(const QString &text) {
    return QStringLiteral("<w:r><w:t xml:space=\"preserve\">%1</w:t></w:r>").arg(escaped(text));
}

// The Word letter: letterhead, sender line, then a borderless table with the
// address window left and the information block right (its lines one
// paragraph with line breaks), the item table, the totals as a table of label
// and value, and the closing paragraphs.
inline QString word_body(const LayoutInvoice &invoice) {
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

inline QString column_name(int column) { return QString(QChar(u'A' + column)); }

// A cell as an office suite stores it: dates as dates, numbers as numbers,
// the rest as text.
inline QString excel_cell(const QString &address, const QString &text) {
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
inline QString excel_sheet(const LayoutInvoice &invoice) {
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
inline QByteArray pdf_file(const LayoutInvoice &invoice) {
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

// The invoice as a Word, an Excel and a PDF file in `folder`, in this order.
inline QStringList write_layout_files(const LayoutInvoice &invoice, const QDir &folder) {
    const QString docx = folder.filePath(invoice.name + QStringLiteral(".docx"));
    write_zip(docx, word_file(word_body(invoice)));
    const QString xlsx = folder.filePath(invoice.name + QStringLiteral(".xlsx"));
    write_zip(xlsx, excel_file({{QStringLiteral("Rechnung"), excel_sheet(invoice)}}));
    const QString pdf = folder.filePath(invoice.name + QStringLiteral(".pdf"));
    QFile file(pdf);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf_file(invoice)) < 0) {
        throw std::runtime_error("cannot write the PDF fixture");
    }
    return {docx, xlsx, pdf};
}

}  // namespace tarvello::parser::testing
