// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Invoices in the layouts small businesses use, written as Word and Excel files
// and painted as PDFs, read by the import and compared field by field with what
// a bookkeeper would type.
#include "tarvello/parser/extraction.h"
#include "tarvello/parser/text_helpers.h"

#include "layout_files.h"
#include "qstring_printer.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <tuple>

namespace tarvello::parser {
namespace {

using namespace testing;

// Compared as the form would take them: amounts and quantities by value,
// units by what they name, positions as numbers, text with single spaces.
QString amount_key(const QString &text) {
    // Brings both sides to three decimals, so two spellings of one value become the same text
    // while quantities that differ in the third decimal stay apart.
    const QString cleaned = _amount(text);
    try {
        return QString::fromStdString(_decimal_amount(cleaned).to_fixed(3, Rounding::HalfEven));
    } catch (const std::exception &) {
        // Text that is no amount is compared as it stands, so an empty value still equals an empty
        // expected one.
        return cleaned;
    }
}

QString unit_key(const QString &unit) {
    // Case and outer dots go first, so "Std." and "std" are the same before the names are
    // compared.
    const QString folded = strip_ends(unit.toCaseFolded(), QStringLiteral("."));
    if (folded == QLatin1String("std") || folded == QLatin1String("stunden") ||
        folded == QLatin1String("h")) {
        return QStringLiteral("std");
    }
    // A prefix test, which covers "pauschal" as well as "Pauschale".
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
    // Keeps the last digit, so "0" does not become empty. "01." turns into "1".
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) {
        digits.remove(0, 1);
    }
    return digits;
}

QStringList item_keys(const QString &position, const QString &quantity, const QString &unit,
                      const QString &description, const QString &unit_price,
                      const QString &line_total) {
    // Expected and read items both pass through here, so their parts line up. The description has
    // just its spacing cleaned; a difference in case still counts as wrong.
    return {position_key(position),   amount_key(quantity),   unit_key(unit),
            _clean_line(description), amount_key(unit_price), amount_key(line_total)};
}

QStringList field_values(const Extraction &result) {
    // The order must be that of kFieldNames and of the expected fields, since they are compared by
    // index. Places 3 to 6 are net total, rate, tax amount and gross total, and the checks below
    // rely on these numbers.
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

// True for 3, 5 and 6. The rate at 4 is left out because it is compared as text, with its percent
// sign.
bool is_amount_field(qsizetype field) { return field >= 3 && field <= 6 && field != 4; }

class LayoutCorpus : public ::testing::Test {
protected:
    QTemporaryDir dir;
};

// Counts hits over the whole set of files. A wrong text field or row is just printed and lowers
// the share; the test fails on a file that cannot be read, on a wrong amount or rate, or when a
// share drops below nine tenths.
TEST_F(LayoutCorpus, ReadsTheFieldsABookkeeperWouldType) {
    int fields_right = 0;
    int fields = 0;
    int rows_right = 0;
    int rows = 0;
    int files_whole = 0;
    int files = 0;
    for (const LayoutInvoice &invoice : layout_invoices()) {
        for (const QString &path : write_layout_files(invoice, QDir(dir.path()))) {
            ++files;
            const QString file = QFileInfo(path).fileName();
            Extraction result(QString{});
            try {
                result = extract_invoice(path);
            } catch (const std::exception &error) {
                ADD_FAILURE() << file.toStdString() << ": " << error.what();
                // A file that cannot be read counts with all its fields and rows as missed.
                // Leaving them out would make the shares look better than they are.
                fields += int(kFieldNames.size());
                rows += int(invoice.items.size());
                continue;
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
                    // Only values that differ from the expected ones get here, so anything but an
                    // empty one is a wrong figure shown to the user.
                    EXPECT_TRUE(values[f].isEmpty())
                        << file.toStdString() << " shows a wrong " << kFieldNames[f].toStdString();
                }
            }
            // Rows are compared by their place, so one item missed at the start makes the
            // following ones count as wrong too.
            for (qsizetype r = 0; r < invoice.items.size(); ++r) {
                ++rows;
                const ExpectedItem &want = invoice.items[r];
                const QStringList expected =
                    item_keys(want.position, want.quantity, want.unit, want.description,
                              want.unit_price, want.line_total);
                QStringList got;
                // With too few items read, the list stays empty and cannot equal the six expected
                // parts.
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
            // Surplus items do not change the row share. They only keep the file from counting as
            // whole.
            if (result.items.size() > invoice.items.size()) {
                whole = false;
                std::cout << "  " << file.toStdString() << ": "
                          << result.items.size() - invoice.items.size() << " items too many\n";
            }
            // Adds 1 for true and 0 for false.
            files_whole += whole;
        }
    }
    std::cout << "Fields right: " << fields_right << " of " << fields
              << ", item rows right: " << rows_right << " of " << rows
              << ", files whole: " << files_whole << " of " << files << "\n";
    // At least nine tenths, computed in whole numbers: 90 of 100 gives 900 against 900 and passes,
    // 89 gives 890 and fails.
    EXPECT_GE(fields_right * 10, fields * 9);
    EXPECT_GE(rows_right * 10, rows * 9);
}

}  // namespace
}  // namespace tarvello::parser
