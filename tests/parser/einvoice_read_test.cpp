// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "einvoice_fixtures.h"

#include "../support/raw_pdf.h"
#include "../support/test_files.h"

#include "tarvello/core/decimal.h"
#include "tarvello/parser/einvoice_xml.h"
#include "tarvello/parser/extraction.h"

#include <QDir>
#include <QMap>

#include <gtest/gtest.h>

namespace tarvello::parser {
namespace {

using testing::EInvoiceCase;

// These tests feed hand-built invoices, PDFs and sample files to the e-invoice reader and compare
// the results with literal expectations. Some call `read_einvoice` on bytes in memory; the
// `EInvoiceImport` fixture goes through a file and `extract_invoice`, which also yields notes and
// refusals. `flat` turns a parsed invoice into one map so that a single comparison covers every
// group it holds: address terms get a prefix, list entries also an index, as in `lines/0/`
// followed by the term's name. Without those prefixes, the same term in two lines would overwrite
// itself in the map.
QMap<QString, QString> flat(const EInvoice &invoice) {
    QMap<QString, QString> terms;
    const auto add = [&terms](const QString &prefix, const BusinessTerms &group) {
        for (auto term = group.begin(); term != group.end(); ++term) {
            terms.insert(prefix + term_name(term.key()), term.value());
        }
    };
    const auto add_list = [&add](const QString &name, const QList<BusinessTerms> &groups) {
        for (qsizetype i = 0; i < groups.size(); ++i) {
            add(name + QLatin1Char('/') + QString::number(i) + QLatin1Char('/'), groups[i]);
        }
    };
    add({}, invoice.terms);
    add(QStringLiteral("seller_address/"), invoice.seller_address);
    add(QStringLiteral("buyer_address/"), invoice.buyer_address);
    add(QStringLiteral("deliver_to_address/"), invoice.deliver_to_address);
    add_list(QStringLiteral("lines"), invoice.lines);
    add_list(QStringLiteral("vat"), invoice.vat);
    add_list(QStringLiteral("allowances"), invoice.allowances);
    add_list(QStringLiteral("charges"), invoice.charges);
    return terms;
}

// Builds the counterpart of `flat` from a sample's key and value pairs, so the keys must be
// spelled with the same prefixes and indexes. The order of the pairs does not matter, but a key
// listed twice keeps only its last value.
QMap<QString, QString> expected_terms(const EInvoiceCase &sample) {
    QMap<QString, QString> terms;
    for (const auto &[key, value] : sample.terms) {
        terms.insert(key, value);
    }
    return terms;
}

TEST(EInvoiceTerms, EveryTermIsTheXmlsOwnTextAndNoOtherIsInvented) {
    for (const EInvoiceCase &sample : testing::einvoice_cases()) {
        SCOPED_TRACE(sample.label);
        const EInvoice invoice = read_einvoice(sample.xml, QStringLiteral("rechnung.xml"), {});
        // Comparing whole maps works in both directions: a term the reader dropped fails the test,
        // and so does one it added without the sample listing it.
        EXPECT_EQ(flat(invoice), expected_terms(sample));
        // The expected syntax comes from the raw bytes, independently of the reader: the name of
        // the CII root element decides, and a sample without it counts as UBL.
        EXPECT_EQ(invoice.syntax, sample.xml.contains("CrossIndustryInvoice")
                                      ? EInvoice::Syntax::Cii
                                      : EInvoice::Syntax::Ubl);
    }
}

// Fixture for tests that need a real file. `TestFiles` supplies `write` and `dir`; the leading
// `::` on the other base selects GoogleTest's own namespace rather than the project's `testing`.
class EInvoiceImport : public ::testing::Test, protected testing::TestFiles {
protected:
    // Stores the bytes under the given name first, because the import takes a path. The name
    // matters to the outcome: its ending separates XML from PDF input, and the messages quote it.
    Extraction read(const QString &name, const QByteArray &data) {
        return extract_invoice(write(name, data));
    }

    // The German refusal of reading `data` as the file `name`.
    QString refusal(const QString &name, const QByteArray &data) {
        // Only `ImportError` is turned into text. Another exception type leaves this helper and
        // fails the test instead of passing for a refusal.
        try {
            read(name, data);
        } catch (const ImportError &error) {
            return QString::fromUtf8(error.what());
        }
        // Input that was read without an error gives this marker, which matches no expected
        // refusal, so the comparison fails with a readable value.
        return QStringLiteral("(gelesen)");
    }
};

// A PDF whose catalog holds `catalog_entries` and whose object 3 is the
// attachment's file specification and 4 its stream of `stream_dict` and `data`.
QByteArray pdf_with_attachment(const QByteArray &catalog_entries, const QByteArray &name,
                               const QByteArray &data, const QByteArray &stream_dict = {}) {
    // Objects are numbered by their place in this list, starting at 1, and the references `2 0 R`,
    // `3 0 R` and `4 0 R` rely on that; inserting one in the middle would shift them. `/Length`
    // counts the bytes as stored, so packed data must arrive already packed. The page tree is
    // empty, so no invoice data can come from page text. The name goes into a PDF string unescaped
    // and must not hold unbalanced parentheses or backslashes.
    return testing::raw_pdf({
        "<< /Type /Catalog /Pages 2 0 R " + catalog_entries + " >>",
        "<< /Type /Pages /Kids [] /Count 0 >>",
        "<< /Type /Filespec /F (" + name + ") /UF (" + name + ") /EF << /F 4 0 R >> >>",
        "<< /Type /EmbeddedFile /Subtype /text#2Fxml /Length " + QByteArray::number(data.size()) +
            stream_dict + " >>\nstream\n" + data + "\nendstream",
    });
}

TEST_F(EInvoiceImport, TheRecordComesFromTheTermsWithoutTextRecognition) {
    const Extraction credit =
        read(QStringLiteral("gutschrift.xml"), testing::cii_credit_note().xml);
    // Stops the test here if the file was not recognised as an e-invoice, since the field checks
    // below would then only repeat that one failure.
    ASSERT_TRUE(credit.einvoice);
    EXPECT_EQ(credit.invoice_number, QStringLiteral("GS-2024-7"));
    EXPECT_EQ(credit.invoice_date, QStringLiteral("2024-04-02"));
    EXPECT_EQ(credit.service_period, QStringLiteral("01.03.2024 - 31.03.2024"));
    // The expected date is the first day of the service period above, in ISO form, while the
    // period itself is written in German form.
    EXPECT_EQ(credit.service_date, QStringLiteral("2024-03-01"));
    EXPECT_EQ(credit.due_date, QStringLiteral("2024-04-16"));
    EXPECT_EQ(credit.net_total, QStringLiteral("836.00"));
    EXPECT_EQ(credit.vat_amount, QStringLiteral("152.12"));
    // The totals agree with each other: 836.00 net plus 152.12 VAT is 988.12.
    EXPECT_EQ(credit.gross_total, QStringLiteral("988.12"));
    EXPECT_EQ(credit.vat_rate, QString()) << "two rates have no single rate";
    EXPECT_EQ(credit.currency, QStringLiteral("EUR"));
    EXPECT_EQ(credit.seller_name, QStringLiteral("Muster Beratung GmbH"));
    EXPECT_EQ(credit.seller_address, QStringLiteral("Hauptstraße 1, Hinterhaus, 10115 Berlin"));
    EXPECT_EQ(credit.labelled.vat_id, QStringLiteral("DE123456789"));
    EXPECT_EQ(credit.labelled.tax_number, QStringLiteral("30/123/45678"));
    EXPECT_EQ(credit.buyer_name, QStringLiteral("Stadt Musterhausen"));
    EXPECT_EQ(credit.buyer_address, QStringLiteral("Rathausmarkt 1, 20095 Hamburg"));
    EXPECT_EQ(credit.buyer_reference, QStringLiteral("04011000-12345-34"));
    EXPECT_EQ(credit.iban, QStringLiteral("DE02120300000000202051"));
    EXPECT_EQ(credit.payment_terms, QStringLiteral("Der Betrag wird Ihrem Konto gutgeschrieben."));
    // The size is asserted, not just expected, because indexing a shorter list below would be out
    // of range.
    ASSERT_EQ(credit.items.size(), 2);
    const InvoiceItem &first = credit.items[0];
    EXPECT_EQ(first.position, QStringLiteral("1"));
    EXPECT_EQ(first.quantity, QStringLiteral("10"));
    EXPECT_EQ(first.unit, QStringLiteral("Stunde"));
    // Two pieces of text are joined by a line break, and the ampersand appears as a plain
    // character although XML has to escape it.
    EXPECT_EQ(first.description, QStringLiteral("Beratung\nWorkshop & Nachbereitung"));
    EXPECT_EQ(first.unit_price, QStringLiteral("80.00"));
    EXPECT_EQ(first.line_total, QStringLiteral("800.00"));
    EXPECT_EQ(first.vat_category, QStringLiteral("S"));
    EXPECT_EQ(first.vat_rate, QStringLiteral("19%"));
    EXPECT_EQ(credit.items[1].unit, QStringLiteral("Stück"));
    EXPECT_EQ(credit.items[1].vat_rate, QStringLiteral("7%"));
    // With no page text to show, the extraction's text is the XML source itself, markup included.
    EXPECT_EQ(credit.text, QString::fromUtf8(testing::cii_credit_note().xml));

    // The upper-case ending checks that the file type is recognised regardless of case. This
    // sample also covers a buyer abroad, whose address ends with the country code, unlike the
    // addresses above.
    const Extraction abroad =
        read(QStringLiteral("gutschrift-fr.XML"), testing::ubl_credit_note().xml);
    EXPECT_EQ(abroad.buyer_address, QStringLiteral("Rue de la Paix 1, 75002 Paris, FR"));
    EXPECT_EQ(abroad.buyer_vat_id, QStringLiteral("FR12345678901"));
    // A single rate of zero is written out as `0%`; an empty string is what the credit note with
    // two rates gives.
    EXPECT_EQ(abroad.vat_rate, QStringLiteral("0%"));
    EXPECT_EQ(abroad.due_date, QStringLiteral("2024-03-05"));
    EXPECT_EQ(abroad.service_date, QStringLiteral("2024-01-29"));
    ASSERT_EQ(abroad.items.size(), 1);
    EXPECT_EQ(abroad.items[0].unit, QStringLiteral("kg"));
    EXPECT_EQ(abroad.items[0].vat_category, QStringLiteral("K"));
}

TEST_F(EInvoiceImport, ProfilesWithoutPositionsFillTheHeadAndTheTotals) {
    // The braced list holds its own copies of both samples and lives until the loop ends, so the
    // reference stays valid.
    for (const EInvoiceCase &sample : {testing::cii_minimum(), testing::cii_basic_wl()}) {
        SCOPED_TRACE(sample.label);
        const Extraction extraction = read(QStringLiteral("kopf.xml"), sample.xml);
        EXPECT_TRUE(extraction.items.isEmpty());
        EXPECT_FALSE(extraction.invoice_number.isEmpty());
        EXPECT_FALSE(extraction.gross_total.isEmpty());
        EXPECT_TRUE(extraction.notes.contains(QStringLiteral(
            "Die E-Rechnung enthält keine Positionen; übernommen sind Kopfdaten und Summen.")));
    }
}

TEST_F(EInvoiceImport, NotesSayWhereTheDataComeFromAndWhatTheFormCannotShow) {
    const Extraction extraction = read(QStringLiteral("r.xml"), testing::ubl_invoice().xml);
    // Comparing the complete list fixes the order of the notes too, and fails if an additional one
    // appears.
    EXPECT_EQ(extraction.notes,
              (QStringList{
                  QStringLiteral("Die Daten stammen aus der E-Rechnung (UBL)."),
                  QStringLiteral("Die E-Rechnung enthält Nachlässe oder Zuschläge auf die ganze "
                                 "Rechnung; sie sind in den Summen enthalten."),
              }));
    EXPECT_EQ(extraction.items[1].unit_price, QStringLiteral("0.40")) << "4.00 per 10 units";
}

TEST_F(EInvoiceImport, PositionsKeepTheirNetAmountAndSayWhatItHolds) {
    const Extraction extraction = read(QStringLiteral("r.xml"), testing::cii_line_allowances().xml);
    struct Row {
        const char *description;
        const char *unit_price;
        const char *discount;
        const char *line_total;
    };
    // Worked amounts: the first row is 800.00 less 80.00. The second is 40.00 before its
    // adjustments, then less 1.00 and 2.00 and plus 8.00, giving 45.00. In the third, 10.00
    // divided by 3 has no finite decimal form, so a unit price would have to be rounded.
    const Row rows[] = {
        // 10 × 80.00 less 10 % is exactly the line's 720.00: the form can show it so.
        {"Beratung\nWorkshop vor Ort", "80.00", "10", "720.00"},
        // 4.00 per 10 units is 0.40 each; several allowances and a charge stay a note.
        {"Schrauben", "0.40", "", "45.00"},
        // 10.00 per 3 units leaves a remainder: the price stays as written.
        {"Dichtungen", "10.00", "", "10.00"},
    };
    ASSERT_EQ(extraction.items.size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(extraction.items[i].description, QString::fromUtf8(rows[i].description));
        EXPECT_EQ(extraction.items[i].unit_price, QString::fromLatin1(rows[i].unit_price));
        // An empty literal also matches a null `QString`, so the rows do not distinguish an unset
        // discount from an empty one.
        EXPECT_EQ(extraction.items[i].discount, QString::fromLatin1(rows[i].discount));
        EXPECT_EQ(extraction.items[i].line_total, QString::fromLatin1(rows[i].line_total));
    }
    // The source comes first, then the positions in their order, then the delivery address.
    // Position 1 gets its note even though the form shows the discount. The wording follows the
    // count: one allowance is „den Nachlass“, several are „die Nachlässe“.
    EXPECT_EQ(extraction.notes,
              (QStringList{
                  QStringLiteral("Die Daten stammen aus der E-Rechnung (CII)."),
                  QStringLiteral("Position 1: Der Positionsbetrag 720.00 enthält den Nachlass "
                                 "80.00 (Mengenrabatt)."),
                  QStringLiteral("Position 2: Der Positionsbetrag 45.00 enthält die Nachlässe "
                                 "1.00 (Treue), 2.00 (Aktion) und den Zuschlag 8.00 (Versand)."),
                  QStringLiteral("Position 3: Der Preis gilt je 3 Einheiten."),
                  QStringLiteral("Lieferanschrift: Werft Hansa AG, Dock 4, Hafenweg 4, Tor B, "
                                 "20457 Hamburg."),
              }));
}

TEST(EInvoiceTerms, UblPositionsCarryTheirAllowancesAndCharges) {
    QByteArray xml = testing::ubl_invoice().xml;
    const QByteArray item = "<cac:Item><cbc:Name>Broschüre";
    // `replace` does nothing when the text is not found, so this stops the test before it would
    // run on an unchanged invoice.
    ASSERT_TRUE(xml.contains(item));
    // The new elements go directly in front of the matched item, which is put back at the end. The
    // figures fit together: 5 percent of the base 40.00 is the allowance of 2.00. The charge has
    // neither a base amount nor a percentage.
    xml.replace(item,
                "<cac:AllowanceCharge><cbc:ChargeIndicator>false</cbc:ChargeIndicator>"
                "<cbc:AllowanceChargeReasonCode>95</cbc:AllowanceChargeReasonCode>"
                "<cbc:AllowanceChargeReason>Rabatt</cbc:AllowanceChargeReason>"
                "<cbc:MultiplierFactorNumeric>5</cbc:MultiplierFactorNumeric>"
                "<cbc:Amount currencyID=\"EUR\">2.00</cbc:Amount>"
                "<cbc:BaseAmount currencyID=\"EUR\">40.00</cbc:BaseAmount></cac:AllowanceCharge>"
                "<cac:AllowanceCharge><cbc:ChargeIndicator>true</cbc:ChargeIndicator>"
                "<cbc:AllowanceChargeReason>Porto</cbc:AllowanceChargeReason>"
                "<cbc:Amount currencyID=\"EUR\">1.50</cbc:Amount></cac:AllowanceCharge>" +
                    item);
    const EInvoice invoice = read_einvoice(xml, QStringLiteral("r.xml"), {});
    EXPECT_EQ(invoice.findings, QList<RuleFinding>()) << "where the schema puts them";
    const BusinessTerms &line = invoice.lines.at(1);
    // The keys are the numbers of the business terms: 136 to 140 come from the allowance, 141 and
    // 144 from the charge.
    const std::pair<int, const char *> terms[] = {
        {136, "2.00"}, {137, "40.00"}, {138, "5"},     {139, "Rabatt"},
        {140, "95"},   {141, "1.50"},  {144, "Porto"},
    };
    for (const auto &[term, text] : terms) {
        EXPECT_EQ(line.value(term), QString::fromLatin1(text)) << term;
    }
    // `contains` is needed here because `value` gives an empty string for a missing term as well.
    // The charge has no base amount, so its term must be absent, and the first line must not pick
    // up the second line's allowance.
    EXPECT_FALSE(line.contains(142));
    EXPECT_FALSE(invoice.lines.at(0).contains(136));
}

TEST_F(EInvoiceImport, APdfIsReadFromItsEInvoiceAttachmentFoundEitherWay) {
    const QByteArray xml = testing::cii_exempt_and_reverse_charge().xml;
    struct Case {
        const char *label;
        QByteArray catalog;
        QByteArray name;
    };
    // The attachment is reachable by two routes, the catalog's associated files or its name tree,
    // and both lead to object 3. The remaining rows vary the file name, including its letter case.
    const Case cases[] = {
        {"associated files", "/AF [3 0 R]", "factur-x.xml"},
        {"name tree", "/Names << /EmbeddedFiles << /Names [(a) 3 0 R] >> >>",
         "zugferd-invoice.xml"},
        {"other case", "/AF [3 0 R]", "ZUGFeRD-invoice.xml"},
        {"xrechnung", "/AF [3 0 R]", "xrechnung.xml"},
    };
    for (const Case &sample : cases) {
        SCOPED_TRACE(sample.label);
        const Extraction extraction = read(QStringLiteral("rechnung.pdf"),
                                           pdf_with_attachment(sample.catalog, sample.name, xml));
        ASSERT_TRUE(extraction.einvoice);
        // The name is reported as the PDF spells it, not in a normalised case.
        EXPECT_EQ(extraction.einvoice->attachment, QString::fromLatin1(sample.name));
        // The attachment must yield exactly the terms that the same XML gives when it is read
        // directly.
        EXPECT_EQ(flat(*extraction.einvoice),
                  expected_terms(testing::cii_exempt_and_reverse_charge()));
        EXPECT_EQ(extraction.notes.first(),
                  QStringLiteral("Die Daten stammen aus der eingebetteten E-Rechnung „") +
                      QString::fromLatin1(sample.name) + QStringLiteral("“ (CII)."));
    }
    // A ZUGFeRD 1.0 invoice is read from the pages, and the note says why.
    const QByteArray older =
        "<?xml version=\"1.0\"?><rsm:CrossIndustryDocument "
        "xmlns:rsm=\"urn:ferd:CrossIndustryDocument:invoice:1p0\"/>";
    // The name alone would qualify, as the „other case“ row shows; the root element decides that
    // the attachment is not used.
    const Extraction from_pages =
        read(QStringLiteral("alt.pdf"),
             pdf_with_attachment("/AF [3 0 R]", "ZUGFeRD-invoice.xml", older));
    EXPECT_FALSE(from_pages.einvoice);
    ASSERT_FALSE(from_pages.notes.isEmpty());
    EXPECT_EQ(
        from_pages.notes.first(),
        QStringLiteral("Die eingebettete Rechnung „ZUGFeRD-invoice.xml“ hat das ältere Format "
                       "ZUGFeRD 1.0; die Daten stammen aus dem Seitentext."));
    // A bare XML file has no pages to fall back on, so the same bytes that only cause a note
    // inside a PDF are refused here.
    EXPECT_EQ(refusal(QStringLiteral("alt.xml"), older),
              QStringLiteral("Die Datei „alt.xml“ ist eine Rechnung im älteren Format ZUGFeRD 1.0, "
                             "das nicht gelesen wird. Erwartet wird eine XRechnung oder "
                             "ZUGFeRD-Rechnung (ab 2.0) im Format CII oder UBL."));
    // Another attachment leaves the PDF to the text recognition.
    const Extraction plain =
        read(QStringLiteral("anhang.pdf"), pdf_with_attachment("/AF [3 0 R]", "anhang.xml", xml));
    // The XML and the route to it are the same as in the first case; only the name differs. With
    // no pages in the PDF there are no items either.
    EXPECT_FALSE(plain.einvoice);
    EXPECT_TRUE(plain.items.isEmpty());
}

TEST_F(EInvoiceImport, HostileXmlIsRefusedInGerman) {
    const QByteArray invoice = testing::cii_minimum().xml;
    // Cuts off everything before the root element. A document type has to stand between the XML
    // declaration and the root, so the cases below write their own beginning and append this part.
    const QByteArray body = invoice.mid(invoice.indexOf("<rsm:"));
    QByteArray deep = "<?xml version=\"1.0\"?>\n";
    // The elements are never closed, so the text is malformed as well as deep, and the expected
    // message is the one for invalid XML.
    for (int i = 0; i < 5000; ++i) {
        deep += "<a>";
    }
    struct Case {
        const char *label;
        QByteArray data;
        QString refusal;
    };
    const QString doctype = QStringLiteral(
        "Die Datei „r.xml“ ist beschädigt: Der Teil „r.xml“ enthält eine "
        "Dokumenttyp-Deklaration.");
    const QString malformed =
        QStringLiteral("Die Datei „r.xml“ ist beschädigt: Der Teil „r.xml“ ist kein gültiges XML.");
    // In the first case `b` would expand to ten times ten characters in place of the invoice
    // number. It edits a copy of `body`, since `replace` changes its object and later rows need
    // the original text. The declaration itself is what gets refused, whether or not its entities
    // are used. The last row is well-formed XML with a foreign root, hence its different message.
    const Case cases[] = {
        {"entity expansion",
         "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
         "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>" +
             QByteArray(body).replace("M-1", "&b;"),
         doctype},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" + body,
         doctype},
        {"external document type", "<!DOCTYPE r SYSTEM \"http://example.org/r.dtd\">" + body,
         doctype},
        {"deep nesting", deep, malformed},
        {"malformed", invoice.left(invoice.size() / 2), malformed},
        {"other root", "<?xml version=\"1.0\"?><Rechnung/>",
         QStringLiteral("Die Datei „r.xml“ ist keine E-Rechnung: Erwartet wird eine XRechnung "
                        "oder ZUGFeRD-Rechnung im Format CII oder UBL.")},
    };
    for (const Case &sample : cases) {
        SCOPED_TRACE(sample.label);
        EXPECT_EQ(refusal(QStringLiteral("r.xml"), sample.data), sample.refusal);
    }
    // A doctype inside the attachment is refused the same way, naming it.
    EXPECT_EQ(refusal(QStringLiteral("r.pdf"),
                      pdf_with_attachment("/AF [3 0 R]", "factur-x.xml",
                                          "<!DOCTYPE r SYSTEM \"x.dtd\">" + body)),
              QStringLiteral("Die Datei „r.pdf“ ist beschädigt: Der Teil „factur-x.xml“ enthält "
                             "eine Dokumenttyp-Deklaration."));
}

TEST_F(EInvoiceImport, HugeFilesAndAttachmentBombsStopAtTheirBound) {
    const QString huge = dir.filePath(QStringLiteral("riesig.xml"));
    {
        // The inner scope closes the file before it is read. `resize` sets the length without a
        // buffer of that size, and one byte over the bound is the smallest size that must be
        // refused.
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(kMaxEInvoiceBytes + 1));
    }
    try {
        extract_invoice(huge);
        // Without this line the test would pass silently if no exception were thrown.
        ADD_FAILURE() << "a huge file was read";
    } catch (const ImportError &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("Die Datei „riesig.xml“ ist zu groß, um gelesen zu werden."));
    }
    // Zeros past the bound, packed small; qCompress puts the length before the zlib stream.
    const QByteArray bomb = qCompress(QByteArray(kMaxEInvoiceBytes + 1024, '\0'), 9).mid(4);
    // `/Length` states the small packed size, so the file looks harmless until the stream is
    // unpacked; the bound has to take effect during decompression.
    EXPECT_EQ(
        refusal(QStringLiteral("bombe.pdf"),
                pdf_with_attachment("/AF [3 0 R]", "factur-x.xml", bomb, " /Filter /FlateDecode")),
        QStringLiteral("„bombe.pdf“ ist zu komplex, um gelesen zu werden."));
}

TEST_F(EInvoiceImport, TheOfficialSampleReadsAlikeInEveryForm) {
    // The build supplies the folder through this macro, which must expand to a string literal for
    // `QStringLiteral` to accept it.
    const QDir samples(QStringLiteral(QUITTORA_EINVOICE_SAMPLES));
    for (const char *name :
         {"EN16931_Einfach.cii.xml", "EN16931_Einfach.ubl.xml", "EN16931_Einfach.pdf"}) {
        SCOPED_TRACE(name);
        // The local variable hides the fixture's `read`, and the sample already exists on disk, so
        // `extract_invoice` is called directly.
        const Extraction read = extract_invoice(samples.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(read.einvoice);
        EXPECT_EQ(read.invoice_number, QStringLiteral("471102"));
        EXPECT_EQ(read.invoice_date, QStringLiteral("2018-03-05"));
        EXPECT_EQ(read.seller_name, QStringLiteral("Lieferant GmbH"));
        EXPECT_EQ(read.buyer_name, QStringLiteral("Kunden AG Mitte"));
        EXPECT_EQ(read.labelled.vat_id, QStringLiteral("DE123456789"));
        // Compared as a number so that the three forms may write the amount with different
        // trailing zeros, for example 473 or 473.00.
        EXPECT_EQ(Decimal::from_plain(read.net_total.toStdString()), Decimal(473));
        EXPECT_EQ(read.gross_total, QStringLiteral("529.87"));
        ASSERT_EQ(read.items.size(), 2);
        EXPECT_EQ(read.items[0].description, QStringLiteral("Trennblätter A4"));
        EXPECT_EQ(read.items[1].description, QStringLiteral("Joghurt Banane"));
        // `chopped(1)` removes the percent sign, turning `7%` into `7`. It requires at least one
        // character, so an empty rate would break its precondition.
        EXPECT_EQ(Decimal::from_plain(read.items[1].vat_rate.chopped(1).toStdString()), Decimal(7));
    }
}

TEST_F(EInvoiceImport, BrokenRulesAreNotedBesideTheInvoice) {
    QByteArray xml = testing::cii_credit_note().xml;
    // Only the grand total changes, by 10.00, and two rules break. Net 836.00 plus VAT 152.12
    // still gives 988.12, which contradicts the new total; the amount due is still 988.12,
    // although the new total calls for 998.12.
    xml.replace("<ram:GrandTotalAmount>988.12", "<ram:GrandTotalAmount>998.12");
    const Extraction read = extract_invoice(write(QStringLiteral("falsch.xml"), xml));
    // The invoice is still imported, and the total stays as the file states it, not as the rule
    // calculates it.
    EXPECT_EQ(read.gross_total, QStringLiteral("998.12"));
    // The findings share one note at the end of the list, with decimal commas, while the extracted
    // fields keep the decimal point of the XML.
    EXPECT_EQ(read.notes.last(),
              QStringLiteral("Die E-Rechnung enthält Fehler: BR-CO-15: Der Gesamtbetrag mit "
                             "Umsatzsteuer (BT-112) ist 998,12, richtig wäre 988,12. BR-CO-16: Der "
                             "Zahlbetrag (BT-115) ist 988,12, richtig wäre 998,12."));
    // The findings also reach the window one by one, through the reader process.
    ASSERT_TRUE(read.einvoice.has_value());
    QStringList rules;
    for (const RuleFinding &finding : read.einvoice->findings) {
        rules.append(finding.rule);
    }
    EXPECT_EQ(rules, (QStringList{"BR-CO-15", "BR-CO-16"}));
}

}  // namespace
}  // namespace tarvello::parser
