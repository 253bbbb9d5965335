// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "einvoice_fixtures.h"

#include "tarvello/parser/einvoice_rules.h"
#include "tarvello/parser/einvoice_xml.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace tarvello::parser {
namespace {

// Checks which business rules einvoice_findings reports for an invoice, in what order and in what
// German wording. XML from the fixtures or from the sample folder goes through parsed into an
// EInvoice, whose terms, lines, allowances, charges and vat entries are keyed by BT number. The
// tests expect no finding for the unchanged invoice, then alter or remove single values and
// compare the resulting list. One altered value often breaks several rules, because totals, the
// VAT breakdown and category checks read the same terms. Findings that read_einvoice stores in the
// invoice itself are not examined here.
EInvoice parsed(const QByteArray &xml) { return read_einvoice(xml, QStringLiteral("r.xml"), {}); }

// Keeps the order and any repeats of the findings, so comparing with a list of ids also checks the
// sequence in which the rules report.
QStringList rules(const QList<RuleFinding> &findings) {
    QStringList ids;
    for (const RuleFinding &finding : findings) {
        ids.append(finding.rule);
    }
    return ids;
}

TEST(EInvoiceRules, ValidInvoicesGiveNoFinding) {
    for (const testing::EInvoiceCase &sample : testing::einvoice_cases()) {
        SCOPED_TRACE(sample.label);
        EXPECT_EQ(rules(einvoice_findings(parsed(sample.xml))), QStringList());
    }
}

TEST(EInvoiceRules, TheOfficialSamplesGiveNoFinding) {
    const QDir samples(QStringLiteral(QUITTORA_EINVOICE_SAMPLES));
    const QStringList names = samples.entryList({QStringLiteral("*.xml")}, QDir::Files);
    // A wrong or empty folder yields an empty list, and the loop below would then pass without
    // having checked a single sample.
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(samples.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(rules(einvoice_findings(parsed(file.readAll()))), QStringList());
    }
}

// Rules compare against the totals the invoice states, not against recomputed ones, so a fault
// does not run through the whole chain. Lowering the first position breaks BR-CO-10 and BR-S-08,
// yet BR-CO-13 stays quiet because it still starts from the stated 851.00 of BT-106.
TEST(EInvoiceRules, EachBrokenRuleIsNamedInGerman) {
    struct Case {
        const char *label;
        std::function<void(EInvoice &)> change;
        // The complete expected list, so an extra finding fails the case too. Clearing the
        // breakdown, for example, must give BR-CO-18 alone, although BT-110 still states a tax of
        // 152.12.
        QList<RuleFinding> findings;
    };
    // Rule ids are plain ASCII, but the texts hold umlauts and need the UTF-8 conversion to equal
    // the messages.
    const auto finding = [](const char *rule, const char *text) {
        return RuleFinding{QString::fromLatin1(rule), QString::fromUtf8(text)};
    };
    // The expected figures follow from the credit note's amounts. At 19 % there are 800.00 less an
    // allowance of 20.00, so 780.00 with 148.20 tax; at 7 % there are 51.00 plus a charge of 5.00,
    // so 56.00 with 3.92 tax. Together: positions 851.00, net 851.00 - 20.00 + 5.00 = 836.00, tax
    // 152.12, gross 988.12. Raising the tax at 19 % to 150.20 therefore makes the right total
    // 150.20 + 3.92 = 154.12. Changing an amount in the fixture means recalculating these texts.
    const Case cases[] = {
        {"no number",
         [](EInvoice &i) { i.terms.remove(1); },
         {finding("BR-02", "BR-02: Die Rechnungsnummer (BT-1) fehlt.")}},
        {"no buyer address",
         [](EInvoice &i) { i.buyer_address.clear(); },
         {finding("BR-10", "BR-10: Die Anschrift des Käufers (BG-8) fehlt."),
          finding("BR-11", "BR-11: Das Land des Käufers (BT-55) fehlt.")}},
        {"no positions",
         [](EInvoice &i) { i.lines.clear(); },
         {finding("BR-16", "BR-16: Die Rechnung enthält keine Position (BG-25).")}},
        {"line sum",
         [](EInvoice &i) { i.lines[0][131] = QStringLiteral("790.00"); },
         {finding("BR-CO-10",
                  "BR-CO-10: Die Summe der Positionsbeträge (BT-106) ist 851,00, richtig wäre "
                  "841,00."),
          finding("BR-S-08",
                  "BR-S-08: Der Nettobetrag der Kategorie S zu 19 % (BT-116) ist 780,00, "
                  "richtig wäre 770,00.")}},
        {"allowances",
         [](EInvoice &i) { i.allowances[0][92] = QStringLiteral("25.00"); },
         {finding("BR-CO-11",
                  "BR-CO-11: Die Summe der Nachlässe (BT-107) ist 20,00, richtig wäre 25,00."),
          finding("BR-S-08",
                  "BR-S-08: Der Nettobetrag der Kategorie S zu 19 % (BT-116) ist 780,00, "
                  "richtig wäre 775,00.")}},
        {"net total",
         [](EInvoice &i) { i.terms[109] = QStringLiteral("830.00"); },
         {finding("BR-CO-13",
                  "BR-CO-13: Der Gesamtbetrag ohne Umsatzsteuer (BT-109) ist 830,00, richtig "
                  "wäre 836,00."),
          finding("BR-CO-15",
                  "BR-CO-15: Der Gesamtbetrag mit Umsatzsteuer (BT-112) ist 988,12, richtig "
                  "wäre 982,12.")}},
        {"tax of a rate",
         [](EInvoice &i) { i.vat[0][117] = QStringLiteral("150.20"); },
         {finding("BR-CO-14",
                  "BR-CO-14: Die Umsatzsteuer (BT-110) ist 152,12, richtig wäre 154,12."),
          finding("BR-CO-17",
                  "BR-CO-17: Die Umsatzsteuer zu 19 % (BT-117) ist 150,20, richtig wäre "
                  "148,20.")}},
        {"amount due",
         [](EInvoice &i) { i.terms[113] = QStringLiteral("100.00"); },
         {finding("BR-CO-16",
                  "BR-CO-16: Der Zahlbetrag (BT-115) ist 988,12, richtig wäre 888,12.")}},
        {"no breakdown",
         [](EInvoice &i) { i.vat.clear(); },
         {finding("BR-CO-18",
                  "BR-CO-18: Die Rechnung enthält keine Aufschlüsselung der Umsatzsteuer "
                  "(BG-23).")}},
    };
    const EInvoice valid = parsed(testing::cii_credit_note().xml);
    for (const Case &sample : cases) {
        SCOPED_TRACE(sample.label);
        // Works on a copy, so that one case's change cannot leak into the next.
        EInvoice invoice = valid;
        sample.change(invoice);
        EXPECT_EQ(einvoice_findings(invoice), sample.findings);
    }
}

// Findings on totals come before those on categories, and the categories follow the order of the
// breakdown, here E before AE.
TEST(EInvoiceRules, ExemptAndReverseChargeBreakdownsCarryNoTaxAndAReason) {
    EInvoice invoice = parsed(testing::cii_exempt_and_reverse_charge().xml);
    invoice.vat[0].remove(120);
    // A tax amount in a reverse charge entry breaks three rules at once: the tax total (BR-CO-14),
    // the product of base and rate (BR-CO-17) and the category's demand for zero tax (BR-AE-09).
    // The altered base on the next line adds BR-AE-08.
    invoice.vat[1][117] = QStringLiteral("228.00");
    invoice.vat[1][116] = QStringLiteral("1100.00");
    EXPECT_EQ(rules(einvoice_findings(invoice)),
              (QStringList{"BR-CO-14", "BR-CO-17", "BR-E-10", "BR-AE-08", "BR-AE-09"}));
    EInvoice abroad = parsed(testing::ubl_credit_note().xml);
    // Takes away both BT-120 and BT-121, the reason for the exemption as text and as code; the two
    // gaps together give a single finding.
    abroad.vat[0].remove(120);
    abroad.vat[0].remove(121);
    EXPECT_EQ(rules(einvoice_findings(abroad)), QStringList{"BR-IC-10"});
}

TEST(EInvoiceRules, EachCategoryWantsItsRateAndItsPartiesIdentifiers) {
    struct Case {
        const char *label;
        // A plain function pointer is enough because the three lambdas below capture nothing.
        // Calling it parses the fixture afresh, so each case starts from an unchanged invoice.
        EInvoice (*base)();
        std::function<void(EInvoice &)> change;
        QStringList findings;
    };
    const auto exempt = [] { return parsed(testing::cii_exempt_and_reverse_charge().xml); };
    const auto abroad = [] { return parsed(testing::ubl_credit_note().xml); };
    const auto credit = [] { return parsed(testing::cii_credit_note().xml); };
    const QString seller_ids = QStringLiteral(
        "die Umsatzsteuer-ID oder Steuernummer des Verkäufers (BT-31, BT-32 oder "
        "BT-63)");
    const QString buyer_ids =
        QStringLiteral("die Umsatzsteuer-ID oder Registernummer des Käufers (BT-48 oder BT-47)");
    // Positions are summed per category and rate. Giving the exempt position a rate of 7 % takes
    // its 500.00 out of the group E at 0 %, whose right base becomes 0,00, and also breaks the
    // rule that E has rate 0. Messages count from one, so lines[0] is "Position 1".
    const Case cases[] = {
        {"exempt line with a rate",
         exempt,
         [](EInvoice &i) { i.lines[0][152] = "7"; },
         {"BR-E-08: Der Nettobetrag der Kategorie E (BT-116) ist 500,00, richtig wäre 0,00.",
          "BR-E-05: Position 1 der Kategorie E hat den Steuersatz 7 % (BT-152); er muss 0 "
          "sein."}},
        {"reverse charge without the buyer's id",
         exempt,
         [](EInvoice &i) { i.terms.remove(48); },
         {"BR-AE-02: Die Rechnung hat Positionen der Kategorie AE; dafür fehlt " + buyer_ids +
          "."}},
        {"no id of either party",
         exempt,
         [](EInvoice &i) {
             i.terms.remove(31);
             // With both identifiers gone the message for AE lists two gaps and its verb turns
             // plural, "fehlen" instead of "fehlt". Category E needs only the seller's side and
             // keeps the singular.
             i.terms.remove(48);
         },
         {"BR-CO-26: Die Rechnung nennt keine Kennung des Verkäufers (BT-29, BT-30 oder BT-31).",
          "BR-E-02: Die Rechnung hat Positionen der Kategorie E; dafür fehlt " + seller_ids + ".",
          "BR-AE-02: Die Rechnung hat Positionen der Kategorie AE; dafür fehlen " + seller_ids +
              " und " + buyer_ids + "."}},
        {"the tax representative's id serves the categories, not as the seller's own",
         exempt,
         [](EInvoice &i) {
             i.terms.remove(31);
             // BT-63 satisfies the category rules in place of BT-31, but BR-CO-26 accepts only the
             // seller's own identifiers and still reports.
             i.terms[63] = "DE111111111";
         },
         {"BR-CO-26: Die Rechnung nennt keine Kennung des Verkäufers (BT-29, BT-30 oder "
          "BT-31)."}},
        {"outside the scope with ids and a rate",
         exempt,
         [](EInvoice &i) {
             i.lines[0][151] = "O";
             // The breakdown moves to O along with the position, and its rate goes, so the net
             // amounts still match and BR-O-08 stays silent. What remains wrong are the
             // identifiers in the invoice and the position's rate: even 0 % counts as a rate in
             // this category.
             i.vat[0][118] = "O";
             i.vat[0].remove(119);
         },
         {"BR-O-02: Die Rechnung hat Positionen der Kategorie O; dann steht keine "
          "Umsatzsteuer-ID in der Rechnung (BT-31, BT-63 oder BT-48).",
          "BR-O-05: Position 1 der Kategorie O hat den Steuersatz 0 % (BT-152); in dieser "
          "Kategorie steht kein Steuersatz."}},
        {"intra-community without the buyer's id",
         abroad,
         [](EInvoice &i) { i.terms.remove(48); },
         {"BR-IC-02: Die Rechnung hat Positionen der Kategorie K; dafür fehlt die "
          "Umsatzsteuer-ID des Käufers (BT-48)."}},
        {"intra-community without delivery date and country",
         abroad,
         [](EInvoice &i) {
             // The date and the country belong to separate rules, so removing both must give two
             // findings.
             i.terms.remove(72);
             i.deliver_to_address.remove(80);
         },
         {"BR-IC-11: Eine innergemeinschaftliche Lieferung (Kategorie K) verlangt das "
          "Lieferdatum (BT-72) oder den Leistungszeitraum (BG-14).",
          "BR-IC-12: Eine innergemeinschaftliche Lieferung (Kategorie K) verlangt das Land der "
          "Lieferanschrift (BT-80)."}},
        {"standard rate of zero on a charge",
         credit,
         [](EInvoice &i) {
             // The charge of 5.00 leaves the group at 7 %, whose right base falls from 56.00 to
             // 51.00. The charge itself is reported as well, since category S demands a rate above
             // zero.
             i.charges[0][103] = "0";
             i.charges[0][102] = "S";
         },
         {"BR-S-08: Der Nettobetrag der Kategorie S zu 7 % (BT-116) ist 56,00, richtig wäre "
          "51,00.",
          "BR-S-07: Zuschlag 1 der Kategorie S hat den Steuersatz 0 % (BT-103); er muss größer "
          "als 0 sein."}},
        {"tax point date and its code",
         credit,
         [](EInvoice &i) {
             // Either term alone is allowed; the finding arises only from having both.
             i.terms[7] = "2024-04-02";
             i.terms[8] = "3";
         },
         {"BR-CO-03: Das Datum der Steuerfälligkeit (BT-7) und sein Code (BT-8) schließen "
          "einander aus."}},
        {"electronic addresses with and without their scheme",
         credit,
         [](EInvoice &i) {
             i.terms[34] = "rechnung@lieferant.de";
             // The seller's address loses its scheme while the buyer's address gets one, so BR-62
             // must name BT-34 and leave BT-49 alone.
             i.terms.remove(sub_term(34, 1));
             i.terms[49] = "04011000-1234512345-06";
             i.terms[sub_term(49, 1)] = "0204";
         },
         {"BR-62: Die elektronische Adresse des Verkäufers (BT-34) nennt nicht ihr Schema "
          "(BT-34-1)."}},
        {"a position without category",
         credit,
         [](EInvoice &i) { i.lines[1].remove(151); },
         {"BR-CO-04: Position 2 nennt keine Umsatzsteuerkategorie (BT-151).",
          "BR-S-08: Der Nettobetrag der Kategorie S zu 7 % (BT-116) ist 56,00, richtig wäre "
          "5,00."}},
        {"no identifier of the seller",
         exempt,
         [](EInvoice &i) { i.terms.remove(31); },
         {"BR-CO-26: Die Rechnung nennt keine Kennung des Verkäufers (BT-29, BT-30 oder BT-31).",
          "BR-E-02: Die Rechnung hat Positionen der Kategorie E; dafür fehlt " + seller_ids + ".",
          "BR-AE-02: Die Rechnung hat Positionen der Kategorie AE; dafür fehlt " + seller_ids +
              "."}},
        {"VAT identifiers without their country",
         credit,
         [](EInvoice &i) {
             i.terms[31] = "123456789";
             // Lower-case letters do not count as a country code, so "de987" is refused just like
             // a number without any letters.
             i.terms[48] = "de987";
         },
         {"BR-CO-09: Die Umsatzsteuer-ID des Verkäufers (BT-31) „123456789“ beginnt nicht mit "
          "dem Ländercode.",
          "BR-CO-09: Die Umsatzsteuer-ID des Käufers (BT-48) „de987“ beginnt nicht mit dem "
          "Ländercode."}},
        {"an amount due without due date or terms",
         credit,
         [](EInvoice &i) {
             // Either of these two terms would satisfy BR-CO-25, so both have to go.
             i.terms.remove(9);
             i.terms.remove(20);
         },
         {"BR-CO-25: Für den Zahlbetrag (BT-115) fehlt das Fälligkeitsdatum (BT-9) oder die "
          "Zahlungsbedingungen (BT-20)."}},
    };
    for (const Case &sample : cases) {
        SCOPED_TRACE(sample.label);
        EInvoice invoice = sample.base();
        // Proves that the findings below come from the change and not from the fixture.
        ASSERT_EQ(einvoice_findings(invoice), QList<RuleFinding>());
        sample.change(invoice);
        QStringList messages;
        for (const RuleFinding &finding : einvoice_findings(invoice)) {
            // The message repeats the rule id as its prefix, so comparing the messages alone also
            // pins down the rules.
            EXPECT_TRUE(finding.message.startsWith(finding.rule + QStringLiteral(": ")));
            messages.append(finding.message);
        }
        EXPECT_EQ(messages, sample.findings);
    }
}

TEST(EInvoiceRules, ProfilesWithoutPositionsAreHeldToTheirOwnRules) {
    for (const testing::EInvoiceCase &sample : {testing::cii_minimum(), testing::cii_basic_wl()}) {
        SCOPED_TRACE(sample.label);
        EInvoice invoice = parsed(sample.xml);
        EXPECT_EQ(rules(einvoice_findings(invoice)), QStringList());
        // BT-112 is the result of one sum and the start of the next: it no longer equals net plus
        // tax (BR-CO-15), nor does the amount due follow from it (BR-CO-16).
        invoice.terms[112] = QStringLiteral("1.00");
        EXPECT_EQ(rules(einvoice_findings(invoice)), (QStringList{"BR-CO-15", "BR-CO-16"}));
    }
}

}  // namespace
}  // namespace tarvello::parser
