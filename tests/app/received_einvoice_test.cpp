// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// A received e-invoice as the form's value: what has a field is taken exactly,
// what has none is named in a note.
#include "qstring_printer.h"

#include "tarvello/app/received_einvoice.h"
#include "tarvello/core/tax_modes.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarvello {
namespace {

using parser::BusinessTerms;

// An invoice of one position: 2 × 50,00 at 19 %.
parser::Extraction received(const std::function<void(parser::EInvoice &)> &change) {
    parser::EInvoice invoice;
    // The keys are the business term numbers of EN 16931. The amounts agree with each other: 2 ×
    // 50.00 = 100.00 net, 19 % of that is 19.00, together 119.00.
    invoice.terms = {{1, QStringLiteral("R-9")},      {3, QStringLiteral("380")},
                     {5, QStringLiteral("EUR")},      {27, QStringLiteral("Lieferant AG")},
                     {109, QStringLiteral("100.00")}, {110, QStringLiteral("19.00")},
                     {112, QStringLiteral("119.00")}};
    // Unit code C62 is the one the expected rows show as "Stück"; 146 is the net price and 131 the
    // line's net amount.
    invoice.lines = {BusinessTerms{{126, QStringLiteral("1")},
                                   {129, QStringLiteral("2")},
                                   {130, QStringLiteral("C62")},
                                   {131, QStringLiteral("100.00")},
                                   {146, QStringLiteral("50.00")},
                                   {151, QStringLiteral("S")},
                                   {152, QStringLiteral("19")},
                                   {153, QStringLiteral("Ware")}}};
    // The breakdown repeats the position's category and rate, so a case that changes the rate has
    // to change it in both places.
    invoice.vat = {BusinessTerms{{118, QStringLiteral("S")}, {119, QStringLiteral("19")}}};
    // Runs after the defaults and before the copy into the extraction, so a case states only how
    // it differs and its changes still arrive there.
    change(invoice);
    // The braces matter: with parentheses around QString() this would declare a function instead
    // of an object.
    parser::Extraction extraction{QString()};
    extraction.einvoice = invoice;
    return extraction;
}

// One change to the base invoice and the form value expected from it. The last two members have
// defaults, so only cases that lead to another tax mode or invoice type name them.
struct Case {
    const char *name;
    std::function<void(parser::EInvoice &)> change;
    QString row;   // the position's cells joined by "|"
    QString note;  // a note the form's value comes with, empty for none
    int tax_mode = TAX_STANDARD;
    int invoice_type = INVOICE_COMMERCIAL;
};

TEST(ReceivedInvoice, TakesWhatTheFormHoldsAndNamesTheRest) {
    const Case cases[] = {
        // Nothing prepaid and no allowances: no term goes without a field.
        {"plain",
         [](parser::EInvoice &invoice) {
             // Both terms are present but zero; they have no field either, yet a zero amount must
             // not produce a note. The next case gives 113 a value and gets one.
             invoice.terms[107] = QStringLiteral("0.00");
             invoice.terms[113] = QStringLiteral("0.00");
         },
         QStringLiteral("1|2|Stück|Ware|50,00|0 %|100,00"), QString()},
        {"prepaid", [](parser::EInvoice &invoice) { invoice.terms[113] = QStringLiteral("19.00"); },
         QStringLiteral("1|2|Stück|Ware|50,00|0 %|100,00"),
         QStringLiteral("Im Formular ist kein Platz für: BT-113 Vorauszahlung. Die Angaben stehen "
                        "im ausgelesenen Inhalt.")},
        {"price per hundred",
         [](parser::EInvoice &invoice) {
             // 5.00 for 100 units is 0.05 for one, and 2000 × 0.05 is again 100.00, so the line
             // amount stays that of the base invoice.
             invoice.lines[0][129] = QStringLiteral("2000");
             invoice.lines[0][146] = QStringLiteral("5.00");
             invoice.lines[0][149] = QStringLiteral("100");
         },
         QStringLiteral("1|2000|Stück|Ware|0,05|0 %|100,00"),
         QStringLiteral("Position 1: Der Preis 5,00 € gilt je 100 Einheiten; eingetragen ist der "
                        "Preis je Einheit.")},
        {"price per three",
         [](parser::EInvoice &invoice) { invoice.lines[0][149] = QStringLiteral("3"); },
         QStringLiteral("1|2|Stück|Ware||0 %|100,00"),
         QStringLiteral("Position 1: Der Preis 50,00 € gilt je 3 Einheiten; ein Preis je Einheit "
                        "lässt sich nicht genau angeben, der Einzelpreis bleibt leer.")},
        {"price discount in percent",
         [](parser::EInvoice &invoice) {
             // 148 is the price before the discount and 147 the discount: 62.50 − 12.50 = 50.00,
             // the net price already in 146. As 12.50 / 62.50 is exactly 20 %, the row takes the
             // gross price with a discount of 20 and needs no note.
             invoice.lines[0][148] = QStringLiteral("62.50");
             invoice.lines[0][147] = QStringLiteral("12.50");
         },
         QStringLiteral("1|2|Stück|Ware|62,50|20|100,00"), QString()},
        {"rate the form has no mode for",
         [](parser::EInvoice &invoice) {
             // Position and breakdown change together so that they still agree; what is tested is
             // a rate without a tax mode, not a contradiction within the invoice. The form falls
             // back to TAX_EXEMPT and the note asks for a check.
             invoice.lines[0][152] = QStringLiteral("20");
             invoice.vat[0][119] = QStringLiteral("20");
         },
         QStringLiteral("1|2|Stück|Ware|50,00|0 %|100,00"),
         QStringLiteral("Position 1: Die Umsatzsteuer „S“ mit 20 % hat im Formular keine "
                        "Besteuerung; bitte die Besteuerung der Position prüfen."),
         TAX_EXEMPT},
        {"small business",
         [](parser::EInvoice &invoice) {
             // Category E with rate 0 is an exemption in general; the expected mode is the
             // narrower one for small businesses.
             invoice.lines[0][151] = QStringLiteral("E");
             invoice.lines[0][152] = QStringLiteral("0");
             // The whole entry is replaced, which also drops the 19 % under 119, and 120 brings
             // the exemption reason that names § 19 UStG.
             invoice.vat[0] = {{118, QStringLiteral("E")},
                               {120, QStringLiteral("Kleinunternehmer gemäß § 19 UStG")}};
         },
         QStringLiteral("1|2|Stück|Ware|50,00|0 %|100,00"), QString(), TAX_SMALL_BUSINESS},
        {"self-billed invoice",
         [](parser::EInvoice &invoice) { invoice.terms[3] = QStringLiteral("389"); },
         QStringLiteral("1|2|Stück|Ware|50,00|0 %|100,00"),
         QStringLiteral("Die E-Rechnung ist ein Dokument der Art 389 (Selbst ausgestellte "
                        "Rechnung, Gutschriftverfahren); das Formular führt es als „Rechnung“.")},
        {"credit note", [](parser::EInvoice &invoice) { invoice.terms[3] = QStringLiteral("381"); },
         QStringLiteral("1|2|Stück|Ware|50,00|0 %|100,00"), QString(), TAX_STANDARD,
         INVOICE_CREDIT_NOTE},
        {"order number and item number",
         [](parser::EInvoice &invoice) {
             // One term belongs to the document and the other to a position; both must end up in a
             // single note, the second with its position in front.
             invoice.terms[13] = QStringLiteral("B-77");
             invoice.lines[0][155] = QStringLiteral("A-1");
         },
         QStringLiteral("1|2|Stück|Ware|50,00|0 %|100,00"),
         QStringLiteral("Im Formular ist kein Platz für: BT-13 Bestellnummer; Position 1: BT-155 "
                        "Artikelnummer des Verkäufers. Die Angaben stehen im ausgelesenen "
                        "Inhalt.")},
    };
    for (const Case &c : cases) {
        const ReceivedInvoice result = received_invoice(received(c.change));
        // Stops the test before rows[0] is read from an empty list.
        ASSERT_EQ(result.invoice.rows.size(), 1u) << c.name;
        // Joining compares all cells at once; an empty cell shows as two bars side by side, as in
        // the case where 50,00 for three units has no exact price for one.
        EXPECT_EQ(result.invoice.rows[0].cells.join(QLatin1Char('|')), c.row) << c.name;
        // The whole list is compared, so an additional note fails a case just as a missing one
        // does.
        EXPECT_EQ(result.notes, c.note.isEmpty() ? QStringList() : QStringList{c.note}) << c.name;
        EXPECT_EQ(result.invoice.tax_mode_index, c.tax_mode) << c.name;
        EXPECT_EQ(result.invoice.invoice_type_index, c.invoice_type) << c.name;
        EXPECT_EQ(result.invoice.field(InvoiceField::seller_name), QStringLiteral("Lieferant AG"));
    }
}

TEST(ReceivedInvoice, KeepsPaymentTermsWhoseCodedDiscountTheWordsDoNotGive) {
    // In the first pair the words already say 2 % within 10 days, the same as TAGE=10 and
    // PROZENT=2.00, so the coded line can go. In the second there are no words, and in the third
    // they mention no discount; dropping the code there would lose it.
    const std::pair<const char *, const char *> terms[] = {
        // Our own export's form: the words, then the line they give.
        {"2 % Skonto bei Zahlung innerhalb von 10 Tagen\n#SKONTO#TAGE=10#PROZENT=2.00#",
         "2 % Skonto bei Zahlung innerhalb von 10 Tagen"},
        {"#SKONTO#TAGE=14#PROZENT=3.00#", "#SKONTO#TAGE=14#PROZENT=3.00#"},
        {"Zahlbar sofort\n#SKONTO#TAGE=14#PROZENT=3.00#",
         "Zahlbar sofort\n#SKONTO#TAGE=14#PROZENT=3.00#"},
    };
    for (const auto &[given, taken] : terms) {
        const ReceivedInvoice result = received_invoice(received(
            [&](parser::EInvoice &invoice) { invoice.terms[20] = QString::fromUtf8(given); }));
        EXPECT_EQ(result.invoice.field(InvoiceField::payment_terms), QString::fromUtf8(taken));
    }
}

// Other senders' electronic addresses: with a scheme the kind is the file's, an
// identifier that already names its scheme keeps it once, without one the text decides.
TEST(ReceivedInvoice, TakesElectronicAddressesWithTheKindTheirSchemeNames) {
    // An empty scheme stands for an address sent without one; kind is the index expected in the
    // form's choice of address kinds.
    struct Address {
        const char *id;
        const char *scheme;
        const char *text;
        int kind;
    };
    // Schemes 0088 and AN come out as a prefix, EM and 0204 do not. The third row already has its
    // prefix and must not become 0088:0088:…, and the last row gets kind 2 from its text alone.
    const Address addresses[] = {
        {"eingang@kunde.example", "EM", "eingang@kunde.example", 1},
        {"4000001123452", "0088", "0088:4000001123452", 2},
        {"0088:4000001123452", "0088", "0088:4000001123452", 2},
        {"991-01234-55", "0204", "991-01234-55", 3},
        {"K-4711", "AN", "AN:K-4711", 3},
        {"eingang@kunde.example", "", "eingang@kunde.example", 1},
        {"9930:DE987654321", "", "9930:DE987654321", 2},
    };
    for (const Address &address : addresses) {
        const ReceivedInvoice result = received_invoice(received([&](parser::EInvoice &invoice) {
            // 34 is the seller's electronic address and 49 the buyer's; both get the same value,
            // so one row of the table covers both fields.
            for (const int term : {34, 49}) {
                invoice.terms[term] = QString::fromUtf8(address.id);
                // Without a scheme the sub-term is left out altogether instead of being set to an
                // empty text.
                if (*address.scheme) {
                    invoice.terms[parser::sub_term(term, 1)] = QString::fromUtf8(address.scheme);
                }
            }
        }));
        const QString text = QString::fromUtf8(address.text);
        EXPECT_EQ(result.invoice.field(InvoiceField::buyer_endpoint), text) << address.id;
        // The kind is compared once, beside the buyer's address; for the seller only the text is.
        EXPECT_EQ(result.invoice.endpoint_scheme_index, address.kind) << address.id;
        EXPECT_EQ(result.invoice.field(InvoiceField::seller_endpoint), text) << address.id;
        // An address and its scheme that found their field must not also be listed as having no
        // place.
        EXPECT_TRUE(result.notes.isEmpty()) << result.notes.join(QLatin1Char('\n')).toStdString();
    }
}

}  // namespace
}  // namespace tarvello
