// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Every e-invoice of a table of varied invoices, checked by programs no one
// here wrote: qpdf, pdfdetach, xmllint with the Factur-X XSD and the official
// EN 16931 rules for CII run by Saxon (once over all files: a run costs seconds);
// and every one read back by the import.
#include "ci_skip.h"
#include "invoice_maps.h"
#include "outside_tools.h"
#include "pdfa_check.h"

#include "tarvello/facturx/cii_writer.h"
#include "tarvello/parser/extraction.h"
#include "tarvello/zugferd_export/zugferd_pdf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvello::testing {
namespace {

using facturx::DataMap;

// Each row starts from the defaults of InvoiceCase, one position of 100.00 at 19 %, and changes
// only what its label names. Both tests walk this table, so a new row is written, checked and read
// back without further code. The label becomes the name of the PDF and the XML file, so it must be
// unique and usable as a file name: a repeated one would overwrite the earlier files and leave
// fewer rule reports than rows.
std::vector<InvoiceCase> table() {
    std::vector<InvoiceCase> cases;
    // `change` is `auto` because every lambda has its own type; it edits the fresh case before
    // that is copied into the table.
    auto add = [&](const char *label, auto change) {
        InvoiceCase invoice;
        invoice.label = QString::fromLatin1(label);
        change(invoice);
        cases.push_back(invoice);
    };
    add("19-percent-one-position", [](InvoiceCase &) {});
    // The net price comes out as 35.88 / 12 = 2.990000, and the VAT as 2.5116, rounded to 2.51,
    // which makes 38.39 to pay.
    add("7-percent", [](InvoiceCase &c) {
        c.rate = QStringLiteral("7");
        c.lines = {{QStringLiteral("12"), QStringLiteral("KGM"), QStringLiteral("Äpfel, lose"),
                    QStringLiteral("35.88")}};
    });
    add("200-positions", [](InvoiceCase &c) {
        c.lines.clear();
        // The quantity runs through 1 to 7 and is never zero, which the division in invoice_map
        // needs. The cents are padded to two digits, so position 5 costs 15.05 and not 15.5.
        for (int i = 1; i <= 200; ++i) {
            c.lines.push_back(
                {QString::number(i % 7 + 1), QStringLiteral("C62"),
                 QStringLiteral("Artikel %1").arg(i),
                 QStringLiteral("%1.%2").arg(i * 3).arg(i % 100, 2, 10, QLatin1Char('0'))});
        }
    });
    add("discounted-positions", [](InvoiceCase &c) {
        // 2 × 50,00 less 10 % and 3 × 19,99 less 5 %: the net price carries the discount.
        c.lines = {{QStringLiteral("2"), QStringLiteral("C62"),
                    QStringLiteral("Stuhl (10 % Rabatt)"), QStringLiteral("90.00")},
                   {QStringLiteral("3"), QStringLiteral("C62"),
                    QStringLiteral("Kissen (5 % Rabatt)"), QStringLiteral("56.97")}};
    });
    // 10.13 / 2.25 does not come out even: the net price is written as 4.502222, while the line
    // total stays 10.13.
    add("decimal-quantities", [](InvoiceCase &c) {
        c.lines = {{QStringLiteral("1.5"), QStringLiteral("HUR"), QStringLiteral("Montage"),
                    QStringLiteral("150.00")},
                   {QStringLiteral("2.25"), QStringLiteral("LTR"), QStringLiteral("Öl"),
                    QStringLiteral("10.13")},
                   {QStringLiteral("12.5"), QStringLiteral("KMT"), QStringLiteral("Anfahrt"),
                    QStringLiteral("6.25")}};
    });
    // 100.00 / 3 is written as 33.333333, and three times that is 99.999999. The line total can
    // therefore not be had exactly from price times quantity, and the checks have to accept the
    // rounded sum.
    add("line-totals-in-thirds", [](InvoiceCase &c) {
        c.lines = {{QStringLiteral("3"), QStringLiteral("DAY"), QStringLiteral("Schulung"),
                    QStringLiteral("100.00")},
                   {QStringLiteral("3"), QStringLiteral("C62"), QStringLiteral("Handbuch"),
                    QStringLiteral("10.00")}};
    });
    // The line breaks are part of the name and have to survive writing and reading, since
    // expect_party compares the whole text.
    add("multi-line-recipient", [](InvoiceCase &c) {
        c.buyer.name =
            QStringLiteral("Stadtwerke Beispielstadt GmbH\nAbteilung Einkauf\nz. Hd. Frau Öztürk");
    });
    // The characters that XML must escape, quotes and umlauts in each free text of the invoice.
    // The reader has to return them unescaped, exactly as they stand here.
    add("ampersand-and-umlauts", [](InvoiceCase &c) {
        c.seller.name = QStringLiteral("Müller & Söhne <Technik> \"Nord\"");
        c.buyer.name = QStringLiteral("Jürgen's Café & Bäckerei");
        c.lines.front().name = QStringLiteral("Größe \"XL\" & <Sonderanfertigung>\nmit Zubehör");
        c.payment_terms = QStringLiteral("Zahlbar sofort & ohne Abzug <netto>");
    });
    add("no-due-date-no-terms", [](InvoiceCase &c) {
        c.due_date.reset();
        c.payment_terms.clear();
    });
    add("due-date-only", [](InvoiceCase &c) { c.payment_terms.clear(); });
    add("terms-only", [](InvoiceCase &c) { c.due_date.reset(); });
    add("buyer-vat-id-and-tax-number", [](InvoiceCase &c) {
        c.buyer.vat_id = QStringLiteral("DE987654321");
        c.buyer.tax_number = QStringLiteral("143/456/78901");
    });
    // An emptied identifier is left out of the party's map altogether, so the import has to read
    // it as empty too.
    add("seller-with-only-a-tax-number", [](InvoiceCase &c) { c.seller.vat_id.clear(); });
    add("seller-with-only-a-vat-id", [](InvoiceCase &c) { c.seller.tax_number.clear(); });
    // The free position is added behind the default one: the net sum stays 100.00 and the net
    // price of the second line is 0.000000.
    add("zero-line-total", [](InvoiceCase &c) {
        c.lines.push_back({QStringLiteral("1"), QStringLiteral("C62"), QStringLiteral("Kulanz"),
                           QStringLiteral("0.00")});
    });
    return cases;
}

// Builds the XML that the PDF should carry from the same map, including the delivery date (BT-72)
// in the header. The comparison is byte for byte, so a step that changes the XML while the PDF is
// written has to be repeated here.
QByteArray expected_xml(const DataMap &map) {
    return zugferd_export::_ensure_cii_header_delivery(facturx::generate_xml(map),
                                                       map.date(QStringLiteral("BT-72")));
}

TEST(EInvoiceTable, EveryFilePassesTheOutsideChecks) {
    // Asked before any file is written, so that a missing tool is reported once by its name and
    // not as a failed run for every row.
    for (const char *tool : {"qpdf", "pdfdetach", "xmllint"}) {
        if (!tool_installed(QString::fromLatin1(tool))) {
            QUITTORA_SKIP_OR_FAIL_IN_CI(tool << " is not installed (scripts/install-deps --test)");
        }
    }
    const QString xsd = schema_folder();
    // An empty folder name would turn the schema path below into one at the root of the file
    // system.
    ASSERT_FALSE(xsd.isEmpty());
    QTemporaryDir work;
    // The XML files get a folder of their own because the EN 16931 rules are run over a whole
    // folder, and the result is counted against the rows.
    const QString xml_folder = work.filePath(QStringLiteral("xml"));
    QDir().mkpath(xml_folder);
    const QString plain = work.filePath(QStringLiteral("plain.pdf"));
    const QString imported = work.filePath(QStringLiteral("Rechnung-17.pdf"));
    write_plain_pdf(plain);
    // Three pages and a title with a dash and an ampersand, unlike the one untitled page of the
    // plain source.
    write_plain_pdf(imported, 3, QStringLiteral("Rechnung 17 – Müller & Co"));

    struct Row {
        InvoiceCase invoice;
        QString source;
    };
    std::vector<Row> rows;
    for (const InvoiceCase &invoice : table()) {
        rows.push_back({invoice, plain});
    }
    InvoiceCase from_import;
    from_import.label = QStringLiteral("imported-pdf-as-visible-part");
    rows.push_back({from_import, imported});
    // Its source is the first row's e-invoice, which already carries a factur-x.xml.
    InvoiceCase again;
    again.label = QStringLiteral("source-already-an-e-invoice");
    // The total differs from the 100.00 of the first row, so the XML that the source brings along
    // cannot pass for the new one.
    again.lines.front().total = QStringLiteral("200.00");
    // This row has to stand behind the first one: the loop below writes the source file only when
    // it handles that row.
    rows.push_back({again, work.filePath(rows.front().invoice.label + QStringLiteral(".pdf"))});

    QStringList written;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.invoice.label.toStdString());
        const DataMap map = invoice_map(row.invoice);
        const QString pdf = work.filePath(row.invoice.label + QStringLiteral(".pdf"));
        zugferd_export::write_zugferd_pdf(map, row.source, pdf);

        const ToolRun check = run_tool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
        EXPECT_EQ(check.exit_code, 0) << check.output.constData() << check.errors.constData();
        EXPECT_EQ(pdfa3_findings(pdf), QStringList());
        written << pdf;
        // Exactly one attachment: for the source that is already an e-invoice, the old XML must be
        // replaced, not joined by a second one.
        EXPECT_EQ(attachment_names(pdf), QStringList{QStringLiteral("factur-x.xml")});
        const QByteArray xml = detached_file(pdf, QStringLiteral("factur-x.xml"));
        EXPECT_EQ(xml, expected_xml(map));

        // The file name without its suffix is the label, so a finding of the rules further down
        // names its row.
        const QString xml_file =
            xml_folder + QLatin1Char('/') + row.invoice.label + QStringLiteral(".xml");
        QFile out(xml_file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(xml);
        // Closing writes out what is still buffered; xmllint is another process and would
        // otherwise see an incomplete file.
        out.close();
        const ToolRun lint =
            run_tool(QStringLiteral("xmllint"),
                     {QStringLiteral("--noout"), QStringLiteral("--schema"),
                      xsd + QStringLiteral("/Factur-X_1.07.3_EN16931.xsd"), xml_file});
        EXPECT_EQ(lint.exit_code, 0) << lint.errors.constData();
    }
    const int source_pages =
        int(run_tool(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), imported})
                .output.trimmed()
                .toInt());
    // The e-invoice keeps the page count of the imported PDF, with no page added or lost.
    EXPECT_EQ(run_tool(QStringLiteral("qpdf"),
                       {QStringLiteral("--show-npages"),
                        work.filePath(QStringLiteral("imported-pdf-as-visible-part.pdf"))})
                  .output.trimmed()
                  .toInt(),
              source_pages);

    const EInvoiceCheck outside = run_einvoice_check(written);
    if (!outside.not_run_because.isEmpty()) {
        QUITTORA_SKIP_OR_FAIL_IN_CI(outside.not_run_because.toStdString());
    }
    EXPECT_EQ(outside.run.exit_code, 0) << outside.run.output.constData();
    const SchematronResult rules = run_en16931_rules(xml_folder);
    if (!rules.not_run_because.isEmpty()) {
        QUITTORA_SKIP_OR_FAIL_IN_CI(
            "EN 16931 rules not run: " << rules.not_run_because.toStdString());
    }
    // A file that was never judged would have no findings either, so the number of judged files is
    // compared first.
    EXPECT_EQ(rules.fatal_by_file.size(), qsizetype(rows.size()));
    for (auto it = rules.fatal_by_file.cbegin(); it != rules.fatal_by_file.cend(); ++it) {
        EXPECT_EQ(it.value(), QStringList()) << it.key().toStdString();
    }
}

// The map's value of `key` as the XML states it (dates as YYYY-MM-DD).
QString map_text(const DataMap &map, const QString &key) {
    // The exception is what tells a date from a text: the keys come from the map itself, so a
    // value that text() refuses is read as a date.
    try {
        return map.text(key);
    } catch (const std::out_of_range &) {
        return map.date(key).toString(Qt::ISODate);
    }
}

// Every business term of `map` (a list entry or the head) against what was read.
void expect_terms(const DataMap &map, const parser::BusinessTerms &read) {
    for (const QString &key : map.keys()) {
        // Keys such as BG-4 or BG-25 hold nested maps and lists; the test hands these over one by
        // one. The number behind the prefix is the key on the reading side, so "BT-131" is looked
        // up as 131.
        if (key.startsWith(QLatin1String("BT-"))) {
            EXPECT_EQ(read.value(key.mid(3).toInt()), map_text(map, key)) << key.toStdString();
        }
    }
}

// The party maps use plain names instead of BT numbers, so expect_terms cannot compare them. The
// numbers are assigned here, and they differ by role: the city is BT-37 for the seller and BT-52
// for the buyer.
void expect_party(const DataMap &party, const parser::BusinessTerms &read,
                  const parser::BusinessTerms &address, bool seller) {
    EXPECT_EQ(read.value(seller ? 27 : 44), party.text(QStringLiteral("name")));
    const QList<std::pair<const char *, int>> lines = {{"addr_l1", seller ? 35 : 50},
                                                       {"city", seller ? 37 : 52},
                                                       {"postcode", seller ? 38 : 53},
                                                       {"country_code", seller ? 40 : 55}};
    for (const auto &[key, term] : lines) {
        EXPECT_EQ(address.value(term), party.text(QString::fromLatin1(key))) << key;
    }
    const QString vat_key = QStringLiteral("vat_identifier");
    // A key missing from the map must be read as empty, so an identifier that nobody wrote fails
    // here as well.
    EXPECT_EQ(read.value(seller ? 31 : 48),
              party.contains(vat_key) ? party.text(vat_key) : QString());
    const QString tax_key = QStringLiteral("tax_identifier");
    // The tax number is compared for the seller only, as BT-32; a buyer's tax number goes into the
    // map but is not looked up in what was read.
    if (seller) {
        EXPECT_EQ(read.value(32), party.contains(tax_key) ? party.text(tax_key) : QString());
    }
}

TEST(EInvoiceTable, ReadingAnExportedFileGivesBackEveryTermOfItsMap) {
    QTemporaryDir work;
    const QString plain = work.filePath(QStringLiteral("plain.pdf"));
    write_plain_pdf(plain);
    for (const InvoiceCase &invoice : table()) {
        SCOPED_TRACE(invoice.label.toStdString());
        const DataMap map = invoice_map(invoice);
        const QString pdf = work.filePath(invoice.label + QStringLiteral(".pdf"));
        zugferd_export::write_zugferd_pdf(map, plain, pdf);
        const parser::Extraction read = parser::extract_invoice(pdf);
        // Stops this test before the dereference below when no e-invoice was recognised in the
        // PDF.
        ASSERT_TRUE(read.einvoice);
        const parser::EInvoice &einvoice = *read.einvoice;
        EXPECT_EQ(einvoice.attachment, QStringLiteral("factur-x.xml"));
        // The writer is handed this map directly; the preflight would refuse an amount due
        // without due date or terms, as EN 16931 does.
        QStringList broken;
        // Only the rule names are compared; the list must match as a whole, so an additional
        // finding fails the row too.
        for (const parser::RuleFinding &finding : einvoice.findings) {
            broken.append(finding.rule);
        }
        EXPECT_EQ(broken, invoice.label == QLatin1String("no-due-date-no-terms")
                              ? QStringList{QStringLiteral("BR-CO-25")}
                              : QStringList())
            << "schema and rules hold";
        expect_terms(map, einvoice.terms);
        expect_party(map.map(QStringLiteral("BG-4")), einvoice.terms, einvoice.seller_address,
                     true);
        expect_party(map.map(QStringLiteral("BG-7")), einvoice.terms, einvoice.buyer_address,
                     false);
        const DataMap::List &lines = map.list(QStringLiteral("BG-25"));
        // Both sizes are asserted because the loop indexes the two lists by the position in the
        // map.
        ASSERT_EQ(einvoice.lines.size(), qsizetype(lines.size()));
        ASSERT_EQ(read.items.size(), qsizetype(lines.size()));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            expect_terms(lines[i], einvoice.lines[qsizetype(i)]);
            // The items are the import's own view of the same lines. The comparison is by text, so
            // a net price of 2.990000 has to keep its six decimals.
            EXPECT_EQ(read.items[qsizetype(i)].line_total, lines[i].text(QStringLiteral("BT-131")));
            EXPECT_EQ(read.items[qsizetype(i)].unit_price, lines[i].text(QStringLiteral("BT-146")));
        }
        const DataMap::List &breakdown = map.list(QStringLiteral("BG-23"));
        // invoice_map writes one VAT breakdown per invoice; the loop would compare further ones by
        // position.
        ASSERT_EQ(einvoice.vat.size(), qsizetype(breakdown.size()));
        for (std::size_t i = 0; i < breakdown.size(); ++i) {
            expect_terms(breakdown[i], einvoice.vat[qsizetype(i)]);
        }
        EXPECT_EQ(read.net_total, map.text(QStringLiteral("BT-109")));
        EXPECT_EQ(read.gross_total, map.text(QStringLiteral("BT-112")));
    }
}

}  // namespace
}  // namespace tarvello::testing
