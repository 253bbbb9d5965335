// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// XRechnungen for public buyers, written by the export from the invoice value
// and judged by the Factur-X XSD and the official EN 16931 and XRechnung rules;
// and for every German rule the preflight guards, the finding it shows and the
// rule that rejects the file written without that check.
#include "ci_skip.h"
#include "invoice_builder.h"
#include "outside_tools.h"
#include "preflight_findings.h"
#include "qstring_printer.h"
#include "xml_query.h"

#include "tarvello/core/invoice_types.h"
#include "tarvello/core/tax_modes.h"
#include "tarvello/parser/extraction.h"
#include "tarvello/zugferd_export/preflight.h"
#include "tarvello/zugferd_export/xrechnung.h"
#include "tarvello/zugferd_export/zugferd_pdf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvello::testing {
namespace {

using Changes = std::initializer_list<std::pair<const char *, const char *>>;

// The invoice with fields set, added where it has none yet.
InvoiceFields set(InvoiceFields invoice, Changes changes) {
    // Changes apply in list order, so a key given twice ends with its last value. An empty value
    // does not remove a field but leaves it with an empty string, which is how the guards further
    // down take data away.
    for (const auto &[key, value] : changes) {
        const QString name = QString::fromUtf8(key);
        auto found = std::find_if(invoice.fields.begin(), invoice.fields.end(),
                                  [&](const auto &field) { return field.first == name; });
        // emplace_back can move the elements and invalidates the end iterator, so found is taken
        // anew from the last position before it is used.
        if (found == invoice.fields.end()) {
            invoice.fields.emplace_back(name, QString());
            found = invoice.fields.end() - 1;
        }
        found->second = QString::fromUtf8(value);
    }
    return invoice;
}

// A town hall as buyer, and a seller with everything the German rules want.
InvoiceFields to_public_buyer(InvoiceFields invoice) {
    // These values overwrite fields that the invoice already has. Callers therefore apply
    // to_public_buyer first and their own changes afterwards, as credit_note does.
    invoice = set(std::move(invoice), {{"buyer_name", "Stadtverwaltung Musterstadt"},
                                       {"buyer_address", "Rathausplatz 1, 54321 Musterstadt"},
                                       {"buyer_reference", "04011000-1234512345-06"},
                                       {"buyer_endpoint", "rechnung@musterstadt.de"},
                                       {"seller_contact", "Erika Muster"},
                                       {"seller_phone", "+49 30 1234567"},
                                       {"seller_email", "buero@muster-gmbh.de"},
                                       {"seller_endpoint", "buero@muster-gmbh.de"},
                                       {"seller_iban", "DE02120300000000202051"},
                                       {"seller_bic", "BYLADEM1001"},
                                       {"seller_bank", "Musterbank"}});
    // The index has to fit the form of buyer_endpoint: 1 goes with the e-mail address here, while
    // exports uses 2 for 0088:4000001123452 and 3 for a Leitweg-ID. The seller's endpoint stays an
    // e-mail address with index 3, so the index describes the buyer's address.
    invoice.endpoint_scheme_index = 1;
    return invoice;
}

// The default -1 leaves the row's tax_mode as position made it, so the row follows the invoice.
// Mode numbers start at 0, which is why the test is for zero or more and not for a non-zero value.
InvoiceRow row(const char *description, const char *total, int mode = -1) {
    InvoiceRow item = position(QStringLiteral("1"), QStringLiteral("Stück"),
                               QString::fromUtf8(description), QString::fromUtf8(total));
    if (mode >= 0) {
        item.tax_mode = mode;
    }
    return item;
}

// A credit note to the town hall, refunded to its account.
InvoiceFields credit_note() {
    // The refund IBAN is entered in groups with spaces on purpose: the export test expects it in
    // the XML without them, as DE89370400440532013000.
    InvoiceFields invoice =
        set(to_public_buyer(valid_invoice()), {{"invoice_number", "GS-2024-001"},
                                               {"preceding_invoice_number", "RE-2024-001"},
                                               {"preceding_invoice_date", "15.03.2024"},
                                               {"buyer_iban", "DE89 3704 0044 0532 0130 00"}});
    // The type is a member of its own and not one of the named fields, so set cannot change it.
    invoice.invoice_type_index = INVOICE_CREDIT_NOTE;
    return invoice;
}

// The label becomes the name of the XML file, so it has to be unique. With two equal labels one
// file would replace the other, and the number of reports would fall below the size of the table.
struct Export {
    const char *label;
    InvoiceFields invoice;
};

std::vector<Export> exports() {
    const InvoiceFields plain = to_public_buyer(valid_invoice());
    // Here both parties use an identifier with a numeric prefix before the colon, so the two
    // endpoints change together with the index.
    InvoiceFields by_peppol = set(
        plain, {{"buyer_endpoint", "0088:4000001123452"}, {"seller_endpoint", "9930:DE123456789"}});
    by_peppol.endpoint_scheme_index = 2;
    InvoiceFields by_leitweg_id = set(plain, {{"buyer_endpoint", "991-33333TEST-33"}});
    by_leitweg_id.endpoint_scheme_index = 3;
    // Most entries change one thing about the plain invoice; those with other tax modes are built
    // from their own rows and totals. In the entry with two rates the VAT is 100,00 x 0.19 + 50,00
    // x 0.07 = 19,00 + 3,50 = 22,50, which gives the gross 172,50. The last entry covers an amount
    // due of zero.
    return {
        {"19-percent", plain},
        {"7-percent", to_public_buyer(in_tax_mode(TAX_REDUCED, {row("Fachbuch", "100,00")},
                                                  "100,00", "7,00", "107,00"))},
        {"7-and-19-percent",
         to_public_buyer(in_tax_mode(
             TAX_STANDARD, {row("Beratung", "100,00"), row("Fachbuch", "50,00", TAX_REDUCED)},
             "150,00", "22,50", "172,50"))},
        {"reverse-charge",
         set(to_public_buyer(in_tax_mode(TAX_REVERSE_CHARGE, {row("Reinigung", "100,00")}, "100,00",
                                         "0,00", "100,00")),
             {{"buyer_vat_id", "DE987654321"}})},
        {"leitweg-id-without-fine-part", set(plain, {{"buyer_reference", "04011000-45"}})},
        {"other-buyer-reference", set(plain, {{"buyer_reference", "Bestellung 4711"}})},
        {"leitweg-id-as-electronic-address", by_leitweg_id},
        {"peppol-ids", by_peppol},
        {"service-period", set(plain, {{"service_date", "01.03.2024 - 31.03.2024"}})},
        {"buyer-in-austria",
         set(plain, {{"buyer_address", "Wiener Str. 1, 1010 Wien, Österreich"}})},
        {"skonto", set(plain, {{"payment_terms",
                                "2 % Skonto bei Zahlung innerhalb von 10 Tagen, 30 Tage netto"}})},
        {"credit-note", credit_note()},
        {"nothing-to-pay", to_public_buyer(in_tax_mode(TAX_STANDARD, {row("Kulanz", "0,00")},
                                                       "0,00", "0,00", "0,00"))},
    };
}

// A failed assertion leaves only this function. The failure is recorded, but the calling test goes
// on.
void write(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void expect_schema_valid(const QString &file) {
    const QString xsd = schema_folder();
    // Without a schema folder this check does nothing, and the caller continues with its other
    // checks.
    if (xsd.isEmpty()) {
        return;
    }
    // xmllint exits with a code other than 0 when the file breaks the schema, so the exit code is
    // the verdict and its error output serves as the message.
    const ToolRun lint = run_tool(QStringLiteral("xmllint"),
                                  {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                   xsd + QStringLiteral("/Factur-X_1.07.3_EN16931.xsd"), file});
    EXPECT_EQ(lint.exit_code, 0) << lint.errors.constData();
}

// Each invoice is exported, read back and compared on its own; the two rule sets then run once
// over the whole folder. The folder may therefore hold nothing but the exported files.
TEST(XRechnung, ExportsPassTheSchemaAndBothRuleSets) {
    QTemporaryDir work;
    const QString folder = work.filePath(QStringLiteral("xml"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::vector<Export> table = exports();
    for (const Export &row : table) {
        const QString file =
            folder + QLatin1Char('/') + QString::fromUtf8(row.label) + QStringLiteral(".xml");
        // An export that throws is recorded as a failure and the loop moves on, so one bad entry
        // does not hide the results of the others.
        try {
            zugferd_export::create_xrechnung(row.invoice, file);
        } catch (const std::exception &error) {
            ADD_FAILURE() << row.label << ": " << error.what();
            continue;
        }
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << row.label;
        const QByteArray xml = written.readAll();
        // Comparing whole lists also checks the number of elements: a missing ID or a second one
        // fails just like a wrong value. The comparisons of the buyer reference and the IBAN work
        // the same way.
        EXPECT_EQ(
            xpath_values(xml, QStringLiteral("//ram:GuidelineSpecifiedDocumentContextParameter/"
                                             "ram:ID")),
            QStringList{zugferd_export::XRECHNUNG_SPECIFICATION})
            << row.label;
        // The reference has to arrive exactly as entered, whether it is a Leitweg-ID or free text
        // such as Bestellung 4711.
        EXPECT_EQ(xpath_values(xml, QStringLiteral("//ram:BuyerReference")),
                  QStringList{row.invoice.field(QStringLiteral("buyer_reference"))})
            << row.label;
        // A refund goes to the buyer's account, every other payment to the seller's.
        const QString payee = row.invoice.invoice_type_index == INVOICE_CREDIT_NOTE
                                  ? QStringLiteral("DE89370400440532013000")
                                  : QStringLiteral("DE02120300000000202051");
        EXPECT_EQ(xpath_values(xml, QStringLiteral("//ram:PayeePartyCreditorFinancialAccount/"
                                                   "ram:IBANID")),
                  QStringList{payee})
            << row.label;
        expect_schema_valid(file);
        // Received by the import, our own file passes its schema and rules too.
        const parser::Extraction read = parser::extract_invoice(file);
        // The next line dereferences einvoice, so the test has to stop here if the import did not
        // recognise the file as an e-invoice.
        ASSERT_TRUE(read.einvoice) << row.label;
        EXPECT_EQ(read.einvoice->findings, QList<parser::RuleFinding>()) << row.label;
    }
    // Both runs take the folder and not a single file, so they have to wait until the loop has
    // written all exports.
    const SchematronResult en16931 = run_en16931_rules(folder);
    const SchematronResult xrechnung = run_xrechnung_rules(folder);
    // A rule set that did not run has no failures to show, which would look like a pass. One
    // missing set is enough to stop relying on the results.
    if (!en16931.not_run_because.isEmpty() || !xrechnung.not_run_because.isEmpty()) {
        QUITTORA_SKIP_OR_FAIL_IN_CI("rules not run: " << en16931.not_run_because.toStdString()
                                                      << xrechnung.not_run_because.toStdString());
    }
    // The 13 invoices in the table need 13 reports. A file without a report would not appear in
    // the loops below and so would go unnoticed. The map therefore has to hold an entry, with an
    // empty list, for a file that passes.
    EXPECT_EQ(xrechnung.fatal_by_file.size(), qsizetype(table.size()));
    for (const SchematronResult *rules : {&en16931, &xrechnung}) {
        for (auto it = rules->fatal_by_file.cbegin(); it != rules->fatal_by_file.cend(); ++it) {
            EXPECT_EQ(it.value(), QStringList()) << it.key().toStdString();
        }
    }
    // Warnings count only for the XRechnung rules; those of the EN 16931 set are not looked at
    // here.
    for (auto it = xrechnung.warnings_by_file.cbegin(); it != xrechnung.warnings_by_file.cend();
         ++it) {
        EXPECT_EQ(it.value(), QStringList()) << it.key().toStdString();
    }
}

// The XRechnung preflight's text for the invoice, or "" when it passes.
std::string xrechnung_finding(const InvoiceFields &invoice) {
    return finding_of(invoice, zugferd_export::validate_xrechnung_data);
}

// One way to spoil a valid XRechnung. With an empty rule the case tests the preflight alone;
// otherwise the invoice is also written to a file that has to break that rule. The rule must not
// be null, since its first character is read.
struct Guard {
    const char *label;
    // An initializer_list does not own its pairs. They live as long as the guards array because
    // that array is initialised in place; a Guard copied to somewhere that outlives the array
    // would refer to pairs that are gone.
    Changes changes;
    // Only a part of the preflight's text, searched for anywhere in it, so it can stop before the
    // advice that follows.
    const char *finding;
    // The German rule that rejects the file written without the check ("" none in this release).
    const char *rule;
    int invoice_type = INVOICE_COMMERCIAL;
};

// Tests each guard from two sides: the preflight has to report the finding, and where a rule is
// named, the same invoice written without that preflight has to break it. This ties each such
// finding to a rule that really rejects the file.
TEST(XRechnung, PreflightGuardsEveryGermanRuleWithItsOwnFinding) {
    // Each entry starts from an invoice that is otherwise complete. Two entries can share a
    // finding and still differ in the rule: without any contact data the file breaks BR-DE-2,
    // without only the name BR-DE-5. Some wrong values differ from a good one by a single digit,
    // such as the Leitweg-ID ending in 07 where to_public_buyer has 06. The credit note without a
    // refund account still has the seller's IBAN, which does not count for a refund.
    const Guard guards[] = {
        {"no-buyer-reference",
         {{"buyer_reference", ""}},
         "Leitweg-ID / Käuferreferenz fehlt",
         "BR-DE-15"},
        {"no-seller-contact",
         {{"seller_contact", ""}, {"seller_phone", ""}, {"seller_email", ""}},
         "Ansprechpartner des Rechnungsstellers fehlt.",
         "BR-DE-2"},
        {"no-contact-point",
         {{"seller_contact", ""}},
         "Ansprechpartner des Rechnungsstellers fehlt.",
         "BR-DE-5"},
        {"no-telephone",
         {{"seller_phone", ""}},
         "Telefonnummer des Rechnungsstellers fehlt.",
         "BR-DE-6"},
        {"no-e-mail",
         {{"seller_email", ""}},
         "E-Mail-Adresse des Rechnungsstellers fehlt.",
         "BR-DE-7"},
        {"telephone-without-digits",
         {{"seller_phone", "Zentrale 12"}},
         "Telefonnummer des Rechnungsstellers „Zentrale 12“ enthält keine drei Ziffern.",
         "BR-DE-27"},
        {"e-mail-without-domain",
         {{"seller_email", "buero@muster"}},
         "E-Mail-Adresse des Rechnungsstellers „buero@muster“ ist keine gültige E-Mail-Adresse.",
         "BR-DE-28"},
        {"no-iban",
         {{"seller_iban", ""}, {"seller_bic", ""}},
         "Zahlungsanweisung fehlt",
         "BR-DE-1"},
        {"no-seller-electronic-address",
         {{"seller_endpoint", ""}},
         "Elektronische Adresse des Rechnungsstellers fehlt.",
         ""},
        {"seller-electronic-address-of-no-scheme",
         {{"seller_endpoint", "1234:abc"}},
         "Elektronische Adresse des Rechnungsstellers „1234:abc“ ist weder",
         ""},
        {"no-buyer-electronic-address",
         {{"buyer_endpoint", ""}},
         "Elektronische Empfängeradresse fehlt",
         ""},
        {"buyer-e-mail-that-is-none",
         {{"buyer_endpoint", "rechnung(at)musterstadt.de"}},
         "Elektronische Empfängeradresse „rechnung(at)musterstadt.de“ passt nicht",
         ""},
        {"leitweg-id-with-wrong-check-digits",
         {{"buyer_reference", "04011000-1234512345-07"}},
         "Leitweg-ID „04011000-1234512345-07“: Die Prüfziffern stimmen nicht.",
         ""},
        {"seller-without-postcode-and-city",
         {{"seller_address", "Musterweg 4"}},
         "Rechnungssteller: Postleitzahl und Ort konnten nicht sicher erkannt werden.",
         ""},
        {"buyer-without-postcode-and-city",
         {{"buyer_address", "Rathausplatz 1"}},
         "Rechnungsempfänger: Postleitzahl und Ort konnten nicht sicher erkannt werden.",
         ""},
        {"buyer-abroad-without-postcode",
         {{"buyer_address", "1 Main Street, Dublin 2, Irland"}},
         "Rechnungsempfänger: Postleitzahl fehlt. Die XRechnung verlangt sie",
         "BR-DE-9"},
        {"credit-note-without-refund-account",
         {{"preceding_invoice_number", "RE-2024-001"}, {"preceding_invoice_date", "15.03.2024"}},
         "Zahlungsanweisung fehlt: Die XRechnung einer Gutschrift oder Erstattung verlangt das "
         "Konto, auf das erstattet wird.",
         "BR-DE-1",
         INVOICE_CREDIT_NOTE},
        {"refund-account-that-is-none",
         {{"preceding_invoice_number", "RE-2024-001"},
          {"preceding_invoice_date", "15.03.2024"},
          {"buyer_iban", "DE89 3704 0044 0532 0130 01"}},
         "IBAN für die Erstattung: Die IBAN „DE89 3704 0044 0532 0130 01“ ist ungültig",
         "",
         INVOICE_CREDIT_NOTE},
    };
    QTemporaryDir work;
    const QString folder = work.filePath(QStringLiteral("xml"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Holds only the files that were written for a named rule, so cases without a rule play no
    // part in the final loop.
    std::map<std::string, std::string> rule_of_file;
    for (const Guard &guard : guards) {
        // The guard's changes come last so that its empty or wrong values replace the good ones
        // from to_public_buyer.
        InvoiceFields invoice = set(to_public_buyer(valid_invoice()), guard.changes);
        invoice.invoice_type_index = guard.invoice_type;
        EXPECT_NE(xrechnung_finding(invoice).find(guard.finding), std::string::npos)
            << guard.label << ": " << xrechnung_finding(invoice);
        if (*guard.rule == '\0') {
            continue;
        }
        // The same invoice written as if the German rules were not checked.
        facturx::DataMap map = zugferd_export::validate_zugferd_data(invoice);
        // Adds to the map that validate_zugferd_data has just returned, so the order is fixed. The
        // file gets its XRechnung terms although validate_xrechnung_data is not called for it.
        zugferd_export::add_xrechnung_terms(map, invoice);
        // The reports are looked up under this name, so it includes the extension but not the
        // folder.
        const std::string name = std::string(guard.label) + ".xml";
        write(folder + QLatin1Char('/') + QString::fromStdString(name),
              zugferd_export::checked_cii_xml(map));
        rule_of_file[name] = guard.rule;
    }
    const SchematronResult rules = run_xrechnung_rules(folder);
    // Without results each lookup below would find an empty list and blame the guards for rules
    // that never ran.
    if (!rules.not_run_because.isEmpty()) {
        QUITTORA_SKIP_OR_FAIL_IN_CI(
            "XRechnung rules not run: " << rules.not_run_because.toStdString());
    }
    for (const auto &[name, rule] : rule_of_file) {
        const QString file = QString::fromStdString(name);
        // A rule can be reported as fatal or as a warning, so both lists are joined. A file
        // without a report gives two empty lists, and the expectation then fails.
        const QStringList failed =
            rules.fatal_by_file.value(file) + rules.warnings_by_file.value(file);
        // Other rules may fail as well, since one missing value can break several; the named rule
        // only has to be among them.
        EXPECT_TRUE(failed.contains(QString::fromStdString(rule)))
            << name << " should fail " << rule << ", fails " << failed.join(' ').toStdString();
    }
}

}  // namespace
}  // namespace tarvello::testing
