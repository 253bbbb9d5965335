// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The preflight of the e-invoice: every finding about the invoice at once, and
// the EN 16931 data map of an invoice that has none.
#include "tarvello/zugferd_export/preflight.h"
#include "tarvello/zugferd_export/preflight_document.h"
#include "tarvello/zugferd_export/preflight_identifiers.h"
#include "tarvello/zugferd_export/preflight_payment.h"
#include "tarvello/zugferd_export/preflight_tax_modes.h"

#include "tarvello/core/german_amount.h"
#include "tarvello/core/leitweg_id.h"
#include "tarvello/core/vat_breakdown.h"

#include <QStringList>

#include <optional>
#include <set>

namespace tarvello::zugferd_export {

namespace {

const QString HEADING = QStringLiteral("Der ZUGFeRD-Export wurde noch nicht erstellt:\n\n• ");

// An amount of the map: two decimals, ties to the even cent.
QString amount_text(const Decimal &value) {
    return QString::fromStdString(value.to_fixed(2, Rounding::HalfEven));
}

Decimal amount_value(const Decimal &value) { return value.rounded(2, Rounding::HalfEven); }

// Amounts in a message for the user are written as the form shows them: 1.422,50.
QString money_text(const Decimal &value) { return _money(amount_value(value)); }

// Quantities and rates keep the decimals they were typed with.
QString typed_text(const Decimal &value) { return QString::fromStdString(value.to_plain()); }

// dividend / divisor rounded half away from zero to `decimals` places, exactly.
Decimal rounded_quotient(const Decimal &dividend, const Decimal &divisor, int decimals) {
    using Coefficient = Decimal::Coefficient;
    const long long shift =
        static_cast<long long>(dividend.exponent()) - divisor.exponent() + decimals;
    const Coefficient scale = boost::multiprecision::pow(
        Coefficient(10), static_cast<unsigned>(shift < 0 ? -shift : shift));
    const Coefficient numerator = dividend.coefficient() * (shift > 0 ? scale : Coefficient(1));
    const Coefficient denominator = divisor.coefficient() * (shift < 0 ? scale : Coefficient(1));
    Coefficient quotient = numerator / denominator;
    const Coefficient remainder = numerator % denominator;
    if (2 * abs(remainder) >= abs(denominator)) {
        quotient += (numerator.sign() == denominator.sign()) ? 1 : -1;
    }
    return Decimal(quotient, -decimals);
}

bool differ_by_more_than_a_cent(const Decimal &a, const Decimal &b) { return (a - b).abs() > CENT; }

struct Amounts {
    Decimal net = 0;
    Decimal vat = 0;
    Decimal gross = 0;
    Decimal rate = 0;
};

// Step by step: the first amount that cannot be read ends the reading, and then
// all four count as 0.
Amounts read_amounts(const InvoiceFields &invoice, QStringList &findings) {
    Amounts amounts;
    try {
        amounts.net = _decimal(invoice.field(InvoiceField::net), QStringLiteral("Nettobetrag"));
        amounts.vat = _decimal(invoice.field(InvoiceField::vat), QStringLiteral("Umsatzsteuer"));
        amounts.gross =
            _decimal(invoice.field(InvoiceField::gross), QStringLiteral("Bruttobetrag"));
        amounts.rate =
            _decimal(invoice.field(InvoiceField::vat_rate), QStringLiteral("Umsatzsteuersatz"));
    } catch (const ExportPreflightError &finding) {
        findings << QString::fromUtf8(finding.what());
        amounts = Amounts();
    }
    return amounts;
}

// The sum of the three amounts, and the VAT against what the rates ask: net ×
// rate for a single rate, the sum of the rates' VAT amounts for several.
void check_amounts(const Amounts &amounts, const Decimal &rate,
                   const std::optional<Decimal> &breakdown_vat, QStringList &findings) {
    if (differ_by_more_than_a_cent(amounts.net + amounts.vat, amounts.gross)) {
        findings << QStringLiteral("Netto + Umsatzsteuer ergibt nicht den Bruttobetrag.");
    }
    const Decimal expected_vat = breakdown_vat.value_or(
        (amounts.net * rate * Decimal(1, -2)).rounded(2, Rounding::HalfAwayFromZero));
    if (differ_by_more_than_a_cent(expected_vat, amounts.vat)) {
        findings << QStringLiteral(
            "Umsatzsteuerbetrag passt nicht zum angegebenen Steuersatz und Nettobetrag.");
    }
}

struct Line {
    QString description;
    // Signed as the line total: a correction's reduction has a negative quantity.
    Decimal quantity;
    QString unit_code;
    Decimal total;
    int tax_mode = TAX_STANDARD;
    Decimal rate;
    // The unit price as typed, less the row's discount, never negative; none when unreadable.
    std::optional<Decimal> net_price;
    // The unit price as typed where the row has a discount.
    std::optional<Decimal> gross_price;
};

// The typed price less the discount in percent (an unreadable discount counts as none).
std::optional<Decimal> typed_net_price(const InvoiceRow &row) {
    const std::optional<Decimal> price = _to_decimal(row.cell(COL_UNIT_PRICE));
    if (!price) {
        return std::nullopt;
    }
    const Decimal discount = _to_decimal(row.cell(COL_DISCOUNT)).value_or(Decimal(0));
    return (*price * (Decimal(1) - discount * Decimal(1, -2))).abs();
}

// A negative line total: in an invoice or a credit note the kind says which way
// the money goes, so the amounts are positive; a correction may reduce.
QString negative_total_finding(int invoice_type, const QString &position) {
    if (invoice_type == INVOICE_CREDIT_NOTE) {
        return position + QStringLiteral(
                              ": In einer Gutschrift werden die Beträge positiv eingetragen; die "
                              "Rechnungsart „Gutschrift“ kennzeichnet sie als Erstattung.");
    }
    return position + QStringLiteral(
                          ": Negative Beträge sind in einer Rechnung nicht vorgesehen. Für eine "
                          "Erstattung bitte die Rechnungsart „Gutschrift“ wählen, für eine "
                          "Minderung „Rechnungskorrektur“.");
}

// One table row: a line, nothing for a row left empty, or a finding.
std::optional<Line> read_line(const InvoiceRow &row, int n, int invoice_type,
                              QStringList &findings) {
    const QString description = row.cell(COL_DESCRIPTION).trimmed();
    const QString quantity = row.cell(COL_QUANTITY).trimmed();
    const QString unit = row.has_unit_choice ? row.cell(COL_UNIT).trimmed() : QString();
    const QString unit_price = row.cell(COL_UNIT_PRICE).trimmed();
    const QString total = row.cell(COL_LINE_TOTAL).trimmed();
    if (description.isEmpty() && quantity.isEmpty() && unit.isEmpty() && unit_price.isEmpty() &&
        total.isEmpty()) {
        return std::nullopt;
    }
    const QString position = QStringLiteral("Position %1").arg(n);
    if (description.startsWith(QStringLiteral("[Abzug]"))) {
        findings << position + QStringLiteral(
                                   ": Anzahlungen/Abzüge werden im ersten Export noch nicht "
                                   "unterstützt.");
        return std::nullopt;
    }
    const bool correction = invoice_type == INVOICE_CORRECTION;
    if (!correction && total.startsWith(QLatin1Char('-'))) {
        findings << negative_total_finding(invoice_type, position);
        return std::nullopt;
    }
    if (description.isEmpty()) {
        findings << position + QStringLiteral(": Beschreibung fehlt.");
        return std::nullopt;
    }
    try {
        Line line{description,  _decimal(quantity, position + QStringLiteral(", Menge")),
                  QString(),    _decimal(total, position + QStringLiteral(", Gesamt")),
                  TAX_STANDARD, Decimal(),
                  std::nullopt};
        line.unit_code = _unit_code(unit);
        if (correction) {
            if (line.quantity.is_zero()) {
                findings << position + QStringLiteral(": Menge darf nicht 0 sein.");
                return std::nullopt;
            }
            if (line.quantity.is_negative() && line.total > Decimal(0)) {
                findings << position +
                                QStringLiteral(
                                    ": Menge und Gesamtbetrag müssen dasselbe Vorzeichen haben.");
                return std::nullopt;
            }
            // A reduction typed as a negative price: the price stays positive, the
            // quantity carries the sign.
            if (line.total.is_negative() && !line.quantity.is_negative()) {
                line.quantity = -line.quantity;
            }
        } else if (line.quantity <= Decimal(0) || line.total.is_negative()) {
            findings << position + QStringLiteral(": Menge und Gesamtbetrag müssen positiv sein.");
            return std::nullopt;
        }
        line.net_price = typed_net_price(row);
        const std::optional<Decimal> price = _to_decimal(row.cell(COL_UNIT_PRICE));
        if (price && _to_decimal(row.cell(COL_DISCOUNT)).value_or(Decimal(0)) > Decimal(0)) {
            line.gross_price = price->abs();
        }
        return line;
    } catch (const ExportPreflightError &finding) {
        findings << QString::fromUtf8(finding.what());
        return std::nullopt;
    }
}

// The category, and the rate unless the category has none (not taxable here).
void insert_category(facturx::DataMap &map, const TaxMode &mode, const Decimal &rate,
                     const char *category_key, const char *rate_key) {
    map.insert(QString::fromLatin1(category_key), mode.category);
    if (mode.category != QLatin1String("O")) {
        map.insert(QString::fromLatin1(rate_key), typed_text(rate));
    }
}

constexpr int kFinestPrice = 6;

// A price with as few decimals as it has, at least two (74.91, 0.125); none
// when it has more than six.
std::optional<QString> price_text(const Decimal &price) {
    for (int decimals = 2; decimals <= kFinestPrice; ++decimals) {
        if (price.rounded(decimals, Rounding::HalfEven) == price) {
            return QString::fromStdString(price.to_fixed(decimals, Rounding::HalfEven));
        }
    }
    return std::nullopt;
}

// Whether the typed price less the discount is the item net price: quantity ×
// that price gives the line total, so that page and e-invoice show the same price.
bool typed_price_holds(const Line &line) {
    return line.net_price && price_text(*line.net_price) &&
           (line.quantity.abs() * *line.net_price).rounded(2, Rounding::HalfAwayFromZero) ==
               amount_value(line.total).abs();
}

// The item net price: the typed one where it holds, otherwise derived from the
// line total to six decimals.
QString item_net_price(const Line &line) {
    if (typed_price_holds(line)) {
        return *price_text(*line.net_price);
    }
    return QString::fromStdString(
        rounded_quotient(line.total, line.quantity, kFinestPrice).abs().to_plain());
}

facturx::DataMap line_map(const Line &line, int id, const TaxMode &mode) {
    facturx::DataMap map;
    map.insert(QStringLiteral("BT-126"), QString::number(id));
    map.insert(QStringLiteral("BT-153"), line.description);
    map.insert(QStringLiteral("BT-146"), item_net_price(line));
    // A row's discount stays visible as the price before it and the discount per unit.
    if (line.gross_price && typed_price_holds(line) && price_text(*line.gross_price)) {
        map.insert(QStringLiteral("BT-148"), *price_text(*line.gross_price));
        map.insert(QStringLiteral("BT-147"), *price_text(*line.gross_price - *line.net_price));
    }
    map.insert(QStringLiteral("BT-129"), typed_text(line.quantity));
    map.insert(QStringLiteral("BT-149"), QStringLiteral("1"));
    map.insert(QStringLiteral("BT-130"), line.unit_code);
    insert_category(map, mode, line.rate, "BT-151", "BT-152");
    map.insert(QStringLiteral("BT-131"), amount_text(line.total));
    return map;
}

// Party findings go into the list; the map only matters once there are none.
// The four fields of one party, seller or buyer.
struct PartyFields {
    InvoiceField name;
    InvoiceField address;
    InvoiceField tax;
    InvoiceField vat_id;
};
const PartyFields SELLER{InvoiceField::seller_name, InvoiceField::seller_address,
                         InvoiceField::seller_tax, InvoiceField::seller_vat_id};
const PartyFields BUYER{InvoiceField::buyer_name, InvoiceField::buyer_address,
                        InvoiceField::buyer_tax, InvoiceField::buyer_vat_id};

// Without `vat_id` the party's VAT id is left out of the map.
std::optional<facturx::DataMap> read_party(const InvoiceFields &invoice, const PartyFields &party,
                                           const QString &label, bool vat_id,
                                           QStringList &findings) {
    try {
        const QString map_vat_id = vat_id ? invoice.field(party.vat_id) : QString();
        // The seller is German; a buyer may live abroad.
        if (party.name == InvoiceField::seller_name) {
            return _party_address(invoice.field(party.name), invoice.field(party.address), label,
                                  invoice.field(party.tax), map_vat_id);
        }
        return _buyer_address(invoice.field(party.name), invoice.field(party.address), label,
                              invoice.field(party.tax), map_vat_id, invoice.field(party.vat_id));
    } catch (const ExportPreflightError &finding) {
        findings << QString::fromUtf8(finding.what());
        return std::nullopt;
    }
}

// The party map with another country: a buyer of an intra-community supply
// whose address names no country lives where the goods go.
facturx::DataMap in_country(const facturx::DataMap &party, const QString &country) {
    facturx::DataMap moved;
    for (const QString &key : party.keys()) {
        moved.insert(key, key == QLatin1String("country_code") ? country : party.text(key));
    }
    return moved;
}

// What the EN 16931 rules demand beyond the checks above, which allow a cent.
void check_exact_totals(const Amounts &amounts, const Decimal &line_sum, bool line_sum_agrees,
                        QStringList &findings) {
    const Decimal net = amount_value(amounts.net);
    if (line_sum_agrees && line_sum != net) {
        findings << QStringLiteral(
                        "Positionssumme (%1 €) und Nettobetrag (%2 €) müssen für die "
                        "E-Rechnung auf den Cent genau übereinstimmen. Bitte den "
                        "Nettobetrag oder die Gesamtbeträge der Positionen korrigieren.")
                        .arg(money_text(line_sum), money_text(net));
    }
    const Decimal vat = amount_value(amounts.vat);
    const Decimal gross = amount_value(amounts.gross);
    const bool sum_agrees = !differ_by_more_than_a_cent(amounts.net + amounts.vat, amounts.gross);
    if (sum_agrees && net + vat != gross) {
        findings << QStringLiteral(
                        "Nettobetrag (%1 €) plus Umsatzsteuerbetrag (%2 €) ergibt "
                        "%3 €, der Gesamtbetrag ist aber %4 €. Für die E-Rechnung muss "
                        "die Summe auf den Cent genau stimmen. Bitte Umsatzsteuerbetrag "
                        "oder Gesamtbetrag korrigieren.")
                        .arg(money_text(net), money_text(vat), money_text(net + vat),
                             money_text(gross));
    }
}

void check_payment_due(const InvoiceFields &invoice, const Amounts &amounts,
                       QStringList &findings) {
    if (amount_value(amounts.gross) > Decimal(0) &&
        invoice.field(InvoiceField::due_date).trimmed().isEmpty() &&
        invoice.field(InvoiceField::payment_terms).trimmed().isEmpty()) {
        findings << QStringLiteral(
            "Für den zu zahlenden Betrag fehlt ein Fälligkeitsdatum oder "
            "eine Zahlungsbedingung. Bitte „Fälligkeitsdatum“ oder "
            "„Zahlungsbedingungen“ ausfüllen.");
    }
}

}  // namespace

facturx::DataMap validate_zugferd_data(const InvoiceFields &invoice) {
    return _checked_data_map(invoice, HEADING, {});
}

facturx::DataMap _checked_data_map(const InvoiceFields &invoice, const QString &heading,
                                   const QStringList &more_findings) {
    const std::vector<TaxMode> modes = default_tax_modes();
    const TaxMode &invoice_mode = modes[static_cast<std::size_t>(invoice.invoice_tax_mode())];
    QStringList findings;

    const QString number = invoice.field(InvoiceField::invoice_number).trimmed();
    if (number.isEmpty()) {
        findings << QStringLiteral("Rechnungsnummer fehlt.");
    }
    QDate issue_date;
    try {
        issue_date =
            _date(invoice.field(InvoiceField::invoice_date), QStringLiteral("Rechnungsdatum"));
    } catch (const ExportPreflightError &finding) {
        findings << QString::fromUtf8(finding.what());
    }
    QStringList amount_findings;
    const Amounts amounts = read_amounts(invoice, amount_findings);

    // The rows first: the VAT check needs their rates, its finding comes before theirs.
    QStringList row_findings;
    std::vector<Line> lines;
    lines.reserve(invoice.rows.size());
    for (std::size_t index = 0; index < invoice.rows.size(); ++index) {
        const InvoiceRow &row = invoice.rows[index];
        if (auto line =
                read_line(row, static_cast<int>(index) + 1, invoice.invoice_type(), row_findings)) {
            line->tax_mode = invoice.row_tax_mode(row);
            // Rows taxed as the invoice is take the rate field, as every calculation does.
            line->rate =
                invoice.follows_invoice_tax_mode(row)
                    ? amounts.rate
                    : *Decimal::from_plain(
                          modes[static_cast<std::size_t>(line->tax_mode)].rate.toStdString());
            lines.push_back(std::move(*line));
        }
    }
    std::vector<TaxedLine> taxed;
    std::set<int> used_modes;
    Decimal line_sum = 0;
    for (const Line &line : lines) {
        taxed.push_back({line.tax_mode, line.rate, amount_value(line.total)});
        used_modes.insert(line.tax_mode);
        line_sum += amount_value(line.total);
    }
    const std::vector<VatGroup> groups = vat_breakdown(taxed, modes);
    // A single rate at VAT keeps the amounts of the form, as the editor computes them from
    // whichever was typed last; every other breakdown is worked out from the rows.
    const bool form_vat =
        groups.size() <= 1 && (groups.empty() || groups.front().category == QLatin1String("S"));
    const Decimal breakdown_vat = breakdown_sums(groups).vat;

    const bool not_taxable = used_modes.count(TAX_NOT_TAXABLE) > 0;
    const auto seller =
        read_party(invoice, SELLER, QStringLiteral("Rechnungssteller"), !not_taxable, findings);
    const auto buyer =
        read_party(invoice, BUYER, QStringLiteral("Rechnungsempfänger"), !not_taxable, findings);
    findings << amount_findings;
    check_rate_fits_mode(amounts.rate, invoice_mode, findings);
    check_amounts(amounts, groups.size() == 1 ? groups.front().rate : amounts.rate,
                  form_vat ? std::nullopt : std::optional<Decimal>(breakdown_vat), findings);
    findings << row_findings;
    if (lines.empty()) {
        findings << QStringLiteral("Es wurde keine gültige Rechnungsposition gefunden.");
    }
    const bool line_sum_agrees = !differ_by_more_than_a_cent(line_sum, amounts.net);
    if (!line_sum_agrees) {
        findings << QStringLiteral(
                        "Positionssumme (%1 €) stimmt nicht mit dem Nettobetrag (%2 €) "
                        "überein.")
                        .arg(money_text(line_sum), money_text(amounts.net));
    }

    check_exact_totals(amounts, line_sum, line_sum_agrees, findings);
    if (!form_vat && !differ_by_more_than_a_cent(breakdown_vat, amounts.vat) &&
        amount_value(amounts.vat) != breakdown_vat) {
        findings << QStringLiteral(
                        "Umsatzsteuerbetrag (%1 €) und die Umsatzsteuer der Positionen nach "
                        "Steuersätzen (%2 €) müssen für die E-Rechnung auf den Cent genau "
                        "übereinstimmen. Bitte den Umsatzsteuerbetrag korrigieren.")
                        .arg(money_text(amounts.vat), money_text(breakdown_vat));
    }
    check_payment_due(invoice, amounts, findings);
    check_seller_identity(invoice, findings);
    check_vat_identifiers(invoice, findings);
    check_mode_conflicts(used_modes, findings);
    check_mode_identifiers(invoice, used_modes, findings);
    const auto preceding = preceding_invoice(invoice, findings);
    const auto payment_means = payment_instructions(invoice, findings);
    const bool refund = pays_back(invoice);
    const auto refund_means = refund ? refund_instructions(invoice, findings) : std::nullopt;
    const QString terms = payment_terms_with_discounts(
        invoice.field(InvoiceField::payment_terms).trimmed(), findings);
    const QString buyer_reference = invoice.field(InvoiceField::buyer_reference).trimmed();
    if (looks_like_leitweg_id(buyer_reference)) {
        if (const auto problem = leitweg_id_problem(buyer_reference)) {
            findings << *problem;
        }
    }
    findings << more_findings;

    if (!findings.isEmpty()) {
        throw ExportPreflightError(heading + findings.join(QStringLiteral("\n• ")));
    }

    facturx::DataMap map;
    map.insert(QStringLiteral("BT-1"), number);
    map.insert(QStringLiteral("BT-2"), issue_date);
    map.insert(QStringLiteral("BT-3"),
               invoice_types()[static_cast<std::size_t>(invoice.invoice_type())].code);
    map.insert(QStringLiteral("BT-5"), QStringLiteral("EUR"));
    map.insert(QStringLiteral("BG-4"), *seller);
    map.insert(
        QStringLiteral("BG-7"),
        used_modes.count(TAX_INTRA_COMMUNITY) > 0 &&
                !address_names_country(invoice.field(InvoiceField::buyer_address))
            ? in_country(*buyer, *delivery_country(invoice.field(InvoiceField::buyer_vat_id)))
            : *buyer);
    facturx::DataMap::List breakdowns;
    for (const VatGroup &group : groups) {
        const TaxMode &mode = modes[static_cast<std::size_t>(group.tax_mode)];
        facturx::DataMap breakdown;
        breakdown.insert(QStringLiteral("BT-116"), amount_text(form_vat ? amounts.net : group.net));
        breakdown.insert(QStringLiteral("BT-117"), amount_text(form_vat ? amounts.vat : group.vat));
        insert_category(breakdown, mode, group.rate, "BT-118", "BT-119");
        if (!mode.exemption_reason.isEmpty()) {
            breakdown.insert(QStringLiteral("BT-120"), mode.exemption_reason);
        }
        if (!mode.exemption_code.isEmpty()) {
            breakdown.insert(QStringLiteral("BT-121"), mode.exemption_code);
        }
        breakdowns.push_back(breakdown);
    }
    map.insert(QStringLiteral("BG-23"), breakdowns);
    map.insert(QStringLiteral("BT-106"), amount_text(amounts.net));
    map.insert(QStringLiteral("BT-109"), amount_text(amounts.net));
    map.insert(QStringLiteral("BT-110"), amount_text(amounts.vat));
    map.insert(QStringLiteral("BT-112"), amount_text(amounts.gross));
    map.insert(QStringLiteral("BT-115"), amount_text(amounts.gross));
    facturx::DataMap::List line_maps;
    line_maps.reserve(lines.size());
    for (const Line &line : lines) {
        line_maps.push_back(line_map(line, static_cast<int>(line_maps.size()) + 1,
                                     modes[static_cast<std::size_t>(line.tax_mode)]));
    }
    map.insert(QStringLiteral("BG-25"), line_maps);
    if (preceding) {
        map.insert(QStringLiteral("BG-3"), *preceding);
    }
    // The seller's account is where the buyer pays; a credit note or a reduction
    // is paid the other way, to the buyer's account where one is given.
    if (refund && refund_means) {
        map.insert(QStringLiteral("BG-16"), *refund_means);
    } else if (!refund && payment_means && amount_value(amounts.gross) > Decimal(0)) {
        map.insert(QStringLiteral("BG-16"), *payment_means);
    }

    if (const QString due = invoice.field(InvoiceField::due_date).trimmed(); !due.isEmpty()) {
        map.insert(QStringLiteral("BT-9"), _date(due, QStringLiteral("Fälligkeitsdatum")));
    }
    if (!terms.isEmpty()) {
        map.insert(QStringLiteral("BT-20"), terms);
    }
    insert_service_date(map, invoice.field(InvoiceField::service_date));
    if (used_modes.count(TAX_INTRA_COMMUNITY) > 0) {
        map.insert(QStringLiteral("BT-80"),
                   *delivery_country(invoice.field(InvoiceField::buyer_vat_id)));
    }
    if (!buyer_reference.isEmpty()) {
        map.insert(QStringLiteral("BT-10"), buyer_reference);
    }
    return map;
}

}  // namespace tarvello::zugferd_export
