// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Reading received e-invoices of 1,000 positions: the whole extract-invoice
// program on an XRechnung in CII (written by our own generator) and in UBL
// (from a template here), and on a Factur-X PDF, each with the peak memory of
// its process; against `xmllint --noout` of the same XML. And, in this
// process, where the time goes: the whole reading, the schema check alone.
#include "child_process.h"
#include "invoice_maps.h"
#include "qt_bench_main.h"

#include "tarvello/core/decimal.h"
#include "tarvello/facturx/cii_writer.h"
#include "tarvello/io/xml_schema.h"
#include "tarvello/parser/einvoice_extraction.h"
#include "tarvello/parser/einvoice_xml.h"
#include "tarvello/zugferd_export/xrechnung.h"
#include "tarvello/zugferd_export/zugferd_pdf.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <libxml/parser.h>

namespace {

using namespace tarvello;

// Both the CII and the UBL invoice are built from this count, and the UBL totals are computed from
// it, so changing it keeps those sums right.
constexpr int kPositions = 1000;

// The values double as benchmark arguments: Arg(kUbl) passes 1, and range(0) is cast back to Form,
// so reordering them changes the numbers in the reported case names.
enum Form { kCii, kUbl, kPdf };

// Created on first use and removed with its contents when the program ends, so the paths file_of
// hands out stay valid for all benchmarks.
QTemporaryDir &folder() {
    static QTemporaryDir dir;
    return dir;
}

facturx::DataMap thousand_positions() {
    testing::InvoiceCase invoice;
    invoice.lines.clear();
    for (int i = 1; i <= kPositions; ++i) {
        // Quantities cycle through 1 to 9 and prices grow with i: position 1 is 2 × 3.01, position
        // 1000 is 2 × 3000.00. Padding the cents to two digits matters, as position 5 would
        // otherwise cost 15.5 and not 15.05.
        invoice.lines.push_back(
            {QString::number(i % 9 + 1), QStringLiteral("C62"),
             QStringLiteral("Artikel %1 aus dem Lager").arg(i),
             QStringLiteral("%1.%2").arg(i * 3).arg(i % 100, 2, 10, QLatin1Char('0'))});
    }
    facturx::DataMap map = testing::invoice_map(invoice);
    // The Factur-X PDF is made from this same map, so a change here affects both the CII and the
    // PDF case.
    map.insert(QStringLiteral("BT-24"), zugferd_export::XRECHNUNG_SPECIFICATION);
    return map;
}

// An XRechnung in UBL whose sums hold: every position 2 × 12.50.
QByteArray ubl_thousand_positions() {
    QByteArray lines;
    for (int i = 1; i <= kPositions; ++i) {
        // Quantity, price and line amount are fixed text that must agree with each other and with
        // the factor 25 in the totals below; change one and the sums no longer hold.
        lines += "<cac:InvoiceLine><cbc:ID>" + QByteArray::number(i) +
                 "</cbc:ID><cbc:InvoicedQuantity unitCode=\"C62\">2</cbc:InvoicedQuantity>"
                 "<cbc:LineExtensionAmount currencyID=\"EUR\">25.00</cbc:LineExtensionAmount>\n"
                 "  <cac:Item><cbc:Name>Artikel " +
                 QByteArray::number(i) +
                 " aus dem Lager</cbc:Name><cac:ClassifiedTaxCategory><cbc:ID>S</cbc:ID>"
                 "<cbc:Percent>19</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme>"
                 "</cac:ClassifiedTaxCategory></cac:Item>\n"
                 "  <cac:Price><cbc:PriceAmount currencyID=\"EUR\">12.50</cbc:PriceAmount>"
                 "</cac:Price></cac:InvoiceLine>\n";
    }
    const QByteArray net = QByteArray::number(25 * kPositions) + ".00";
    // The rate is read from text into a Decimal, so no binary rounding enters: 25000 × 0.19 gives
    // 4750.00, and with the gross of 29750.00 the net of 25000.00 adds up.
    const QByteArray vat =
        QByteArray::fromStdString((Decimal(25 * kPositions) * *Decimal::from_plain("0.19"))
                                      .to_fixed(2, Rounding::HalfAwayFromZero));
    const QByteArray gross =
        QByteArray::fromStdString((Decimal(25 * kPositions) * *Decimal::from_plain("1.19"))
                                      .to_fixed(2, Rounding::HalfAwayFromZero));
    // UBL's schema prescribes the order of the elements, with the invoice lines last, so new ones
    // must go in at their proper place; BM_SchemaCheck stops with an error if the result breaks
    // the schema.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
           "xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\" "
           "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">\n"
           "<cbc:CustomizationID>" +
           zugferd_export::XRECHNUNG_SPECIFICATION.toUtf8() +
           "</cbc:CustomizationID>\n"
           "<cbc:ProfileID>urn:fdc:peppol.eu:2017:poacc:billing:01:1.0</cbc:ProfileID>\n"
           "<cbc:ID>2024-1000</cbc:ID><cbc:IssueDate>2024-05-02</cbc:IssueDate>"
           "<cbc:DueDate>2024-06-01</cbc:DueDate><cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>\n"
           "<cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>"
           "<cbc:BuyerReference>991-01234-55</cbc:BuyerReference>\n"
           "<cac:AccountingSupplierParty><cac:Party><cbc:EndpointID schemeID=\"EM\">"
           "rechnung@lager.example</cbc:EndpointID>"
           "<cac:PostalAddress><cbc:StreetName>Hafenstraße 9</cbc:StreetName><cbc:CityName>Bremen"
           "</cbc:CityName><cbc:PostalZone>28195</cbc:PostalZone><cac:Country>"
           "<cbc:IdentificationCode>DE</cbc:IdentificationCode></cac:Country></cac:PostalAddress>"
           "<cac:PartyTaxScheme><cbc:CompanyID>DE135792468</cbc:CompanyID><cac:TaxScheme><cbc:ID>"
           "VAT</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme><cac:PartyLegalEntity>"
           "<cbc:RegistrationName>Lager Nord GmbH</cbc:RegistrationName></cac:PartyLegalEntity>"
           "</cac:Party></cac:AccountingSupplierParty>\n"
           "<cac:AccountingCustomerParty><cac:Party><cbc:EndpointID schemeID=\"EM\">"
           "einkauf@stadt.example</cbc:EndpointID>"
           "<cac:PostalAddress><cbc:StreetName>Rathausmarkt 1</cbc:StreetName><cbc:CityName>"
           "Hamburg</cbc:CityName><cbc:PostalZone>20095</cbc:PostalZone><cac:Country>"
           "<cbc:IdentificationCode>DE</cbc:IdentificationCode></cac:Country></cac:PostalAddress>"
           "<cac:PartyLegalEntity><cbc:RegistrationName>Stadt Musterhausen</cbc:RegistrationName>"
           "</cac:PartyLegalEntity></cac:Party></cac:AccountingCustomerParty>\n"
           "<cac:PaymentMeans><cbc:PaymentMeansCode>58</cbc:PaymentMeansCode>"
           "<cac:PayeeFinancialAccount><cbc:ID>DE02120300000000202051</cbc:ID>"
           "</cac:PayeeFinancialAccount></cac:PaymentMeans>\n"
           "<cac:TaxTotal><cbc:TaxAmount currencyID=\"EUR\">" +
           vat + "</cbc:TaxAmount><cac:TaxSubtotal><cbc:TaxableAmount currencyID=\"EUR\">" + net +
           "</cbc:TaxableAmount><cbc:TaxAmount currencyID=\"EUR\">" + vat +
           "</cbc:TaxAmount><cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>19</cbc:Percent>"
           "<cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:TaxCategory>"
           "</cac:TaxSubtotal></cac:TaxTotal>\n"
           "<cac:LegalMonetaryTotal><cbc:LineExtensionAmount currencyID=\"EUR\">" +
           net + "</cbc:LineExtensionAmount><cbc:TaxExclusiveAmount currencyID=\"EUR\">" + net +
           "</cbc:TaxExclusiveAmount><cbc:TaxInclusiveAmount currencyID=\"EUR\">" + gross +
           "</cbc:TaxInclusiveAmount><cbc:PayableAmount currencyID=\"EUR\">" + gross +
           "</cbc:PayableAmount></cac:LegalMonetaryTotal>\n" + lines + "</Invoice>\n";
}

// The QFile closes on return, so the data is flushed before a child process opens the path.
QString written(const QString &name, const QByteArray &data) {
    const QString path = folder().filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(data);
    }
    return path;
}

// The XML of each form, made once.
const QByteArray &xml_of(Form form) {
    static const QByteArray cii = facturx::generate_xml(thousand_positions());
    static const QByteArray ubl = ubl_thousand_positions();
    // Any form but kUbl gets the CII text, kPdf included.
    return form == kUbl ? ubl : cii;
}

// The file of each form, made once.
QString file_of(Form form) {
    // The first call makes all three files, whichever form is asked for. Callers therefore fetch
    // their path before the timed loop.
    static const QString cii = written(QStringLiteral("xrechnung-cii.xml"), xml_of(kCii));
    static const QString ubl = written(QStringLiteral("xrechnung-ubl.xml"), xml_of(kUbl));
    static const QString pdf = [] {
        // The export needs a visible PDF to put the invoice data into, so a plain one is written
        // first under a name of its own.
        const QString plain = folder().filePath(QStringLiteral("plain.pdf"));
        testing::write_plain_pdf(plain);
        const QString path = folder().filePath(QStringLiteral("factur-x.pdf"));
        zugferd_export::write_zugferd_pdf(thousand_positions(), plain, path);
        return path;
    }();
    return form == kCii ? cii : form == kUbl ? ubl : pdf;
}

// Shared by the program under test and its yardstick, so both are started, timed and measured in
// the same way, including the cost of the launcher that run_child puts in front.
void run_program(benchmark::State &state, const QString &program, QList<QByteArray> arguments) {
    // findExecutable returns an empty string for a tool that is not on the PATH; the case is then
    // reported as skipped with an error.
    if (program.isEmpty()) {
        state.SkipWithError("the program is not installed");
        return;
    }
    // The file goes last, after any options, as in "xmllint --noout xrechnung-cii.xml". The list
    // was taken by value, so the caller's is untouched.
    arguments.append(QFile::encodeName(file_of(Form(state.range(0)))));
    double peak = 0;
    for (auto _ : state) {
        const bench::ChildRun run = bench::run_child(QFile::encodeName(program), arguments);
        // False as well when the process could not be started or the launcher's report could not
        // be read, not just for a non-zero exit status.
        if (!run.succeeded) {
            state.SkipWithError("the program failed");
            return;
        }
        // Keeps the highest peak of all iterations: runs of 40 and 42 MiB report 42.
        peak = std::max(peak, run.peak_mib);
    }
    state.counters["peak_MiB"] = peak;
}

// 0: CII, 1: UBL, 2: Factur-X PDF.
void BM_ExtractInvoiceProgram(benchmark::State &state) {
    run_program(state, QStringLiteral(QUITTORA_EXTRACT_INVOICE), {});
}
// The work happens in a child process, whose CPU time does not count as this one's, so wall-clock
// time has to be used.
BENCHMARK(BM_ExtractInvoiceProgram)
    ->Arg(kCii)
    ->Arg(kUbl)
    ->Arg(kPdf)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The yardstick: libxml2's own tool only parsing the same XML.
void BM_XmllintNoout(benchmark::State &state) {
    run_program(state, QStandardPaths::findExecutable(QStringLiteral("xmllint")),
                {QByteArrayLiteral("--noout")});
}
// There is no kPdf case because xmllint parses XML, not PDF.
BENCHMARK(BM_XmllintNoout)->Arg(kCii)->Arg(kUbl)->Unit(benchmark::kMillisecond)->UseRealTime();

// Terms, schema check and record in this process; the schemas are compiled by
// the first run already, as in a reader that reads one file.
void BM_ReadEInvoiceInProcess(benchmark::State &state) {
    const QByteArray &xml = xml_of(Form(state.range(0)));
    for (auto _ : state) {
        // Decoding the bytes to a QString is inside the loop and so part of the measured time.
        parser::EInvoiceFile file{QString::fromUtf8(xml),
                                  parser::read_einvoice(xml, QStringLiteral("r.xml"), {})};
        benchmark::DoNotOptimize(parser::einvoice_extraction(file));
    }
}
// A kPdf case would only time the CII text again, since xml_of has no PDF of its own to give.
BENCHMARK(BM_ReadEInvoiceInProcess)->Arg(kCii)->Arg(kUbl)->Unit(benchmark::kMillisecond);

// The schema check alone on a parsed document.
void BM_SchemaCheck(benchmark::State &state) {
    const QByteArray &xml = xml_of(Form(state.range(0)));
    // Parsed once ahead of the loop so that only the check is timed. XML_PARSE_NONET keeps libxml2
    // from fetching anything over the network.
    xmlDoc *doc =
        xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    // The schema has to follow the same argument as the text: the UBL invoice schema for kUbl, the
    // EN 16931 one for CII.
    const char *schema = state.range(0) == kUbl
                             ? "qrc:/quittora/ubl-2.1/maindoc/UBL-Invoice-2.1.xsd"
                             : "qrc:/quittora/facturx-xsd/Factur-X_1.07.3_EN16931.xsd";
    for (auto _ : state) {
        // A faulty file ends the case, so a time is reported only for documents that pass.
        if (io::schema_faults(schema, doc, 10).count != 0) {
            state.SkipWithError("the file breaks its schema");
            break;
        }
    }
    // The document belongs to this function. The loop is left with break and not return so that it
    // is freed after a failure too.
    xmlFreeDoc(doc);
}
BENCHMARK(BM_SchemaCheck)->Arg(kCii)->Arg(kUbl)->Unit(benchmark::kMillisecond);

}  // namespace

// Stands outside the namespace because it supplies the program's entry point; the BENCHMARK lines
// above have registered their cases during static initialisation, before main runs.
QUITTORA_QT_BENCHMARK_MAIN()
