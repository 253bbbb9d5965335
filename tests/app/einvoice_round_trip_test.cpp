// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// An e-invoice written from the form and read into a fresh form gives back the
// form's invoice exactly, as ZUGFeRD PDF and as XRechnung.
#include "editor_window.h"
#include "test_files.h"

#include "tarvello/app/line_items.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace tarvello::testing {
namespace {

// A whole invoice, typed as a user would: seller data of the document itself,
// so that nothing of a stored company stands in the form. The contact and the
// electronic addresses are an XRechnung's only.
void fill_base(EditorWindow &editor, bool xrechnung) {
    MainWindow &window = editor.window;
    window.seller_source_combo->setCurrentIndex(0);
    // Field, text, and whether only an XRechnung carries it.
    const std::tuple<QLineEdit *, const char *, bool> fields[] = {
        {window.seller_name_edit, "Muster GmbH", false},
        {window.seller_address_edit, "Musterweg 4, 12345 Musterstadt", false},
        {window.seller_tax_edit, "12/345/67890", false},
        {window.seller_vat_id_edit, "DE123456789", false},
        {window.seller_iban_edit, "DE02120300000000202051", false},
        {window.seller_bic_edit, "BYLADEM1001", false},
        {window.number_edit, "RE-2024-17", false},
        {window.buyer_address_edit, "Amtsweg 1, 54321 Kundenstadt", false},
        {window.buyer_vat_id_edit, "DE987654321", false},
        {window.service_date_edit, "14.03.2024", false},
        {window.payment_terms_edit, "Zahlbar innerhalb von 30 Tagen", false},
        {window.due_date_edit, "13.04.2024", false},
        {window.seller_contact_edit, "Erika Muster", true},
        {window.seller_phone_edit, "+49 30 1234567", true},
        {window.seller_email_edit, "erika@muster.example", true},
        {window.seller_endpoint_edit, "rechnung@muster.example", true},
        {window.buyer_endpoint_edit, "eingang@amt.example", true},
    };
    // The twelve entries marked false are set for both formats and the five marked true for an
    // XRechnung alone, so a ZUGFeRD form leaves the contact and both endpoints as the window built
    // them.
    for (const auto &[field, text, xrechnung_only] : fields) {
        if (xrechnung || !xrechnung_only) {
            field->setText(QString::fromUtf8(text));
        }
    }
    window.buyer_name_edit->setPlainText(QStringLiteral("Stadtverwaltung Kundenstadt"));
    // A Leitweg-ID asks for an XRechnung, any other reference for ZUGFeRD.
    window.buyer_reference_edit->setText(xrechnung ? QStringLiteral("04011000-1234512345-06")
                                                   : QStringLiteral("Bestellung 4711"));
    window.endpoint_scheme->setCurrentIndex(xrechnung ? 1 : 0);
    // Row 0 is edited without a click on the add button, so the form has to start with one row.
    // The base position comes to 3 × 95,00 = 285,00 net.
    editor.edit_cell(0, COL_DESCRIPTION, QStringLiteral("Beratung"));
    editor.choose(0, COL_UNIT, QStringLiteral("Stunde"));
    editor.edit_cell(0, COL_QUANTITY, QStringLiteral("3"));
    editor.edit_cell(0, COL_UNIT_PRICE, QStringLiteral("95,00"));
}

// A further position with its cells (quantity, unit, description, price, discount).
void add_row(EditorWindow &editor, const QString &quantity, const QString &unit,
             const QString &description, const QString &price,
             const QString &discount = QString()) {
    editor.window.add_item_btn->click();
    // The row number is taken after the click, which relies on the new row being appended as the
    // last one.
    const int row = editor.window.items_table->rowCount() - 1;
    editor.edit_cell(row, COL_DESCRIPTION, description);
    editor.choose(row, COL_UNIT, unit);
    editor.edit_cell(row, COL_QUANTITY, quantity);
    editor.edit_cell(row, COL_UNIT_PRICE, price);
    // Without a discount the cell is left as the window made it, instead of being given an empty
    // text.
    if (!discount.isEmpty()) {
        editor.edit_cell(row, COL_DISCOUNT, discount);
    }
}

// One variation of the base invoice. `fill` runs after fill_base, once for each of the two formats
// and on a new window each time, so it must hold for both.
struct RoundTrip {
    const char *name;
    std::function<void(EditorWindow &)> fill;
};

// Row 0 is fill_base's consulting position in each case, so the rows a case adds start at 1.
const RoundTrip kCases[] = {
    {"SeveralRates",
     [](EditorWindow &editor) {
         add_row(editor, QStringLiteral("2"), QStringLiteral("Stück"),
                 QStringLiteral("Fachbuch Steuerrecht"), QStringLiteral("24,90"));
         // Row 1 is the book just added. Rows 0 and 2 get no choice of their own, so one invoice
         // mixes a position's rate with the invoice's.
         editor.choose(1, COL_TAX_MODE, QStringLiteral("7 %"));
         add_row(editor, QStringLiteral("2,5"), QStringLiteral("km"), QStringLiteral("Anfahrt"),
                 QStringLiteral("0,30"));
     }},
    {"CreditNote",
     [](EditorWindow &editor) {
         // The type and the reference to the earlier invoice go together here, so the trip covers
         // the number and the date of that invoice as well.
         editor.window.invoice_type_combo->setCurrentIndex(INVOICE_CREDIT_NOTE);
         editor.window.preceding_invoice_edit->setText(QStringLiteral("RE-2024-09"));
         editor.window.preceding_invoice_date_edit->setText(QStringLiteral("01.03.2024"));
         // A credit note is paid the other way: to the buyer's account.
         editor.window.seller_iban_edit->clear();
         editor.window.seller_bic_edit->clear();
         editor.window.buyer_iban_edit->setText(QStringLiteral("DE89370400440532013000"));
     }},
    {"ReverseCharge",
     [](EditorWindow &editor) {
         // The mode is set for the whole invoice and no row chooses its own, unlike in
         // SeveralRates.
         editor.window.tax_mode_combo->setCurrentIndex(TAX_REVERSE_CHARGE);
         add_row(editor, QStringLiteral("2"), QStringLiteral("Tag"), QStringLiteral("Montage"),
                 QStringLiteral("480,00"));
     }},
    {"IntraCommunitySupply",
     [](EditorWindow &editor) {
         MainWindow &window = editor.window;
         // These three replace the buyer that fill_base entered, so that name, address and VAT id
         // all belong to the same country.
         window.buyer_name_edit->setPlainText(QStringLiteral("Exemple SARL"));
         window.buyer_address_edit->setText(
             QStringLiteral("12 Rue de la Paix, 75002 Paris, Frankreich"));
         window.buyer_vat_id_edit->setText(QStringLiteral("FR40303265045"));
         window.tax_mode_combo->setCurrentIndex(TAX_INTRA_COMMUNITY);
     }},
    {"ServicePeriod",
     [](EditorWindow &editor) {
         // A range in the field that otherwise holds the single date 14.03.2024; it must come back
         // as the same text.
         editor.window.service_date_edit->setText(QStringLiteral("01.03.2024 - 31.03.2024"));
     }},
    {"CashDiscountTerms",
     [](EditorWindow &editor) {
         editor.window.payment_terms_edit->setText(
             QStringLiteral("2 % Skonto bei Zahlung innerhalb von 10 Tagen, 30 Tage netto"));
     }},
    // Importing our own page once read the discount as a price: 1.360,50 instead of 1.422,50.
    {"DiscountedPosition",
     [](EditorWindow &editor) {
         // Row 0 is overwritten: 3 × 450,00 = 1.350,00, less 5 % (67,50) = 1.282,50. With the
         // 140,00 of the second row the net is 1.422,50.
         editor.edit_cell(0, COL_QUANTITY, QStringLiteral("3"));
         editor.edit_cell(0, COL_UNIT_PRICE, QStringLiteral("450,00"));
         editor.edit_cell(0, COL_DISCOUNT, QStringLiteral("5"));
         add_row(editor, QStringLiteral("1"), QStringLiteral("Stück"),
                 QStringLiteral("Einrichtung"), QStringLiteral("140,00"));
         // Checked before the export, because a wrong sum that travels both ways unchanged would
         // still compare as equal.
         EXPECT_EQ(editor.window.net_edit->text(), QStringLiteral("1.422,50"));
     }},
};

// TestFiles supplies `dir`, the folder the exported files go to; the parameter is one entry of
// kCases.
class EInvoiceRoundTrip : public ::testing::TestWithParam<RoundTrip>, protected TestFiles {};

// Everything of the invoice value but its source file, which is the one read.
QStringList shown(const InvoiceFields &invoice) {
    // The value becomes a list of text lines, so that a failed comparison prints what differs.
    // `is_new_invoice` is left out like the source path, since both change through an import; the
    // test checks them separately.
    QStringList lines;
    for (const auto &[key, value] : invoice.fields) {
        lines << key + QStringLiteral(" = ") + value;
    }
    for (const InvoiceRow &row : invoice.rows) {
        // A row without its own tax mode prints "invoice", which keeps it apart from a row that
        // explicitly chose the mode the invoice has.
        lines << QStringLiteral("row ") + row.cells.join(QLatin1Char('|')) +
                     QStringLiteral(" extra=") + row.extra + QStringLiteral(" mode=") +
                     (row.tax_mode ? QString::number(*row.tax_mode) : QStringLiteral("invoice")) +
                     (row.has_unit_choice ? QString() : QStringLiteral(" no unit"));
    }
    lines << QStringLiteral("tax mode %1, type %2, endpoint kind %3, seller source %4")
                 .arg(invoice.tax_mode_index)
                 .arg(invoice.invoice_type_index)
                 .arg(invoice.endpoint_scheme_index)
                 .arg(invoice.seller_source_index);
    return lines;
}

// Writes with one window and reads with a second. The target's extension also decides how the form
// is filled, so the Leitweg-ID and the .xml name always go together.
TEST_P(EInvoiceRoundTrip, ExportedFileReadsBackIntoTheSameInvoice) {
    for (const QString &target : {dir.filePath(QStringLiteral("RE-2024-17_ZUGFeRD.pdf")),
                                  dir.filePath(QStringLiteral("RE-2024-17_XRechnung.xml"))}) {
        EditorWindow editor;
        fill_base(editor, target.endsWith(QStringLiteral(".xml")));
        GetParam().fill(editor);
        // Taken before the check and the export, so it holds what was entered and not what these
        // steps may leave in the form.
        const InvoiceFields original = editor.window._read_form();
        editor.dialogs->expect_information();
        editor.window.check_btn->click();
        ASSERT_TRUE(editor.window.export_zugferd_btn->isEnabled())
            << editor.dialogs->last().text.toStdString();
        // Answers are queued before the click and in the order the export asks: first the file
        // name, then the closing message.
        editor.dialogs->answer_save_file(target);
        editor.dialogs->expect_information();
        editor.window.export_zugferd_btn->click();
        ASSERT_EQ(editor.dialogs->last().kind, QStringLiteral("information"))
            << editor.dialogs->last().text.toStdString();

        // A second window, so that a value the import fails to set cannot be covered by one left
        // over from the filling.
        EditorWindow reader;
        reader.dialogs->answer_open_file(target);
        reader.window.upload_invoice_btn->click();
        const InvoiceFields imported = reader.window._read_form();
        EXPECT_EQ(shown(imported), shown(original)) << target.toStdString();
        // The file read becomes the source path, for the XML as well as for the PDF.
        EXPECT_EQ(imported.pdf_path, std::optional<QString>(target));
        EXPECT_FALSE(imported.is_new_invoice);
        // isVisible() is false for any child of a window that is not on screen and would prove
        // nothing; isVisibleTo() tells whether the label would show along with its window.
        EXPECT_FALSE(reader.window.einvoice_findings_label->isVisibleTo(&reader.window));
        EXPECT_TRUE(reader.dialogs->all_answered());
    }
}

// GoogleTest appends the name to the test's own, as in ".../SeveralRates", so the names in kCases
// must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EInvoiceRoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvello::testing
