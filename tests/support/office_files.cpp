// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "office_files.h"

#include <QFile>

#include <zip.h>

#include <stdexcept>

namespace tarvello::parser::testing {

namespace {

// Builds the XML of small Word and Excel documents as strings and packs the finished parts into a
// zip archive. The paragraph and cell helpers return fragments that are joined into tables, rows
// and sheets; word_file and excel_file wrap these in the outer elements and hand them on as UTF-8
// entries for write_zip. Text is escaped where its fragment is made, so a body, a sheet's rows or
// a row's cells must already be XML: they are inserted as they are.
QString escaped(const QString &text) { return text.toHtmlEscaped(); }

const char *const kWord = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char *const kSheet = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char *const kRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

}  // namespace

void write_zip(const QString &path, const ZipEntries &entries) {
    int error = 0;
    // ZIP_TRUNCATE drops the content of an archive already at this path, so no entry of an earlier
    // call survives.
    zip_t *archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        throw std::runtime_error("cannot create the zip fixture");
    }
    QList<QByteArray> kept;  // libzip reads the buffers at zip_close
    for (const auto &[name, bytes] : entries) {
        // This copy shares its data with the entry and holds it until zip_close. Growing the list
        // moves the QByteArray objects but not the bytes they point to, and the 0 below tells
        // libzip not to free those bytes.
        kept.append(bytes);
        zip_source_t *source =
            zip_source_buffer(archive, kept.last().constData(), zip_uint64_t(bytes.size()), 0);
        zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    }
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open, so it must be discarded to release it.
        zip_discard(archive);
        throw std::runtime_error("cannot write the zip fixture");
    }
}

QString word_paragraph(const QString &text) {
    // Without xml:space a reader may drop spaces at the start or end of the text.
    return QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">%1</w:t></w:r></w:p>")
        .arg(escaped(text));
}

QString word_table(const QList<QStringList> &rows) {
    QString xml = QStringLiteral("<w:tbl>");
    for (const QStringList &row : rows) {
        xml += QStringLiteral("<w:tr>");
        for (const QString &cell : row) {
            // WordprocessingML wants a paragraph in each cell, so an empty text still gets one.
            xml += QStringLiteral("<w:tc>") + word_paragraph(cell) + QStringLiteral("</w:tc>");
        }
        xml += QStringLiteral("</w:tr>");
    }
    return xml + QStringLiteral("</w:tbl>");
}

ZipEntries word_file(const QString &body) {
    // Both values go in with one arg call, which does not scan what it inserts: a "%1" inside the
    // body stays text.
    return {{QStringLiteral("word/document.xml"),
             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                            "<w:document xmlns:w=\"%1\"><w:body>%2</w:body></w:document>")
                 .arg(QLatin1String(kWord), body)
                 .toUtf8()}};
}

QString text_cell(const QString &address, const QString &text) {
    // An inline string carries its text in the cell itself and needs no entry in the shared
    // strings.
    return QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t>%2</t></is></c>")
        .arg(address, escaped(text));
}

QString number_cell(const QString &address, const QString &stored, int style) {
    // The stored value is not escaped and goes in last, so number_cell("B2", "45366", 1) gives <c
    // r="B2" s="1"><v>45366</v></c>. The style is a zero-based index into the cellXfs that
    // excel_file writes.
    return QStringLiteral("<c r=\"%1\" s=\"%2\"><v>%3</v></c>").arg(address).arg(style).arg(stored);
}

QString sheet_row(int number, const QStringList &cells) {
    return QStringLiteral("<row r=\"%1\">%2</row>").arg(number).arg(cells.join(QString()));
}

ZipEntries excel_file(const QList<std::pair<QString, QString>> &sheets,
                      const QStringList &shared_strings) {
    QString listed;
    QString rels;
    ZipEntries entries;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        // One number ties the three places together: the first sheet has sheetId 1, relationship
        // rId1 and the part sheet1.xml. If they differed, a reader could not get from the sheet's
        // name to its rows.
        const QString number = QString::number(i + 1);
        listed += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rId%2\"/>")
                      .arg(escaped(sheets[i].first), number);
        rels += QStringLiteral(
                    "<Relationship Id=\"rId%1\" Type=\"http://schemas.openxmlformats.org/"
                    "officeDocument/2006/relationships/worksheet\" "
                    "Target=\"worksheets/sheet%1.xml\"/>")
                    .arg(number);
        entries.append({QStringLiteral("xl/worksheets/sheet%1.xml").arg(number),
                        QStringLiteral("<worksheet xmlns=\"%1\"><sheetData>%2</sheetData>"
                                       "</worksheet>")
                            .arg(QLatin1String(kSheet), sheets[i].second)
                            .toUtf8()});
    }
    QString strings;
    // Cells refer to shared strings by their zero-based position, so the list's order is kept and
    // duplicates stay.
    for (const QString &text : shared_strings) {
        strings += QStringLiteral("<si><t>%1</t></si>").arg(escaped(text));
    }
    entries.append(
        {QStringLiteral("xl/workbook.xml"),
         QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"%2\"><sheets>%3</sheets></workbook>")
             .arg(QLatin1String(kSheet), QLatin1String(kRelationships), listed)
             .toUtf8()});
    entries.append({QStringLiteral("xl/_rels/workbook.xml.rels"),
                    QStringLiteral("<Relationships xmlns=\"http://schemas.openxmlformats.org/"
                                   "package/2006/relationships\">%1</Relationships>")
                        .arg(rels)
                        .toUtf8()});
    entries.append(
        {QStringLiteral("xl/sharedStrings.xml"), QStringLiteral("<sst xmlns=\"%1\">%2</sst>")
                                                     .arg(QLatin1String(kSheet), strings)
                                                     .toUtf8()});
    // Style 1 shows a date.
    entries.append({QStringLiteral("xl/styles.xml"),
                    QStringLiteral("<styleSheet xmlns=\"%1\"><cellXfs count=\"2\">"
                                   "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>"
                                   "</styleSheet>")
                        .arg(QLatin1String(kSheet))
                        .toUtf8()});
    return entries;
}

}  // namespace tarvello::parser::testing
