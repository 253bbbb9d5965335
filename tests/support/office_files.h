// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small Word and Excel files written in the test: zip archives of XML parts.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace tarvello::parser::testing {

using ZipEntries = QList<std::pair<QString, QByteArray>>;

// Writes the entries as a zip archive (deflated) to `path`.
void write_zip(const QString &path, const ZipEntries &entries);

// WordprocessingML: a paragraph, a table of plain cell texts, the document part.
QString word_paragraph(const QString &text);
QString word_table(const QList<QStringList> &rows);
ZipEntries word_file(const QString &body);

// SpreadsheetML: a text cell, a number cell (`style` 1 is a date format),
// a row, and a workbook of named sheets, each its rows' XML.
QString text_cell(const QString &address, const QString &text);
QString number_cell(const QString &address, const QString &stored, int style = 0);
QString sheet_row(int number, const QStringList &cells);
ZipEntries excel_file(const QList<std::pair<QString, QString>> &sheets,
                      const QStringList &shared_strings = {});

}  // namespace tarvello::parser::testing
