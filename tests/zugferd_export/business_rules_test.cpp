// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The preflight against the official EN 16931 rules for CII: the amounts, dates
// and tax numbers of each edge invoice are written by hand as the CII elements
// those rules read, and the official schematron (run by Saxon) judges them. An
// invoice must pass the preflight exactly when the rules accept it.
#include "ci_skip.h"
#include "invoice_builder.h"
#include "tarvello/zugferd_export/preflight.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace tarvello::zugferd_export {
namespace {

using testing::valid_invoice;

// Compares two verdicts on a table of edge invoices with the one expected for each. An Edge holds
// the typed texts; invoice_of turns it into the preflight's input, and facts_of gathers the
// amounts, from the preflight's map if it passes or from the typed texts if it throws. cii writes
// these facts as XML, one Saxon run turns the whole input folder into reports, and fatal_rules
// reads which rules each one breaks. An edge's index names its XML and its report, so the table,
// the files and the preflight results must keep the same order.
const QString VALIDATION_DIR = QStringLiteral(QUITTORA_VALIDATION_DIR);
const QString SAXON_JAR = QStringLiteral("/usr/share/java/Saxon-HE.jar");

// The rules about sums, rounding and the seller's identity; the rest of the
// schematron asks for elements this sketch of an invoice leaves out.
const std::set<QString> RULES = {
    "BR-CO-9",  "BR-CO-09", "BR-CO-10", "BR-CO-13", "BR-CO-14", "BR-CO-15",
    "BR-CO-16", "BR-CO-25", "BR-CO-26", "BR-S-02",  "BR-S-08",  "BR-S-09",
};

// What the rules look at, as CII amount texts.
struct CiiFacts {
    QStringList line_totals;  // BT-131
    QString line_sum;         // BT-106
    // One text stands for both terms, so facts_of has to check that they agree in the map.
    QString tax_basis;        // BT-109 and BT-116
    QString vat;              // BT-110 and BT-117
    QString gross;            // BT-112
    QString due;              // BT-115
    QString rate;             // BT-119 and BT-152
    // Only the presence of a date reaches the XML; cii writes a fixed day.
    bool due_date = false;    // BT-9
    bool terms = false;       // BT-20
    // The three numbers are left out of the XML when empty.
    QString seller_tax;
    QString seller_vat;
    QString buyer_vat;
};

QString escaped(const QString &text) { return text.toHtmlEscaped(); }

QString tax_registration(const QString &id, const char *scheme) {
    if (id.isEmpty()) {
        // The rules ask whether a registration exists, so a missing number must be a missing
        // element and not an empty one.
        return {};
    }
    return QStringLiteral(
               "<ram:SpecifiedTaxRegistration><ram:ID schemeID=\"%1\">%2</ram:ID>"
               "</ram:SpecifiedTaxRegistration>")
        .arg(QString::fromLatin1(scheme), escaped(id));
}

// As the export does it: a seller without VAT number is named by the tax number.
QString seller_identifier(const CiiFacts &facts) {
    // BR-CO-26 wants a seller identifier, a legal registration or a VAT number. With the tax
    // number "12/345/67890" alone, that number becomes the identifier; with a VAT number the rule
    // is already met, and with neither number nothing is written and the rule fails.
    if (facts.seller_tax.isEmpty() || !facts.seller_vat.isEmpty()) {
        return {};
    }
    return QStringLiteral("<ram:ID>%1</ram:ID>").arg(escaped(facts.seller_tax));
}

QString cii(const CiiFacts &facts) {
    // Format 102 is year, month and day without separators, here 15 March 2024. The same element
    // serves as issue date and as due date.
    const QString date =
        QStringLiteral("<udt:DateTimeString format=\"102\">20240315</udt:DateTimeString>");
    QString lines;
    for (qsizetype i = 0; i < facts.line_totals.size(); ++i) {
        // Each line repeats the invoice's one rate under category S, so all lines fall into the
        // single VAT breakdown written further down.
        lines += QStringLiteral(
                     "<ram:IncludedSupplyChainTradeLineItem><ram:AssociatedDocumentLineDocument>"
                     "<ram:LineID>%1</ram:LineID></ram:AssociatedDocumentLineDocument>"
                     "<ram:SpecifiedLineTradeSettlement><ram:ApplicableTradeTax><ram:TypeCode>VAT"
                     "</ram:TypeCode><ram:CategoryCode>S</ram:CategoryCode>"
                     "<ram:RateApplicablePercent>%2</ram:RateApplicablePercent>"
                     "</ram:ApplicableTradeTax><ram:SpecifiedTradeSettlementLineMonetarySummation>"
                     "<ram:LineTotalAmount>%3</ram:LineTotalAmount>"
                     "</ram:SpecifiedTradeSettlementLineMonetarySummation>"
                     "</ram:SpecifiedLineTradeSettlement></ram:IncludedSupplyChainTradeLineItem>")
                     .arg(i + 1)
                     .arg(facts.rate, facts.line_totals.at(i));
    }
    QString terms;
    // The element is written only if it has a child. Either child alone satisfies BR-CO-25.
    if (facts.terms || facts.due_date) {
        terms =
            QStringLiteral("<ram:SpecifiedTradePaymentTerms>%1%2</ram:SpecifiedTradePaymentTerms>")
                .arg(facts.terms ? QStringLiteral("<ram:Description>Zahlbar</ram:Description>")
                                 : QString(),
                     facts.due_date ? QStringLiteral("<ram:DueDateDateTime>") + date +
                                          QStringLiteral("</ram:DueDateDateTime>")
                                    : QString());
    }
    // The first arg call fills %1 to %9 and the second %10 to %13, by number and not by place in
    // the text: %13, the seller's identifier, stands before the name. %6 and %7 occur twice, so
    // VAT and tax basis are the same in breakdown and totals. The second call also scans what the
    // first inserted, so those values must not contain a percent sign followed by a digit.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<rsm:CrossIndustryInvoice "
               "xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\" "
               "xmlns:ram=\"urn:un:unece:uncefact:data:standard:"
               "ReusableAggregateBusinessInformationEntity:100\" "
               "xmlns:udt=\"urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100\">"
               "<rsm:ExchangedDocument><ram:ID>RE-1</ram:ID><ram:TypeCode>380</ram:TypeCode>"
               "<ram:IssueDateTime>%1</ram:IssueDateTime></rsm:ExchangedDocument>"
               "<rsm:SupplyChainTradeTransaction>%2"
               "<ram:ApplicableHeaderTradeAgreement>"
               "<ram:SellerTradeParty>%13<ram:Name>Muster "
               "GmbH</ram:Name>%3%4</ram:SellerTradeParty>"
               "<ram:BuyerTradeParty><ram:Name>Kunde AG</ram:Name>%5</ram:BuyerTradeParty>"
               "</ram:ApplicableHeaderTradeAgreement>"
               "<ram:ApplicableHeaderTradeSettlement><ram:InvoiceCurrencyCode>EUR"
               "</ram:InvoiceCurrencyCode>"
               "<ram:ApplicableTradeTax><ram:CalculatedAmount>%6</ram:CalculatedAmount>"
               "<ram:TypeCode>VAT</ram:TypeCode><ram:BasisAmount>%7</ram:BasisAmount>"
               "<ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>%8"
               "</ram:RateApplicablePercent></ram:ApplicableTradeTax>%9"
               "<ram:SpecifiedTradeSettlementHeaderMonetarySummation>"
               "<ram:LineTotalAmount>%10</ram:LineTotalAmount>"
               "<ram:TaxBasisTotalAmount>%7</ram:TaxBasisTotalAmount>"
               "<ram:TaxTotalAmount currencyID=\"EUR\">%6</ram:TaxTotalAmount>"
               "<ram:GrandTotalAmount>%11</ram:GrandTotalAmount>"
               "<ram:DuePayableAmount>%12</ram:DuePayableAmount>"
               "</ram:SpecifiedTradeSettlementHeaderMonetarySummation>"
               "</ram:ApplicableHeaderTradeSettlement></rsm:SupplyChainTradeTransaction>"
               "</rsm:CrossIndustryInvoice>")
        .arg(date, lines, tax_registration(facts.seller_tax, "FC"),
             tax_registration(facts.seller_vat, "VA"), tax_registration(facts.buyer_vat, "VA"),
             facts.vat, facts.tax_basis, facts.rate, terms)
        .arg(facts.line_sum, facts.gross, facts.due, seller_identifier(facts));
}

// The official schematron, plus BR-CO-25 in the words of EN 16931 (its CII
// release carries no test for it): an amount due above zero needs a due date or
// payment terms.
QString wrapper_stylesheet() {
    // An importing stylesheet takes precedence over what it imports, so this template for "/" runs
    // first and apply-imports then hands the document to the schematron. The report element gives
    // both results a common root. The added check uses the same failed-assert element and fatal
    // flag as the schematron, so fatal_rules finds it without a special case.
    return QStringLiteral(
               "<xsl:stylesheet version=\"2.0\" "
               "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
               "xmlns:svrl=\"http://purl.oclc.org/dsdl/svrl\" "
               "xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\" "
               "xmlns:ram=\"urn:un:unece:uncefact:data:standard:"
               "ReusableAggregateBusinessInformationEntity:100\">"
               "<xsl:import href=\"%1\"/>"
               "<xsl:template match=\"/\"><report><xsl:apply-imports/>"
               "<xsl:for-each select=\"/rsm:CrossIndustryInvoice/rsm:SupplyChainTradeTransaction/"
               "ram:ApplicableHeaderTradeSettlement\">"
               "<xsl:if test=\"xs:decimal(ram:SpecifiedTradeSettlementHeaderMonetarySummation/"
               "ram:DuePayableAmount) &gt; 0 and not(ram:SpecifiedTradePaymentTerms/"
               "ram:DueDateDateTime) and not(ram:SpecifiedTradePaymentTerms/ram:Description)\" "
               "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
               "<svrl:failed-assert id=\"BR-CO-25\" flag=\"fatal\"/></xsl:if>"
               "</xsl:for-each></report></xsl:template></xsl:stylesheet>")
        .arg(QUrl::fromLocalFile(VALIDATION_DIR + QStringLiteral("/EN16931-CII-validation.xslt"))
                 .toString());
}

// The fatal findings among RULES of one report.
std::set<QString> fatal_rules(const QString &report_path) {
    QFile file(report_path);
    std::set<QString> rules;
    if (!file.open(QIODevice::ReadOnly)) {
        // An empty set alone would read as an accepted invoice, so a missing report has to fail
        // the test here.
        ADD_FAILURE() << "no report " << report_path.toStdString();
        return rules;
    }
    QXmlStreamReader xml(&file);
    while (xml.readNextStartElement() || !xml.atEnd()) {
        // name() is the local name, without the svrl prefix. Findings with another flag, such as
        // warnings, do not make an invoice invalid.
        if (xml.isStartElement() && xml.name() == QStringLiteral("failed-assert") &&
            xml.attributes().value(QStringLiteral("flag")) == QStringLiteral("fatal")) {
            const QString id = xml.attributes().value(QStringLiteral("id")).toString();
            if (RULES.count(id) > 0) {
                rules.insert(id);
            }
        }
        if (!xml.isStartElement()) {
            xml.readNext();
        }
    }
    return rules;
}

// One row of the test table. Amounts are written with a decimal point, as CII wants them;
// invoice_of changes them to commas for the preflight. The defaults describe an invoice at 19 %
// with due date, terms and both seller numbers, so a row names only what it changes. An empty text
// means the item is absent. The pointers are not copied, so they must point to text that outlives
// the edge, such as literals.
struct Edge {
    // Names the edge in failure messages.
    const char *what;
    QStringList line_totals;  // as typed, two decimals
    const char *net;
    const char *vat;
    const char *gross;
    const char *rate = "19";
    const char *due_date = "29.03.2024";
    const char *terms = "Zahlbar sofort";
    const char *seller_tax = "12/345/67890";
    const char *seller_vat = "DE123456789";
    const char *buyer_vat = "";
    // The verdict expected from the official rules and from the preflight alike.
    bool valid = true;

    // The same invoice with one text changed.
    Edge with(const char *Edge::*field, const char *value) const {
        // Works on a copy, so one base edge can start many rows and calls can be chained. The
        // member pointer picks the field: with(&Edge::rate, "7") changes only the rate.
        Edge changed = *this;
        changed.*field = value;
        return changed;
    }
    Edge invalid() const {
        // Changes only the expected verdict; the texts that break a rule come from the other
        // calls.
        Edge changed = *this;
        changed.valid = false;
        return changed;
    }
};

Edge edge(const char *what, const QStringList &line_totals, const char *net, const char *vat,
          const char *gross) {
    // Sets the fields that have no default and leaves the rest as declared.
    Edge made;
    made.what = what;
    made.line_totals = line_totals;
    made.net = net;
    made.vat = vat;
    made.gross = gross;
    return made;
}

QStringList repeated(int count, const char *total) {
    // repeated(3, "33.33") gives three lines that add up to 99.99.
    QStringList totals;
    for (int i = 0; i < count; ++i) {
        totals << QString::fromLatin1(total);
    }
    return totals;
}

// Turns "100.00" into "100,00". Each point becomes a comma, so the text must not have thousands
// separators.
QString german(const char *plain) { return QString::fromLatin1(plain).replace('.', ','); }

InvoiceFields invoice_of(const Edge &edge) {
    InvoiceFields invoice = testing::with(valid_invoice(), {{"vat_rate", edge.rate},
                                                            {"due_date", edge.due_date},
                                                            {"payment_terms", edge.terms},
                                                            {"seller_tax", edge.seller_tax},
                                                            {"seller_vat_id", edge.seller_vat},
                                                            {"buyer_vat_id", edge.buyer_vat}});
    // This changes entries that valid_invoice already has; a key missing there would not be added.
    for (auto &[key, text] : invoice.fields) {
        if (key == QStringLiteral("net")) text = german(edge.net);
        if (key == QStringLiteral("vat")) text = german(edge.vat);
        if (key == QStringLiteral("gross")) text = german(edge.gross);
    }
    // The rows of the valid invoice would otherwise count towards the sum of the lines.
    invoice.rows.clear();
    for (const QString &total : edge.line_totals) {
        // A third of an hour at the line total's rate, 10 % off: the table's
        // price and discount cells carry no weight here, only the line total.
        InvoiceRow row =
            testing::position(QStringLiteral("0,3333"), QStringLiteral("Std."),
                              QStringLiteral("Beratung"), QString(total).replace('.', ','));
        // Needs a row of at least six cells.
        row.cells[5] = QStringLiteral("10 %");
        invoice.rows.push_back(row);
    }
    return invoice;
}

// As the preflight's map says, when it passes.
CiiFacts facts_of(const facturx::DataMap &map, const Edge &edge) {
    CiiFacts facts;
    // Taken in the map's order, one CII line for each entry.
    for (const facturx::DataMap &line : map.list(QStringLiteral("BG-25"))) {
        facts.line_totals << line.text(QStringLiteral("BT-131"));
    }
    // Each edge has one rate, so the first breakdown is the one to read. The list must not be
    // empty.
    const facturx::DataMap &breakdown = map.list(QStringLiteral("BG-23")).at(0);
    facts.line_sum = map.text(QStringLiteral("BT-106"));
    facts.tax_basis = map.text(QStringLiteral("BT-109"));
    // The XML has room for only one of the two values, so a difference between breakdown and total
    // would go unseen by the rules. It is reported here instead, and likewise for the VAT below.
    EXPECT_EQ(breakdown.text(QStringLiteral("BT-116")), facts.tax_basis) << edge.what;
    facts.vat = map.text(QStringLiteral("BT-110"));
    EXPECT_EQ(breakdown.text(QStringLiteral("BT-117")), facts.vat) << edge.what;
    facts.gross = map.text(QStringLiteral("BT-112"));
    facts.due = map.text(QStringLiteral("BT-115"));
    facts.rate = breakdown.text(QStringLiteral("BT-119"));
    facts.due_date = map.contains(QStringLiteral("BT-9"));
    facts.terms = map.contains(QStringLiteral("BT-20"));
    const facturx::DataMap &seller = map.map(QStringLiteral("BG-4"));
    const facturx::DataMap &buyer = map.map(QStringLiteral("BG-7"));
    // A number absent from the party's map becomes an empty text, which cii then leaves out.
    const auto value = [](const facturx::DataMap &party, const char *key) {
        const QString name = QString::fromLatin1(key);
        return party.contains(name) ? party.text(name) : QString();
    };
    facts.seller_tax = value(seller, "tax_identifier");
    facts.seller_vat = value(seller, "vat_identifier");
    facts.buyer_vat = value(buyer, "vat_identifier");
    return facts;
}

// As the e-invoice would have been without the preflight: the typed amounts.
CiiFacts facts_of(const Edge &edge) {
    CiiFacts facts;
    facts.line_totals = edge.line_totals;
    // Without allowances or charges the sum of the lines equals the tax basis, so the typed net
    // stands for both. The line totals stay separate: three times 33.33 against a net of 100.00
    // gives 99.99, which breaks BR-CO-10.
    facts.line_sum = facts.tax_basis = QString::fromLatin1(edge.net);
    facts.vat = QString::fromLatin1(edge.vat);
    // Nothing is prepaid in these invoices, so the amount due is the gross.
    facts.gross = facts.due = QString::fromLatin1(edge.gross);
    facts.rate = QString::fromLatin1(edge.rate);
    // Tests the first character: an empty text means the invoice has no due date, and the same
    // holds for the terms.
    facts.due_date = *edge.due_date != '\0';
    facts.terms = *edge.terms != '\0';
    // Trimmed, so that a number of spaces alone counts as missing.
    facts.seller_tax = QString::fromUtf8(edge.seller_tax).trimmed();
    facts.seller_vat = QString::fromUtf8(edge.seller_vat).trimmed();
    facts.buyer_vat = QString::fromUtf8(edge.buyer_vat).trimmed();
    return facts;
}

TEST(PreflightBusinessRules, PassesExactlyTheEdgeInvoicesTheOfficialRulesAccept) {
    if (!QFileInfo::exists(VALIDATION_DIR + QStringLiteral("/EN16931-CII-validation.xslt"))) {
        QUITTORA_SKIP_OR_FAIL_IN_CI("the official EN 16931 schematron is not at "
                                    << VALIDATION_DIR.toStdString());
    }
    if (!QFileInfo::exists(SAXON_JAR) || QStandardPaths::findExecutable("java").isEmpty()) {
        QUITTORA_SKIP_OR_FAIL_IN_CI("Java with Saxon-HE is needed to run the schematron");
    }
    // The base of many rows: 19 % of 100.00 is 19.00, which makes 119.00.
    const Edge plain = edge("plain", {"100.00"}, "100.00", "19.00", "119.00");
    // VAT may be a cent off the rate, but the sums must be exact: 100.00 + 19.00 against a gross
    // of 119.01 breaks BR-CO-15. Many small lines show that rounding does not pile up: 300 times
    // 0.33 is 99.00, while 299 times 0.33 plus 0.34 is 99.01 and fails. An amount due of 0.00
    // needs no terms, because BR-CO-25 applies only above zero.
    const Edge edges[] = {
        plain,
        edge("VAT a cent above the rate", {"100.00"}, "100.00", "19.01", "119.01"),
        edge("VAT a cent below the rate", {"100.00"}, "100.00", "18.99", "118.99"),
        edge("gross a cent above net + VAT", {"100.00"}, "100.00", "19.00", "119.01").invalid(),
        edge("gross a cent below net + VAT", {"100.00"}, "100.00", "19.00", "118.99").invalid(),
        edge("thirds that add up", repeated(3, "33.33"), "99.99", "19.00", "118.99"),
        edge("thirds a cent short of the net", repeated(3, "33.33"), "100.00", "19.00", "119.00")
            .invalid(),
        edge("lines a cent above the net", {"50.00", "50.01"}, "100.00", "19.00", "119.00")
            .invalid(),
        edge("300 thirds of a euro", repeated(300, "0.33"), "99.00", "18.81", "117.81"),
        edge("300 thirds, one a cent more", repeated(299, "0.33") << "0.34", "99.00", "18.81",
             "117.81")
            .invalid(),
        edge("discounted lines", {"90.00", "45.00"}, "135.00", "25.65", "160.65"),
        edge("7 %", {"100.00"}, "100.00", "7.00", "107.00").with(&Edge::rate, "7"),
        plain.with(&Edge::what, "no due date and no terms")
            .with(&Edge::due_date, "")
            .with(&Edge::terms, "")
            .invalid(),
        plain.with(&Edge::what, "due date only").with(&Edge::terms, ""),
        plain.with(&Edge::what, "terms only").with(&Edge::due_date, ""),
        edge("nothing due, no terms", {"0.00"}, "0.00", "0.00", "0.00")
            .with(&Edge::due_date, "")
            .with(&Edge::terms, ""),
        plain.with(&Edge::what, "seller without tax numbers")
            .with(&Edge::seller_tax, "")
            .with(&Edge::seller_vat, "")
            .invalid(),
        plain.with(&Edge::what, "seller with tax number only").with(&Edge::seller_vat, ""),
        plain.with(&Edge::what, "seller with VAT number only").with(&Edge::seller_tax, ""),
        plain.with(&Edge::what, "seller VAT number without prefix")
            .with(&Edge::seller_vat, "123456789")
            .invalid(),
        plain.with(&Edge::what, "buyer VAT number without prefix")
            .with(&Edge::buyer_vat, "123456789")
            .invalid(),
        plain.with(&Edge::what, "buyer VAT number").with(&Edge::buyer_vat, "ATU12345678"),
    };

    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QDir(work.path()).mkdir(QStringLiteral("in"));
    // With a folder as its source, Saxon needs a folder for its output too.
    QDir(work.path()).mkdir(QStringLiteral("out"));
    std::vector<bool> passed;
    for (std::size_t i = 0; i < std::size(edges); ++i) {
        CiiFacts facts;
        try {
            facts = facts_of(validate_zugferd_data(invoice_of(edges[i])), edges[i]);
            // Reached only if neither call above threw, so each edge adds exactly one entry and
            // passed[i] belongs to edges[i].
            passed.push_back(true);
        } catch (const ExportPreflightError &) {
            // A refused invoice has no map, so the rules judge the typed amounts. This shows
            // whether the refusal was right.
            facts = facts_of(edges[i]);
            passed.push_back(false);
        }
        // The file closes at the end of each round, so its content is on disk before Saxon starts.
        QFile file(work.filePath(QStringLiteral("in/%1.xml").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(cii(facts).toUtf8());
    }
    // Kept beside the input folder and not in it, because Saxon transforms the files it finds
    // there.
    QFile wrapper(work.filePath(QStringLiteral("rules.xslt")));
    ASSERT_TRUE(wrapper.open(QIODevice::WriteOnly));
    wrapper.write(wrapper_stylesheet().toUtf8());
    // The object lives on to the end of the test, so it is closed by hand to flush the stylesheet
    // before Saxon reads it.
    wrapper.close();

    QProcess saxon;
    // One run for the whole folder starts Java and compiles the large stylesheet once instead of
    // once per edge.
    saxon.start(QStringLiteral("java"),
                {QStringLiteral("-cp"), SAXON_JAR, QStringLiteral("net.sf.saxon.Transform"),
                 QStringLiteral("-s:") + work.filePath(QStringLiteral("in")),
                 QStringLiteral("-xsl:") + wrapper.fileName(),
                 QStringLiteral("-o:") + work.filePath(QStringLiteral("out"))});
    // Allows two minutes. It is also false when the process could not be started.
    ASSERT_TRUE(saxon.waitForFinished(120000));
    // Broken rules are ordinary output and leave the exit code at 0; another code means the
    // transformation itself failed.
    ASSERT_EQ(saxon.exitCode(), 0) << saxon.readAllStandardError().toStdString();

    for (std::size_t i = 0; i < std::size(edges); ++i) {
        const std::set<QString> broken =
            fatal_rules(work.filePath(QStringLiteral("out/%1.xml").arg(i)));
        QStringList names(broken.begin(), broken.end());
        // First the official rules confirm the expected verdict, then the preflight is held to the
        // same one. Only both checks together show that the two agree, and the first one's message
        // lists the broken rules.
        EXPECT_EQ(broken.empty(), edges[i].valid)
            << "edge " << i << " (" << edges[i].what
            << "): " << names.join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(passed[i], edges[i].valid) << "edge " << i << " (" << edges[i].what << ")";
    }
}

}  // namespace
}  // namespace tarvello::zugferd_export
