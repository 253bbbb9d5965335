// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "einvoice_fixtures.h"

#include "../support/test_files.h"

#include "tarvello/parser/einvoice_extraction.h"
#include "tarvello/parser/einvoice_xml.h"
#include "tarvello/parser/extraction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace tarvello::parser {
namespace {

// Checks the XML Schema findings that read_einvoice stores in the invoice while reading, including
// their line numbers and German texts. Most tests take a valid fixture, damage it by replacing
// bytes and compare the messages collected here, where any finding under a rule other than XSD
// fails the test. Other tests cover the limit on reported faults, profiles without a built-in
// schema and a schema named by the file itself. The last one goes through extract_invoice and
// looks at the findings and notes of the finished record.
QStringList schema_messages(const QByteArray &xml) {
    QStringList messages;
    for (const RuleFinding &finding : read_einvoice(xml, QStringLiteral("r.xml"), {}).findings) {
        EXPECT_EQ(finding.rule, QStringLiteral("XSD"));
        messages.append(finding.message);
    }
    return messages;
}

// Uses EXPECT because GoogleTest's ASSERT macros return without a value and cannot stand in a
// function that returns one. If the file does not open, the test is marked as failed and goes on
// with empty bytes.
QByteArray sample(const QString &name) {
    QFile file(QDir(QStringLiteral(QUITTORA_EINVOICE_SAMPLES)).filePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

TEST(EInvoiceSchema, ValidInvoicesOfEverySyntaxGiveNoFinding) {
    for (const testing::EInvoiceCase &valid : testing::einvoice_cases()) {
        SCOPED_TRACE(valid.label);
        EXPECT_EQ(schema_messages(valid.xml), QStringList());
    }
    const QStringList names = QDir(QStringLiteral(QUITTORA_EINVOICE_SAMPLES))
                                  .entryList({QStringLiteral("*.xml")}, QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(schema_messages(sample(name)), QStringList());
    }
}

TEST(EInvoiceSchema, EachFaultNamesItsLineAndElementInGerman) {
    struct Case {
        const char *label;
        QByteArray xml;
        const char *from;
        const char *to;
        QStringList messages;
    };
    const QByteArray credit_note = testing::cii_credit_note().xml;
    const QByteArray ubl_invoice = testing::ubl_invoice().xml;
    // The line numbers are those of the fixture's text, so adding or removing a line there shifts
    // them. The replacements contain no line breaks and leave the numbers alone. A missing element
    // is reported at its parent, with the elements that could have followed.
    const Case cases[] = {
        {"element out of place",
         credit_note,
         "<ram:TypeCode>381</ram:TypeCode>",
         "<ram:TypeCode>381</ram:TypeCode><ram:Name>x</ram:Name>",
         {QStringLiteral("XSD: Zeile 10: Das Element „ram:Name“ ist hier nicht erlaubt; erwartet "
                         "wird „ram:IssueDateTime“.")}},
        {"amount with a comma",
         credit_note,
         "<ram:LineTotalAmount>800.00<",
         "<ram:LineTotalAmount>800,00<",
         {QStringLiteral("XSD: Zeile 23: Der Wert „800,00“ des Elements „ram:LineTotalAmount“ ist "
                         "nicht zulässig.")}},
        {"unknown attribute",
         credit_note,
         "unitCode=\"HUR\"",
         "unit=\"HUR\"",
         {QStringLiteral("XSD: Zeile 20: Das Attribut „unit“ ist am Element „ram:BilledQuantity“ "
                         "nicht erlaubt.")}},
        {"required element missing",
         credit_note,
         "<ram:DuePayableAmount>988.12</ram:DuePayableAmount>",
         "",
         {QStringLiteral("XSD: Zeile 77: Im Element "
                         "„ram:SpecifiedTradeSettlementHeaderMonetarySummation“ fehlt ein "
                         "Pflichtelement; erwartet wird „ram:TotalPrepaidAmount“ oder "
                         "„ram:DuePayableAmount“.")}},
        {"UBL date in German form",
         ubl_invoice,
         "<cbc:IssueDate>2024-05-",
         "<cbc:IssueDate>x2024-05-",
         {QStringLiteral("XSD: Zeile 7: Der Wert „x2024-05-02“ des Elements „cbc:IssueDate“ ist "
                         "nicht zulässig.")}},
        {"UBL line in a credit note",
         testing::ubl_credit_note().xml,
         "CreditNoteLine>",
         "InvoiceLine>",
         {QStringLiteral("XSD: Zeile 29: Das Element „cac:InvoiceLine“ ist hier nicht erlaubt; "
                         "erwartet wird „cac:CreditNoteLine“.")}},
    };
    for (const Case &broken : cases) {
        SCOPED_TRACE(broken.label);
        QByteArray xml = broken.xml;
        // Without a match the replacement would do nothing, and the case would fail later with an
        // empty list instead of showing that the fixture has changed.
        ASSERT_TRUE(xml.contains(broken.from));
        // Replaces every occurrence, which the case of the UBL line relies on: "CreditNoteLine>"
        // matches the opening and the closing tags, so the XML stays well-formed and only the
        // schema objects.
        xml.replace(broken.from, broken.to);
        EXPECT_EQ(schema_messages(xml), broken.messages);
    }
}

TEST(EInvoiceSchema, AFileBrokenEverywhereNamesItsFirstTenFaults) {
    QByteArray xml = testing::cii_credit_note().xml;
    // Done before the position is copied, so that each copy carries the unknown attribute as its
    // one fault.
    xml.replace("unitCode=", "unit=");
    QByteArray lines;
    // The copies go in front of this element, where the schema still expects positions; elsewhere
    // their place would be a fault as well.
    const qsizetype end = xml.indexOf("<ram:ApplicableHeaderTradeAgreement>");
    const QByteArray line = xml.mid(xml.indexOf("<ram:IncludedSupplyChainTradeLineItem>"));
    // indexOf gives the start of the closing tag, so its length is added to include the tag
    // itself.
    const QByteArray one = line.left(line.indexOf("</ram:IncludedSupplyChainTradeLineItem>") +
                                     qsizetype(qstrlen("</ram:IncludedSupplyChainTradeLineItem>")));
    for (int i = 0; i < 12; ++i) {
        lines += one;
    }
    xml.insert(end, lines);
    const QStringList messages = schema_messages(xml);
    // The 12 copies and the fixture's own 2 positions make 14 faults: ten are named, and an
    // eleventh message counts the remaining 4.
    ASSERT_EQ(messages.size(), 11);
    EXPECT_EQ(messages.last(), QStringLiteral("XSD: … und 4 weitere Abweichungen vom Schema."));
}

TEST(EInvoiceSchema, ProfilesWithoutABuiltInSchemaAreCheckedByTheRulesAndSaySo) {
    struct Case {
        QByteArray xml;
        const char *note;
    };
    // The same ram:Name after the type code is a schema fault in the credit note's original
    // profile. Here it must pass, which shows that the profile named in the file decides whether a
    // schema is applied.
    QByteArray extended = testing::cii_credit_note().xml;
    extended.replace("urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0",
                     "urn:cen.eu:en16931:2017#conformant#urn:factur-x.eu:1p0:extended");
    // An element of the extended profile that EN 16931 does not know.
    extended.replace("<ram:TypeCode>381</ram:TypeCode>",
                     "<ram:TypeCode>381</ram:TypeCode><ram:Name>Gutschrift</ram:Name>");
    const Case cases[] = {
        {testing::cii_minimum().xml, "MINIMUM"},
        {testing::cii_basic_wl().xml, "BASIC WL"},
        {extended, "EXTENDED"},
    };
    for (const Case &unchecked : cases) {
        SCOPED_TRACE(unchecked.note);
        EInvoiceFile file{QString::fromUtf8(unchecked.xml),
                          read_einvoice(unchecked.xml, QStringLiteral("r.xml"), {})};
        EXPECT_EQ(file.invoice.findings, QList<RuleFinding>());
        // Looks for the note as a whole entry, so the profile's name and the full sentence must
        // match exactly.
        EXPECT_TRUE(einvoice_extraction(file).notes.contains(
            QStringLiteral("Für das Profil ") + QString::fromLatin1(unchecked.note) +
            QStringLiteral(" ist kein XML-Schema eingebaut; die E-Rechnung ist nur nach den "
                           "Geschäftsregeln geprüft.")));
    }
}

TEST(EInvoiceSchema, TheFileCannotNameAnotherSchema) {
    // A schema the file points to is never read: this one would refuse every root.
    QTemporaryDir dir;
    const QString strict = dir.filePath(QStringLiteral("streng.xsd"));
    QFile file(strict);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A valid schema that declares no element at all, so validating against it could not accept
    // the invoice.
    file.write("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>");
    // Closing writes out the buffered bytes, so the schema is complete on disk before the invoice
    // is read.
    file.close();
    QByteArray xml = testing::cii_credit_note().xml;
    // schemaLocation holds pairs of namespace and location separated by spaces. The path is
    // therefore written as an encoded URL, in which a space in the folder's name cannot split the
    // pair.
    xml.replace(
        "<rsm:CrossIndustryInvoice ",
        "<rsm:CrossIndustryInvoice xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100 " +
            QUrl::fromLocalFile(strict).toEncoded() + "\" ");
    EXPECT_EQ(schema_messages(xml), QStringList());
}

// The leading colons pick GoogleTest's namespace rather than the project's own testing namespace.
// Protected inheritance is enough for the test bodies, since TEST_F derives their classes from
// this one.
class EInvoiceSchemaImport : public ::testing::Test, protected testing::TestFiles {};

// Through the reader process and its sandbox, as the program reads.
TEST_F(EInvoiceSchemaImport, TheRecordNotesTheSchemasFaultsAndTheWindowGetsThemOneByOne) {
    QByteArray xml = testing::ubl_invoice().xml;
    xml.replace("<cbc:IssueDate>2024-05-", "<cbc:IssueDate>x2024-05-");
    const Extraction broken = extract_invoice(write(QStringLiteral("rechnung.xml"), xml));
    // Stops here if no e-invoice was recognised, because the lines below dereference it.
    ASSERT_TRUE(broken.einvoice);
    ASSERT_FALSE(broken.einvoice->findings.isEmpty());
    EXPECT_EQ(broken.einvoice->findings.first().message,
              QStringLiteral("XSD: Zeile 7: Der Wert „x2024-05-02“ des Elements „cbc:IssueDate“ "
                             "ist nicht zulässig."));
    // The record's last note sums up the faults and starts with the first message, while the
    // findings list keeps them as separate entries.
    EXPECT_TRUE(broken.notes.last().startsWith(
        QStringLiteral("Die E-Rechnung enthält Fehler: XSD: Zeile 7: Der Wert")));
    // Covers both XML syntaxes and a PDF, from which the e-invoice must be taken before it can be
    // checked.
    for (const char *name :
         {"EN16931_Gutschrift.ubl.xml", "EN16931_Einfach.cii.xml", "EN16931_Einfach.pdf"}) {
        SCOPED_TRACE(name);
        const Extraction valid =
            extract_invoice(write(QString::fromLatin1(name), sample(QString::fromLatin1(name))));
        ASSERT_TRUE(valid.einvoice);
        EXPECT_EQ(valid.einvoice->findings, QList<RuleFinding>());
    }
}

}  // namespace
}  // namespace tarvello::parser
