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

EInvoice parsed(const QByteArray &xml) { return read_einvoice(xml, QStringLiteral("r.xml"), {}); }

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
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(samples.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(rules(einvoice_findings(parsed(file.readAll()))), QStringList());
    }
}

TEST(EInvoiceRules, EachBrokenRuleIsNamedInGerman) {
    struct Case {
        const char *label;
        std::function<void(EInvoice &)> change;
        QList<RuleFinding> findings;
    };
    const auto finding = [](const char *rule, const char *text) {
        return RuleFinding{QString::fromLatin1(rule), QString::fromUtf8(text)};
    };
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
        EInvoice invoice = valid;
        sample.change(invoice);
        EXPECT_EQ(einvoice_findings(invoice), sample.findings);
    }
}

TEST(EInvoiceRules, ExemptAndReverseChargeBreakdownsCarryNoTaxAndAReason) {
    EInvoice invoice = parsed(testing::cii_exempt_and_reverse_charge().xml);
    invoice.vat[0].remove(120);
    invoice.vat[1][117] = QStringLiteral("228.00");
    invoice.vat[1][116] = QStringLiteral("1100.00");
    EXPECT_EQ(rules(einvoice_findings(invoice)),
              (QStringList{"BR-CO-14", "BR-CO-17", "BR-E-10", "BR-AE-08", "BR-AE-09"}));
    EInvoice abroad = parsed(testing::ubl_credit_note().xml);
    abroad.vat[0].remove(120);
    abroad.vat[0].remove(121);
    EXPECT_EQ(rules(einvoice_findings(abroad)), QStringList{"BR-IC-10"});
}

TEST(EInvoiceRules, ProfilesWithoutPositionsAreHeldToTheirOwnRules) {
    for (const testing::EInvoiceCase &sample : {testing::cii_minimum(), testing::cii_basic_wl()}) {
        SCOPED_TRACE(sample.label);
        EInvoice invoice = parsed(sample.xml);
        EXPECT_EQ(rules(einvoice_findings(invoice)), QStringList());
        invoice.terms[112] = QStringLiteral("1.00");
        EXPECT_EQ(rules(einvoice_findings(invoice)), (QStringList{"BR-CO-15", "BR-CO-16"}));
    }
}

}  // namespace
}  // namespace tarvello::parser
