// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/xlsx_reader.h"

#include "tarvello/io/zip_reader.h"
#include "tarvello/parser/extraction.h"
#include "tarvello/parser/input_file.h"
#include "tarvello/parser/xml_part.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <charconv>
#include <cmath>
#include <optional>

namespace tarvello::parser {

namespace {

// Turns the parts of an XLSX package into a Workbook of plain cell values. read_workbook follows
// relationship parts from the package root to the workbook part, and from there to the shared
// strings, the styles and each worksheet. Strings and date styles are loaded before any sheet,
// because cells refer to both by index; a SheetContext carries them into read_sheet, which calls
// cell_value for each cell. Missing string or style parts count as empty, whereas contradictory
// addresses, bad string indexes and unreadable numbers end the whole import through throw_damaged.
constexpr int kMaxRow = 1048576;
constexpr int kMaxColumn = 16384;

bool is_sheet(const xmlNode *node, const char *name) {
    return is_element(node, SHEET_NAMESPACE, name);
}

[[noreturn]] void throw_damaged(const QString &file) {
    throw ImportError("Die Datei " + quoted_name(file) +
                      " ist keine lesbare Excel-Datei oder ist beschädigt.");
}

// "xl/worksheets/../a.xml" -> "xl/a.xml"; a leading "/" means the package root.
QString resolved_part(const QString &base_folder, const QString &target) {
    QStringList parts = target.startsWith(QLatin1Char('/'))
                            ? QStringList()
                            : base_folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &segment : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (segment == QLatin1String("..")) {
            // A ".." at the package root is dropped, so "../../a.xml" seen from "xl" gives
            // "a.xml".
            if (!parts.isEmpty()) {
                parts.removeLast();
            }
        } else if (segment != QLatin1String(".")) {
            parts.append(segment);
        }
    }
    return parts.join(QLatin1Char('/'));
}

// Without a slash lastIndexOf gives -1, which qMax lifts to 0, so a part at the package root has
// the empty folder.
QString folder_of(const QString &part) { return part.left(qMax(0, part.lastIndexOf('/'))); }

struct Relationship {
    QString type;
    QString target;
};

// The relationships of `part` by id; none when it has no relationship part.
QHash<QString, Relationship> relationships(const io::ZipReader &archive, const QString &file,
                                           const QString &part) {
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". An empty `part` stands for the package
    // itself: slash is -1 and the result is "_rels/.rels".
    const QString rels = part.left(slash + 1) + QLatin1String("_rels/") + part.mid(slash + 1) +
                         QLatin1String(".rels");
    QHash<QString, Relationship> found;
    if (!archive.contains(rels)) {
        return found;
    }
    const XmlPart xml(archive.read(rels), file, rels);
    for_each_child(xml.root(), PACKAGE_RELATIONSHIP_NAMESPACE, "Relationship", [&](xmlNode *rel) {
        // An external target is an address outside the package; resolved as a part name it would
        // point at nothing in the archive.
        if (attribute(rel, "TargetMode") == QLatin1String("External")) {
            return;
        }
        found.insert(
            attribute(rel, "Id"),
            {attribute(rel, "Type"), resolved_part(folder_of(part), attribute(rel, "Target"))});
    });
    return found;
}

// Compares only the end of the type, so the suffix needs its leading slash to match a whole last
// segment. The hash has no fixed order, so this suits types that occur once per part; worksheets
// are looked up by id instead.
QString related_part(const QHash<QString, Relationship> &rels, const char *type_suffix,
                     const QString &fallback) {
    for (const Relationship &rel : rels) {
        if (rel.type.endsWith(QLatin1String(type_suffix))) {
            return rel.target;
        }
    }
    return fallback;
}

// A rich or plain string: the texts of its runs, phonetic hints left out.
QString string_item_text(const xmlNode *item) {
    QString text;
    for (const xmlNode *child = item->children; child; child = child->next) {
        // Only direct "t" and "r" children count. Phonetic text sits in a "t" below another
        // element, so this loop never reaches it.
        if (is_sheet(child, "t")) {
            text += own_text(child);
        } else if (is_sheet(child, "r")) {
            for_each_child(child, SHEET_NAMESPACE, "t",
                           [&](xmlNode *run_text) { text += own_text(run_text); });
        }
    }
    return text;
}

QStringList shared_strings(const io::ZipReader &archive, const QString &file, const QString &part) {
    QStringList strings;
    if (!archive.contains(part)) {
        return strings;
    }
    const XmlPart xml(archive.read(part), file, part);
    // Cells name a string by its position, so an item without text must still add an empty entry,
    // or all later indexes would shift.
    for_each_child(xml.root(), SHEET_NAMESPACE, "si",
                   [&](xmlNode *item) { strings.append(string_item_text(item)); });
    return strings;
}

// The Excel number formats with ids 14 to 22 and 45 to 47 are dates and times.
bool is_builtin_date_format(int id) { return (id >= 14 && id <= 22) || (id >= 45 && id <= 47); }

// The cell styles (by index) whose number format shows a date or time.
QSet<int> date_styles(const io::ZipReader &archive, const QString &file, const QString &part) {
    QSet<int> dates;
    if (!archive.contains(part)) {
        return dates;
    }
    const XmlPart xml(archive.read(part), file, part);
    QHash<int, QString> formats;
    for_each_child(first_child(xml.root(), SHEET_NAMESPACE, "numFmts"), SHEET_NAMESPACE, "numFmt",
                   [&](xmlNode *format) {
                       formats.insert(attribute(format, "numFmtId").toInt(),
                                      attribute(format, "formatCode"));
                   });
    int index = 0;
    for_each_child(first_child(xml.root(), SHEET_NAMESPACE, "cellXfs"), SHEET_NAMESPACE, "xf",
                   [&](xmlNode *style) {
                       const int id = attribute(style, "numFmtId").toInt();
                       // A format defined in the workbook takes precedence over the built-in
                       // meaning of its id. An id that is not defined there is judged by its
                       // number alone.
                       if (formats.contains(id) ? is_date_format(formats.value(id))
                                                : is_builtin_date_format(id)) {
                           dates.insert(index);
                       }
                       // Counts every xf, date or not, because a cell's "s" attribute is the
                       // position in this list. With number formats 0, 14 and 2 in that order, the
                       // result is {1}.
                       ++index;
                   });
    return dates;
}

// Days since the workbook's epoch as date and time text; 0 to 1 is a time of
// day. Nothing for days outside the years 1900 to 9999.
std::optional<QString> serial_date_text(double serial, bool epoch_1904) {
    // Written as a negated range so that NaN is turned away too: every comparison with it is
    // false.
    if (!(serial >= 0 && serial < 2958466)) {
        return std::nullopt;
    }
    double days = std::floor(serial);
    // Rounding can reach a full 86400 seconds. For 1.9999999 the time wraps to 00:00:00 and the
    // division below carries one day, so days becomes 2; without the carry the result would be
    // almost a day early.
    const qint64 seconds = std::llround((serial - days) * 86400.0);
    const QTime time = QTime(0, 0).addSecs(seconds % 86400);
    days += double(seconds / 86400);
    // 0.5 gives "12:00:00". A fraction that rounds up to a whole day is no longer a time of day
    // and goes on to the date branch.
    if (serial < 1 && seconds < 86400) {
        return time.toString(QStringLiteral("HH:mm:ss"));
    }
    // The 1900 system counts a 29 February 1900 that never was.
    if (!epoch_1904 && serial < 60) {
        // The base date 1899-12-30 is right from serial 61 on, which gives 1900-03-01. Earlier
        // serials need one day more: 1 becomes 1900-01-01 and 59 becomes 1900-02-28.
        days += 1;
    }
    const QDate date = (epoch_1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30)).addDays(qint64(days));
    return QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Uses from_chars because it ignores the locale, so the decimal separator is always a point. The
// whole text must be consumed: "1.5x" fails, as do empty text and values out of range such as
// "1e999".
std::optional<double> parsed_double(const QString &text) {
    const QByteArray bytes = text.trimmed().toLatin1();
    double value = 0;
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end || bytes.isEmpty()) {
        return std::nullopt;
    }
    return value;
}

// A stored number: floating-point when written with a point or an exponent,
// else whole (kept as its digits, which may exceed any integer type).
std::optional<CellValue> number_value(const QString &stored) {
    static const QRegularExpression whole(QStringLiteral("^([+-]?)0*(\\d+)$"));
    const QString text = stored.trimmed();
    // The pattern drops leading zeros but keeps one digit: "007" gives "7" and "000" gives "0".
    // The sign is kept apart so that "-0" can become plain "0".
    if (const QRegularExpressionMatch match = whole.match(text); match.hasMatch()) {
        const QString digits = match.captured(2);
        const bool negative =
            match.captured(1) == QLatin1String("-") && digits != QLatin1String("0");
        return CellValue{CellValue::Kind::Whole,
                         (negative ? QStringLiteral("-") : QString()) + digits, 0};
    }
    // from_chars accepts no leading plus, so "+1.5" is tried again as "1.5".
    if (text.startsWith(QLatin1Char('+'))) {
        return number_value(text.mid(1));
    }
    const std::optional<double> value = parsed_double(text);
    // from_chars also reads "inf" and "nan", which are no cell values.
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return CellValue{CellValue::Kind::Float, QString(), *value};
}

// Holds references only, so the name, strings and styles must outlive it; read_workbook keeps them
// as locals while it reads the sheets.
struct SheetContext {
    const QString &file;
    const QStringList &strings;
    const QSet<int> &dates;
    bool epoch_1904 = false;
};

// Chooses by the cell's "t" attribute. Inline strings come first because their text is in "is" and
// not in "v"; the other types need a "v" element. A missing or unlisted type is read as a number,
// which may then turn out to be a date by its style.
CellValue cell_value(const xmlNode *cell, const SheetContext &context) {
    const QString type = attribute(cell, "t");
    if (type == QLatin1String("inlineStr")) {
        const xmlNode *inline_string = first_child(cell, SHEET_NAMESPACE, "is");
        return inline_string ? CellValue{CellValue::Kind::Text, string_item_text(inline_string), 0}
                             : CellValue{};
    }
    const xmlNode *stored = first_child(cell, SHEET_NAMESPACE, "v");
    if (!stored) {
        return {};  // also a formula without a stored result
    }
    const QString text = own_text(stored);
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = text.trimmed().toInt(&ok);
        // The index must fall inside the shared string list. If the workbook has no such part the
        // list is empty, and any cell of this type makes the file count as damaged.
        if (!ok || index < 0 || index >= context.strings.size()) {
            throw_damaged(context.file);
        }
        return {CellValue::Kind::Text, context.strings.at(index), 0};
    }
    if (type == QLatin1String("str") || type == QLatin1String("e")) {
        return {CellValue::Kind::Text, text, 0};
    }
    if (type == QLatin1String("b")) {
        return {CellValue::Kind::Formatted,
                text.trimmed() == QLatin1String("1") ? QStringLiteral("WAHR")
                                                     : QStringLiteral("FALSCH"),
                0};
    }
    if (type == QLatin1String("d")) {
        const QDateTime moment = QDateTime::fromString(text.trimmed(), Qt::ISODate);
        // The stored ISO text is brought to the same form as serial dates; text that Qt cannot
        // parse is kept as it stands.
        return {CellValue::Kind::Formatted,
                moment.isValid() ? moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : text,
                0};
    }
    if (text.isEmpty()) {
        return {};
    }
    const std::optional<CellValue> number = number_value(text);
    if (!number) {
        throw_damaged(context.file);
    }
    // A cell without an "s" attribute yields 0 here and so takes the first style. Only numbers in
    // a date style are converted: 61 becomes "1900-03-01 00:00:00" in the 1900 system, but stays
    // 61 otherwise.
    if (context.dates.contains(attribute(cell, "s").toInt())) {
        const double serial =
            number->kind == CellValue::Kind::Float ? number->number : number->text.toDouble();
        // A serial outside the supported range is no error: the plain number is returned instead.
        if (const std::optional<QString> date = serial_date_text(serial, context.epoch_1904)) {
            return {CellValue::Kind::Formatted, *date, 0};
        }
    }
    return *number;
}

Worksheet read_sheet(const XmlPart &xml, const SheetContext &context) {
    // Sorted maps put rows and columns in ascending order whatever their order in the XML. If an
    // address occurs twice, the later cell replaces the earlier one.
    QMap<int, QMap<int, CellValue>> cells;
    int row_number = 0;
    // Both start at 1, so a sheet without cells still reports one row and one column. Only cells
    // raise them; an empty row element does not.
    int last_row = 1;
    int last_column = 1;
    for_each_child(first_child(xml.root(), SHEET_NAMESPACE, "sheetData"), SHEET_NAMESPACE, "row",
                   [&](xmlNode *row) {
                       const QString given = attribute(row, "r");
                       // A row without a number follows the one before it: after row 5 comes 6.
                       // Text that is no number becomes 0 and fails the range check.
                       row_number = given.isEmpty() ? row_number + 1 : given.toInt();
                       if (row_number < 1 || row_number > kMaxRow) {
                           throw_damaged(context.file);
                       }
                       int column = 0;
                       for_each_child(row, SHEET_NAMESPACE, "c", [&](xmlNode *cell) {
                           const QString address = attribute(cell, "r");
                           if (address.isEmpty()) {
                               // A cell without an address takes the next column, so one that
                               // follows C10 is read as column 4.
                               ++column;
                           } else {
                               const auto [at_row, at_column] = cell_address(address);
                               // Also catches unreadable addresses: cell_address returns row 0 for
                               // them, while row_number is at least 1 here.
                               if (at_row != row_number) {
                                   throw_damaged(context.file);
                               }
                               column = at_column;
                           }
                           if (column < 1 || column > kMaxColumn) {
                               throw_damaged(context.file);
                           }
                           cells[row_number][column] = cell_value(cell, context);
                           last_row = qMax(last_row, row_number);
                           last_column = qMax(last_column, column);
                       });
                   });
    Worksheet sheet;
    sheet.last_row = last_row;
    sheet.last_column = last_column;
    sheet.rows.reserve(cells.size());
    for (auto row = cells.cbegin(); row != cells.cend(); ++row) {
        SheetRow stored{row.key(), {}};
        stored.cells.reserve(row->size());
        for (auto cell = row->cbegin(); cell != row->cend(); ++cell) {
            stored.cells.append({cell.key(), cell.value()});
        }
        sheet.rows.append(std::move(stored));
    }
    return sheet;
}

// The empty part name selects the package's own relationships. The usual workbook path serves when
// none of them has this type.
QString office_document_part(const io::ZipReader &archive, const QString &file) {
    return related_part(relationships(archive, file, QString()), "/officeDocument",
                        QStringLiteral("xl/workbook.xml"));
}

}  // namespace

bool is_date_format(const QString &format_code) {
    // Quoted texts, escaped characters, colours and conditions say nothing
    // about dates; elapsed times such as [h] do.
    static const QRegularExpression noise(
        QStringLiteral("\"[^\"]*\"|\\\\.|_.|\\*.|\\[(?![hms]+\\])[^\\]]*\\]"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression date_letter(QStringLiteral("[dmyhs]"),
                                                QRegularExpression::CaseInsensitiveOption);
    QString code = format_code;
    // Removes literal text before looking for letters, so the "d" in 0.00" days" does not count.
    // "[Red]0.00" shrinks to "0.00" and is no date, while "[h]:mm" keeps its bracket and is one.
    code.remove(noise);
    if (code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    return date_letter.match(code).hasMatch();
}

// Does not check sheet limits: "ZZZ1" gives column 18278, and callers must test the range. At most
// seven digits are accepted, so the row fits an int.
std::pair<int, int> cell_address(const QString &address) {
    static const QRegularExpression pattern(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?(\\d{1,7})$"));
    const QRegularExpressionMatch match = pattern.match(address.trimmed());
    if (!match.hasMatch()) {
        return {0, 0};
    }
    int column = 0;
    for (const QChar letter : match.captured(1).toUpper()) {
        // Base 26 with digits from 1 to 26, as there is no zero letter: "AB" is 1 * 26 + 2 = 28.
        column = column * 26 + (letter.unicode() - 'A' + 1);
    }
    return {match.captured(2).toInt(), column};
}

Workbook read_workbook(const io::ZipReader &archive, const QString &name) {
    const QString workbook_part = office_document_part(archive, name);
    if (!archive.contains(workbook_part)) {
        throw_damaged(name);
    }
    const QHash<QString, Relationship> rels = relationships(archive, name, workbook_part);
    const QString folder = folder_of(workbook_part);
    const QStringList strings =
        shared_strings(archive, name,
                       related_part(rels, "/sharedStrings",
                                    resolved_part(folder, QStringLiteral("sharedStrings.xml"))));
    const QSet<int> dates = date_styles(
        archive, name,
        related_part(rels, "/styles", resolved_part(folder, QStringLiteral("styles.xml"))));

    const XmlPart workbook_xml(archive.read(workbook_part), name, workbook_part);
    const xmlNode *properties = first_child(workbook_xml.root(), SHEET_NAMESPACE, "workbookPr");
    // Without the element or its attribute the text is empty and the 1900 system applies.
    const QString epoch = properties ? attribute(properties, "date1904") : QString();
    const SheetContext context{name, strings, dates,
                               epoch == QLatin1String("1") || epoch == QLatin1String("true")};

    Workbook workbook;
    for_each_child(first_child(workbook_xml.root(), SHEET_NAMESPACE, "sheets"), SHEET_NAMESPACE,
                   "sheet", [&](xmlNode *sheet) {
                       const Relationship rel =
                           rels.value(attribute(sheet, "id", RELATIONSHIP_NAMESPACE));
                       if (!rel.type.endsWith(QLatin1String("/worksheet"))) {
                           return;  // chart sheets and dangling entries hold no cells
                       }
                       if (!archive.contains(rel.target)) {
                           throw_damaged(name);
                       }
                       // The temporary XmlPart lives until the append is done, then frees its tree
                       // before the next sheet is read. The Worksheet keeps no pointers into it.
                       workbook.sheets.append(read_sheet(
                           XmlPart(archive.read(rel.target), name, rel.target), context));
                   });
    return workbook;
}

// The archive exists only during this call; the returned Workbook holds the values read from it.
Workbook read_xlsx_file(const QByteArray &path) {
    InputFile file(path);
    const QString name = file.name();
    const io::ZipReader archive(file.release(), name);
    return read_workbook(archive, name);
}

}  // namespace tarvello::parser
