// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds of document, payment instructions, service periods and typed prices
// in the data map, and the findings where something is missing.
#include "invoice_builder.h"
#include "preflight_findings.h"
#include "tarvello/zugferd_export/preflight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvello::zugferd_export {
namespace {

using testing::finding_of;
using testing::listed;
using testing::priced_position;
using testing::valid_invoice;
using testing::with;

// Appends each pair to the end of the field list and leaves entries that are already there alone,
// so adding a key twice yields two entries. The invoice is taken by value, which keeps the
// caller's own copy unchanged.
InvoiceFields adding(InvoiceFields invoice,
                     std::initializer_list<std::pair<const char *, const char *>> fields) {
    for (const auto &[key, value] : fields) {
        invoice.fields.emplace_back(QString::fromUtf8(key), QString::fromUtf8(value));
    }
    return invoice;
}

// Fills in the number and date of the preceding invoice for whatever kind is asked for, a
// commercial invoice included. A test that finds no BG-3 in the result has therefore seen the kind
// decide it, not a lack of data. Empty strings stand for fields left blank.
InvoiceFields of_kind(int type, const char *number = "RE-2024-001",
                      const char *date = "15.03.2024") {
    InvoiceFields invoice = adding(
        valid_invoice(), {{"preceding_invoice_number", number}, {"preceding_invoice_date", date}});
    invoice.invoice_type_index = type;
    return invoice;
}

// Replaces the rows with a single position and sets the three totals beside it. Nothing is
// calculated here: the caller has to pass figures that agree, such as 2 x -50,00 = -100,00 net,
// -19,00 VAT and -119,00 gross, or ones that break a rule on purpose. Amounts are text with a
// decimal comma.
InvoiceFields with_row(InvoiceFields invoice, const char *quantity, const char *price,
                       const char *total, const char *net, const char *vat, const char *gross) {
    invoice = with(std::move(invoice), {{"net", net}, {"vat", vat}, {"gross", gross}});
    invoice.rows = {priced_position(QString::fromUtf8(quantity), QStringLiteral("Stück"),
                                    QStringLiteral("Ware"), QString::fromUtf8(price),
                                    QString::fromUtf8(total))};
    return invoice;
}

TEST(PreflightDocument, TheKindGivesTheTypeCodeAndACreditNoteNamesItsInvoice) {
    const std::pair<int, const char *> kinds[] = {
        {INVOICE_COMMERCIAL, "380"}, {INVOICE_CREDIT_NOTE, "381"}, {INVOICE_CORRECTION, "384"}};
    for (const auto &[type, code] : kinds) {
        const facturx::DataMap map = validate_zugferd_data(of_kind(type));
        EXPECT_EQ(map.text(QStringLiteral("BT-3")).toStdString(), code);
        // The preceding invoice is filled in for the commercial invoice too, yet its map must not
        // have the group.
        EXPECT_EQ(map.contains(QStringLiteral("BG-3")), type != INVOICE_COMMERCIAL) << code;
        if (type != INVOICE_COMMERCIAL) {
            const facturx::DataMap &preceding = map.map(QStringLiteral("BG-3"));
            EXPECT_EQ(preceding.text(QStringLiteral("BT-25")), QStringLiteral("RE-2024-001"));
            EXPECT_EQ(preceding.date(QStringLiteral("BT-26")), QDate(2024, 3, 15));
        }
    }
    // A kind the box does not have counts as an invoice.
    InvoiceFields unknown = valid_invoice();
    // Index 7 is none of the three kinds above; it must fall back to 380 and not lead to a
    // finding.
    unknown.invoice_type_index = 7;
    EXPECT_EQ(validate_zugferd_data(unknown).text(QStringLiteral("BT-3")), QStringLiteral("380"));
}

TEST(PreflightDocument, SaysWhatIsMissingOrWrongInGerman) {
    // Ends in 01 where the valid IBAN used further down ends in 00, so the length is right and the
    // check digits fail. The BIC is well formed, which leaves the IBAN as the sole finding, quoted
    // with the spaces as typed.
    const InvoiceFields with_account =
        adding(valid_invoice(),
               {{"seller_iban", "DE89 3704 0044 0532 0130 01"}, {"seller_bic", "COBADEFF"}});
    // Each invoice is paired with its complete finding text, so an extra, absent or reordered
    // message fails the case. A number of one blank counts as missing, while 31.02.2024 is present
    // but no real date and gets the other message. A rejected position adds nothing to the sum:
    // with a net of -100,00 the 0,00 then causes a mismatch as well, whereas the row with quantity
    // 0 has a net of 0,00 and causes none. The reversed period stands bare, without listed().
    const std::pair<InvoiceFields, std::string> cases[] = {
        {of_kind(INVOICE_CREDIT_NOTE, "", ""),
         listed({"Gutschrift: Nummer und Datum der Bezugsrechnung fehlen. Bitte die Rechnung "
                 "angeben, auf die sie sich bezieht."})},
        {of_kind(INVOICE_CORRECTION, "RE-1", ""),
         listed({"Rechnungskorrektur: Das Datum der Bezugsrechnung fehlt."})},
        {of_kind(INVOICE_CORRECTION, " ", "01.02.2024"),
         listed({"Rechnungskorrektur: Die Nummer der Bezugsrechnung fehlt."})},
        {of_kind(INVOICE_CREDIT_NOTE, "RE-1", "31.02.2024"),
         listed({"Datum der Bezugsrechnung: Bitte ein gültiges Datum (TT.MM.JJJJ) eintragen."})},
        {with_row(of_kind(INVOICE_CREDIT_NOTE), "1", "-100,00", "-100,00", "-100,00", "-19,00",
                  "-119,00"),
         listed({"Position 1: In einer Gutschrift werden die Beträge positiv eingetragen; die "
                 "Rechnungsart „Gutschrift“ kennzeichnet sie als Erstattung.",
                 "Es wurde keine gültige Rechnungsposition gefunden.",
                 "Positionssumme (0,00 €) stimmt nicht mit dem Nettobetrag (-100,00 €) "
                 "überein."})},
        {with_row(of_kind(INVOICE_CORRECTION), "0", "100,00", "0,00", "0,00", "0,00", "0,00"),
         listed({"Position 1: Menge darf nicht 0 sein.",
                 "Es wurde keine gültige Rechnungsposition gefunden."})},
        {with_row(of_kind(INVOICE_CORRECTION), "-1", "-100,00", "100,00", "100,00", "19,00",
                  "119,00"),
         listed({"Position 1: Menge und Gesamtbetrag müssen dasselbe Vorzeichen haben.",
                 "Es wurde keine gültige Rechnungsposition gefunden.",
                 "Positionssumme (0,00 €) stimmt nicht mit dem Nettobetrag (100,00 €) "
                 "überein."})},
        {with_account,
         listed({"Rechnungssteller: Die IBAN „DE89 3704 0044 0532 0130 01“ ist ungültig (Länge "
                 "oder Prüfziffer stimmt nicht). Bitte im Reiter „Firma“ korrigieren und "
                 "speichern."})},
        {adding(valid_invoice(),
                {{"seller_iban", "DE89370400440532013000"}, {"seller_bic", "COBA"}}),
         listed({"Rechnungssteller: Die BIC „COBA“ ist ungültig (8 oder 11 Buchstaben und "
                 "Ziffern, z. B. COBADEFFXXX). Bitte im Reiter „Firma“ korrigieren und "
                 "speichern."})},
        {with(valid_invoice(), {{"payment_terms", "2 % Skonto bis zum 20.03.2024"}}),
         listed({"Zahlungsbedingungen: Das Skonto „2 % Skonto“ lässt sich nicht eindeutig in "
                 "die E-Rechnung übernehmen. Bitte Satz und Frist in Tagen angeben, z. B. „2 % "
                 "Skonto bei Zahlung innerhalb von 10 Tagen“."})},
        {with(valid_invoice(), {{"service_date", "31.03.2024 - 01.03.2024"}}),
         "Leistungszeitraum: Das Ende (01.03.2024) liegt vor dem Beginn (31.03.2024)."},
    };
    for (const auto &[invoice, message] : cases) {
        EXPECT_EQ(finding_of(invoice), message);
    }
}

// A negative unit price is turned round together with the quantity: 2 x -50,00 comes out as -2 x
// 50.00. The product, and with it the line total of -100.00 and the amount due of -119.00, keeps
// its sign.
TEST(PreflightDocument, ACorrectionCarriesTheSignInTheQuantityAndKeepsThePricePositive) {
    InvoiceFields invoice = with_row(of_kind(INVOICE_CORRECTION), "2", "-50,00", "-100,00",
                                     "-100,00", "-19,00", "-119,00");
    const facturx::DataMap map = validate_zugferd_data(invoice);
    const facturx::DataMap &line = map.list(QStringLiteral("BG-25")).at(0);
    EXPECT_EQ(line.text(QStringLiteral("BT-129")), QStringLiteral("-2"));
    EXPECT_EQ(line.text(QStringLiteral("BT-146")), QStringLiteral("50.00"));
    EXPECT_EQ(line.text(QStringLiteral("BT-131")), QStringLiteral("-100.00"));
    EXPECT_EQ(map.text(QStringLiteral("BT-115")), QStringLiteral("-119.00"));
    // Nothing is paid to the seller's account, so no payment instructions.
    invoice = adding(std::move(invoice), {{"seller_iban", "DE89370400440532013000"}});
    EXPECT_FALSE(validate_zugferd_data(invoice).contains(QStringLiteral("BG-16")));
}

// The IBAN is typed in lower case with blanks inside and around it and must come out compact and
// in capitals. The empty BIC is no error; it just adds no entry to the group.
TEST(PreflightDocument, TheSellersAccountBecomesTheCreditTransferOfAnInvoice) {
    const InvoiceFields invoice = adding(
        valid_invoice(), {{"seller_iban", " de89 3704 0044 0532 0130 00 "}, {"seller_bic", ""}});
    // Held by value because the map it is taken from is a temporary that ends with this statement.
    const facturx::DataMap means = validate_zugferd_data(invoice).map(QStringLiteral("BG-16"));
    // The keys are compared as a list, so their order counts as well as their presence.
    EXPECT_EQ(means.keys(), (QStringList{"BT-81", "BT-84", "BT-85"}));
    EXPECT_EQ(means.text(QStringLiteral("BT-81")), QStringLiteral("58"));
    EXPECT_EQ(means.text(QStringLiteral("BT-84")), QStringLiteral("DE89370400440532013000"));
    EXPECT_EQ(means.text(QStringLiteral("BT-85")), QStringLiteral("Muster GmbH"));
    InvoiceFields credit = of_kind(INVOICE_CREDIT_NOTE);
    // This overwrites the whole list, including the preceding invoice that of_kind() put there. It
    // has to be added again in the next statement, or the credit note would be reported for its
    // missing reference. What remains to be seen is that a valid seller account yields no payment
    // group on a credit note.
    credit.fields = invoice.fields;
    credit = adding(std::move(credit), {{"preceding_invoice_number", "RE-1"},
                                        {"preceding_invoice_date", "01.03.2024"}});
    EXPECT_FALSE(validate_zugferd_data(credit).contains(QStringLiteral("BG-16")));
    // Without an account the group is left out and the invoice still passes.
    EXPECT_FALSE(validate_zugferd_data(valid_invoice()).contains(QStringLiteral("BG-16")));
}

// The terms stay as typed and one line per discount is appended, with the rate at two decimals and
// a point: "2,5 %" within 14 days gives TAGE=14 and PROZENT=2.50. Rate and days may come in either
// order, and each rate goes with the days of its own clause. "30 Tage netto" has no rate and gives
// no line. Terms without a discount get no line break at the end; a line already in the #SKONTO#
// form is not written twice but does get one.
TEST(PreflightDocument, CashDiscountsBecomeTheLinesTheGermanCiusReads) {
    const std::pair<const char *, const char *> cases[] = {
        {"2 % Skonto bei Zahlung innerhalb von 10 Tagen",
         "2 % Skonto bei Zahlung innerhalb von 10 Tagen\n#SKONTO#TAGE=10#PROZENT=2.00#\n"},
        {"Innerhalb von 7 Tagen 3% Skonto, innerhalb von 14 Tagen 2,5 % Skonto, 30 Tage netto",
         "Innerhalb von 7 Tagen 3% Skonto, innerhalb von 14 Tagen 2,5 % Skonto, 30 Tage netto\n"
         "#SKONTO#TAGE=7#PROZENT=3.00#\n#SKONTO#TAGE=14#PROZENT=2.50#\n"},
        {"Skonto 2 % bei Zahlung binnen 8 Tagen",
         "Skonto 2 % bei Zahlung binnen 8 Tagen\n#SKONTO#TAGE=8#PROZENT=2.00#\n"},
        {"Zahlbar innerhalb von 14 Tagen ohne Abzug", "Zahlbar innerhalb von 14 Tagen ohne Abzug"},
        {"Zahlbar sofort\n#SKONTO#TAGE=5#PROZENT=1.00#",
         "Zahlbar sofort\n#SKONTO#TAGE=5#PROZENT=1.00#\n"},
    };
    for (const auto &[terms, written] : cases) {
        const facturx::DataMap map =
            validate_zugferd_data(with(valid_invoice(), {{"payment_terms", terms}}));
        EXPECT_EQ(map.text(QStringLiteral("BT-20")).toStdString(), written) << terms;
    }
}

// Hyphen, en dash and "bis" all separate the two dates, with or without blanks. A start without a
// year takes it from the end, so "01.03. - 31.03.2024" begins on 1 March 2024. A range from a day
// to that same day still counts as a period.
TEST(PreflightDocument, AServicePeriodBecomesTheInvoicingPeriodInsteadOfADeliveryDate) {
    const std::pair<const char *, std::pair<QDate, QDate>> cases[] = {
        {"01.03.2024 - 31.03.2024", {QDate(2024, 3, 1), QDate(2024, 3, 31)}},
        {"1.3.2024–31.3.2024", {QDate(2024, 3, 1), QDate(2024, 3, 31)}},
        {"01.03.2024 bis 31.03.2024", {QDate(2024, 3, 1), QDate(2024, 3, 31)}},
        {"01.03. - 31.03.2024", {QDate(2024, 3, 1), QDate(2024, 3, 31)}},
        {"2024-03-01 - 2024-03-31", {QDate(2024, 3, 1), QDate(2024, 3, 31)}},
        {"15.03.2024 - 15.03.2024", {QDate(2024, 3, 15), QDate(2024, 3, 15)}},
    };
    for (const auto &[text, dates] : cases) {
        const facturx::DataMap map =
            validate_zugferd_data(with(valid_invoice(), {{"service_date", text}}));
        // The delivery date and the period exclude each other: a range must leave BT-72 out, and
        // the single date after the loop must leave BG-14 out.
        EXPECT_FALSE(map.contains(QStringLiteral("BT-72"))) << text;
        const facturx::DataMap &period = map.map(QStringLiteral("BG-14"));
        EXPECT_EQ(period.date(QStringLiteral("BT-73")), dates.first) << text;
        EXPECT_EQ(period.date(QStringLiteral("BT-74")), dates.second) << text;
    }
    const facturx::DataMap single =
        validate_zugferd_data(with(valid_invoice(), {{"service_date", "2024-03-14"}}));
    EXPECT_EQ(single.date(QStringLiteral("BT-72")), QDate(2024, 3, 14));
    EXPECT_FALSE(single.contains(QStringLiteral("BG-14")));
}

}  // namespace
}  // namespace tarvello::zugferd_export
