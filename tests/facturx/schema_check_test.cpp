// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "invoice_maps.h"

#include "tarvello/facturx/cii_writer.h"
#include "tarvello/facturx/schema_check.h"

#include <gtest/gtest.h>

namespace tarvello::facturx {
namespace {

// Tests the text that check_schema throws for faulty CII XML. One valid invoice is generated,
// copies of it are damaged by text replacement, and the message for each copy is searched for the
// expected parts. failure_of turns the exception into a string, so an empty result means that the
// document passed.
QString failure_of(const QByteArray &xml) {
    try {
        check_schema(xml);
    } catch (const std::runtime_error &error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

QByteArray replaced(QByteArray xml, const char *from, const char *to) {
    // If the pattern no longer occurred in the generated XML, the copy would stay valid and the
    // case would test nothing. The failed expectation names the pattern. Note that replace changes
    // every occurrence, not just the first.
    EXPECT_TRUE(xml.contains(from)) << from;
    return xml.replace(from, to);
}

TEST(SchemaCheck, NamesTheFirstFaultsWithTheirLines) {
    ASSERT_TRUE(schema_available());
    const QByteArray valid = generate_xml(testing::invoice_map({}));
    // The undamaged document has to pass first; otherwise a later message could come from the
    // generated invoice and not from the damage.
    ASSERT_EQ(failure_of(valid), QString());
    const int amount_line =
        int(valid.left(valid.indexOf("<ram:LineTotalAmount>100.00")).count('\n')) + 1;
    // The label of the last case speaks of five faults with three named, so its expected text ends
    // with a count of the remaining 5 - 3 = 2.
    const struct {
        const char *label;
        QByteArray xml;
        QStringList expected;  // parts of the text, in order
    } cases[] = {
        {"an amount with a decimal comma",
         replaced(valid, "<ram:LineTotalAmount>100.00", "<ram:LineTotalAmount>100,00"),
         {QStringLiteral("Die CII-XML entspricht nicht dem Factur-X-Schema (EN 16931):\nZeile %1: ")
              .arg(amount_line),
          QStringLiteral("LineTotalAmount"), QStringLiteral("100,00")}},
        {"elements out of order",
         replaced(valid, "<ram:InvoiceCurrencyCode>EUR</ram:InvoiceCurrencyCode>", ""),
         {QStringLiteral("Zeile "), QStringLiteral("ApplicableTradeTax")}},
        {"not well-formed",
         replaced(valid, "</rsm:CrossIndustryInvoice>", "</rsm:CrossIndustry>"),
         {QStringLiteral("CII-XML ist nicht wohlgeformt: Zeile ")}},
        {"a DOCTYPE",
         replaced(valid, "<rsm:CrossIndustryInvoice",
                  "<!DOCTYPE x [<!ENTITY a \"b\">]><rsm:CrossIndustryInvoice"),
         {QStringLiteral("CII-XML ist nicht wohlgeformt: eine DOCTYPE-Angabe ist nicht erlaubt.")}},
        {"five faults, three named",
         replaced(replaced(replaced(valid, "<ram:TypeCode>VAT</ram:TypeCode>",
                                    "<ram:TypeCode>VAT</ram:TypeCode><ram:X/>"),
                           "<ram:ChargeAmount>100.000000", "<ram:ChargeAmount>x"),
                  "<ram:LineTotalAmount>100.00", "<ram:LineTotalAmount>100,00"),
         {QStringLiteral("Zeile "), QStringLiteral("\nZeile "), QStringLiteral("\nZeile "),
          QStringLiteral("\n… und 2 weitere Fehler")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QString text = failure_of(c.xml);
        qsizetype at = 0;
        for (const QString &part : c.expected) {
            at = text.indexOf(part, at);
            EXPECT_GE(at, 0) << part.toStdString() << " in " << text.toStdString();
        }
    }
}

}  // namespace
}  // namespace tarvello::facturx
