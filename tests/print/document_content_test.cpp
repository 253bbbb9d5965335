// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/print/document_content.h"
#include "invoice_builder.h"

#include <gtest/gtest.h>

namespace tarvello {
namespace {

using testing::valid_invoice;
using testing::with;

// Checks what is printed around an invoice: the seller's details, the title, the reference to an
// earlier invoice and the payment lines. seller_profile merges the invoice's seller with this
// stored profile, and sender_line and footer_blocks turn the result into text. The second test
// needs no stored profile; it sets up a seller with a bank account and varies the kind of invoice,
// the sign of the total and the customer's account.
CompanyProfile stored_profile() {
    CompanyProfile profile;
    profile.company_name = "Muster GmbH";
    profile.street = "Musterweg 4";
    profile.postal_code = "12345";
    profile.city = "Musterstadt";
    profile.country = "Deutschland";
    profile.email = "info@muster.de";
    profile.iban = "DE02120300000000202051";
    return profile;
}

TEST(DocumentContent, TheSellerIsTheInvoicesWithTheStoredContact) {
    // The stored address stays in its parts; another one is split at its commas.
    const CompanyProfile same = seller_profile(valid_invoice(), stored_profile());
    EXPECT_EQ(sender_line(same), "Muster GmbH · Musterweg 4 · 12345 Musterstadt · Deutschland");
    // The stored profile has no VAT number, so this one comes from the invoice.
    EXPECT_EQ(same.vat_id, "DE123456789");
    EXPECT_EQ(same.email, "info@muster.de");
    // The invoice has no account of its own, so the page names none.
    EXPECT_EQ(same.iban, "");

    InvoiceFields moved = with(valid_invoice(), {{"seller_name", "Alte Firma KG"},
                                                 {"seller_address", "Altweg 1, 54321 Altstadt"},
                                                 {"seller_vat_id", "DE111111111"}});
    moved.fields.emplace_back("seller_iban", "DE89370400440532013000");
    const CompanyProfile old = seller_profile(moved, stored_profile());
    // The country is gone: once the address differs from the stored one, none of the stored parts
    // is mixed in.
    EXPECT_EQ(sender_line(old), "Alte Firma KG · Altweg 1 · 54321 Altstadt");
    EXPECT_EQ(footer_blocks(old)[0], (QStringList{"Alte Firma KG", "Altweg 1", "54321 Altstadt"}));
    // The account named on the invoice is used, not the one in the stored profile.
    EXPECT_EQ(old.iban, "DE89370400440532013000");
}

TEST(DocumentContent, TitlePrecedingInvoiceAndPaymentLinesFollowTheKind) {
    const QString terms = QStringLiteral(
        "Zahlungsbedingungen: 2 % Skonto bei Zahlung innerhalb "
        "von 10 Tagen");
    const QString seller_account = QStringLiteral(
        "Bankverbindung: Musterbank · IBAN DE02 1203 0000 0000 2020 51 · BIC "
        "BYLADEM1001");
    const QString credited = QStringLiteral("Der Betrag von 119,00 € wird Ihnen gutgeschrieben.");
    const QString refunded = QStringLiteral(
        "Der Betrag von 119,00 € wird auf Ihr Konto IBAN DE89 3704 0044 0532 0130 00 erstattet.");
    struct Case {
        int type;
        // Text rather than a floating-point number, so that the total is parsed exactly.
        const char *gross;
        const char *buyer_iban;  // "IBAN für die Erstattung"
        const char *title;
        const char *reference;
        QStringList payment;
    };
    // Kind and sign together decide which way the money goes. A credit note of 119.00 and a
    // correction of -119.00 both pay the customer, and the line names the amount without its sign.
    // A correction of 119.00 asks for payment to the seller's account like an invoice. A negative
    // credit note and a total of zero leave only the terms.
    const Case cases[] = {
        {INVOICE_COMMERCIAL, "119.00", "", "Rechnung", "", {terms, seller_account}},
        // The customer's refund account, picked along, asks nothing of an invoice.
        {INVOICE_COMMERCIAL,
         "119.00",
         "DE89370400440532013000",
         "Rechnung",
         "",
         {terms, seller_account}},
        {INVOICE_CREDIT_NOTE, "119.00", "", "Gutschrift", "RE-1 vom 01.03.2024", {terms, credited}},
        {INVOICE_CREDIT_NOTE,
         "119.00",
         "DE89 3704 0044 0532 0130 00",
         "Gutschrift",
         "RE-1 vom 01.03.2024",
         {terms, refunded}},
        {INVOICE_CREDIT_NOTE, "-119.00", "", "Gutschrift", "RE-1 vom 01.03.2024", {terms}},
        {INVOICE_CORRECTION,
         "-119.00",
         "",
         "Rechnungskorrektur",
         "RE-1 vom 01.03.2024",
         {terms, credited}},
        {INVOICE_CORRECTION,
         "-119.00",
         "DE89370400440532013000",
         "Rechnungskorrektur",
         "RE-1 vom 01.03.2024",
         {terms, refunded}},
        {INVOICE_CORRECTION,
         "119.00",
         "DE89370400440532013000",
         "Rechnungskorrektur",
         "RE-1 vom 01.03.2024",
         {terms, seller_account}},
        {INVOICE_COMMERCIAL, "0.00", "", "Rechnung", "", {terms}},
    };
    CompanyProfile seller;
    seller.iban = "DE02120300000000202051";
    seller.bic = "BYLADEM1001";
    seller.bank = "Musterbank";
    for (const Case &c : cases) {
        // Built anew for each case, because the fields appended below would otherwise pile up.
        InvoiceFields invoice = with(
            valid_invoice(), {{"payment_terms", "2 % Skonto bei Zahlung innerhalb von 10 Tagen"}});
        invoice.invoice_type_index = c.type;
        // Every case carries the earlier invoice, so the empty reference of a plain invoice is due
        // to its kind and not to missing data.
        invoice.fields.emplace_back("preceding_invoice_number", "RE-1");
        invoice.fields.emplace_back("preceding_invoice_date", "01.03.2024");
        invoice.fields.emplace_back("buyer_iban", QString::fromLatin1(c.buyer_iban));
        PaintedTotals totals;
        // The result is dereferenced unchecked, so each gross in the table has to be a plain
        // decimal with a point.
        totals.gross = *Decimal::from_plain(c.gross);
        // Titles repeat in the table, so the trace adds the total and the account to tell the
        // cases apart.
        SCOPED_TRACE(std::string(c.title) + " " + c.gross + " " + c.buyer_iban);
        EXPECT_EQ(document_title(invoice), c.title);
        EXPECT_EQ(preceding_invoice_text(invoice), c.reference);
        EXPECT_EQ(payment_lines(invoice, seller, totals), c.payment);
    }
}

}  // namespace
}  // namespace tarvello
