// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The preflight of the e-invoice: every finding about the invoice at once, and
// the EN 16931 data map of an invoice that has none.
#include "tarvello/zugferd_export/preflight.h"
#include "tarvello/zugferd_export/preflight_identifiers.h"

#include <QStringList>

#include <optional>

namespace tarvello::zugferd_export {

namespace {

const QString HEADING = QStringLiteral("Der ZUGFeRD-Export wurde noch nicht erstellt:\n\n• ");

// An amount of the map: two decimals, ties to the even cent.
QString amount_text(const Decimal &value) {
    return QString::fromStdString(value.to_fixed(2, Rounding::HalfEven));
}

Decimal amount_value(const Decimal &value) { return value.rounded(2, Rounding::HalfEven); }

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

void check_amounts(const Amounts &amounts, QStringList &findings) {
    if (amounts.rate != Decimal(7) && amounts.rate != Decimal(19)) {
        findings << QStringLiteral(
            "In diesem ersten Test werden nur 7 % oder 19 % Umsatzsteuer unterstützt. "
            "0 %/Kleinunternehmer und Sonderfälle sind noch nicht freigegeben.");
    }
    if (differ_by_more_than_a_cent(amounts.net + amounts.vat, amounts.gross)) {
        findings << QStringLiteral("Netto + Umsatzsteuer ergibt nicht den Bruttobetrag.");
    }
    const Decimal expected_vat =
        (amounts.net * amounts.rate * Decimal(1, -2)).rounded(2, Rounding::HalfAwayFromZero);
    if (differ_by_more_than_a_cent(expected_vat, amounts.vat)) {
        findings << QStringLiteral(
            "Umsatzsteuerbetrag passt nicht zum angegebenen Steuersatz und Nettobetrag.");
    }
}

struct Line {
    QString description;
    Decimal quantity;
    QString unit_code;
    Decimal total;
};

// One table row: a line, nothing for a row left empty, or a finding.
std::optional<Line> read_line(const InvoiceRow &row, int n, QStringList &findings) {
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
    if (description.startsWith(QStringLiteral("[Abzug]")) || total.startsWith(QLatin1Char('-'))) {
        findings << position + QStringLiteral(
                                   ": Anzahlungen/Abzüge werden im ersten Export noch nicht "
                                   "unterstützt.");
        return std::nullopt;
    }
    if (description.isEmpty()) {
        findings << position + QStringLiteral(": Beschreibung fehlt.");
        return std::nullopt;
    }
    try {
        Line line{description, _decimal(quantity, position + QStringLiteral(", Menge")), QString(),
                  _decimal(total, position + QStringLiteral(", Gesamt"))};
        line.unit_code = _unit_code(unit);
        if (line.quantity <= Decimal(0) || line.total.is_negative()) {
            findings << position + QStringLiteral(": Menge und Gesamtbetrag müssen positiv sein.");
            return std::nullopt;
        }
        return line;
    } catch (const ExportPreflightError &finding) {
        findings << QString::fromUtf8(finding.what());
        return std::nullopt;
    }
}

facturx::DataMap line_map(const Line &line, int id, const QString &rate_text) {
    facturx::DataMap map;
    map.insert(QStringLiteral("BT-126"), QString::number(id));
    map.insert(QStringLiteral("BT-153"), line.description);
    map.insert(QStringLiteral("BT-146"),
               QString::fromStdString(rounded_quotient(line.total, line.quantity, 6).to_plain()));
    map.insert(QStringLiteral("BT-129"), typed_text(line.quantity));
    map.insert(QStringLiteral("BT-149"), QStringLiteral("1"));
    map.insert(QStringLiteral("BT-130"), line.unit_code);
    map.insert(QStringLiteral("BT-151"), QStringLiteral("S"));
    map.insert(QStringLiteral("BT-152"), rate_text);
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

std::optional<facturx::DataMap> read_party(const InvoiceFields &invoice, const PartyFields &party,
                                           const QString &label, QStringList &findings) {
    try {
        return _party_address(invoice.field(party.name), invoice.field(party.address), label,
                              invoice.field(party.tax), invoice.field(party.vat_id));
    } catch (const ExportPreflightError &finding) {
        findings << QString::fromUtf8(finding.what());
        return std::nullopt;
    }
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
                        .arg(amount_text(line_sum), amount_text(net));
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
                        .arg(amount_text(net), amount_text(vat), amount_text(net + vat),
                             amount_text(gross));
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
    const auto seller = read_party(invoice, SELLER, QStringLiteral("Rechnungssteller"), findings);
    const auto buyer = read_party(invoice, BUYER, QStringLiteral("Rechnungsempfänger"), findings);
    const Amounts amounts = read_amounts(invoice, findings);
    check_amounts(amounts, findings);
    const QString rate_text = typed_text(amounts.rate);

    facturx::DataMap::List lines;
    lines.reserve(invoice.rows.size());
    Decimal line_sum = 0;
    for (std::size_t index = 0; index < invoice.rows.size(); ++index) {
        if (const auto line =
                read_line(invoice.rows[index], static_cast<int>(index) + 1, findings)) {
            lines.push_back(line_map(*line, static_cast<int>(lines.size()) + 1, rate_text));
            line_sum += amount_value(line->total);
        }
    }
    if (lines.empty()) {
        findings << QStringLiteral("Es wurde keine gültige Rechnungsposition gefunden.");
    }
    const bool line_sum_agrees = !differ_by_more_than_a_cent(line_sum, amounts.net);
    if (!line_sum_agrees) {
        findings << QStringLiteral(
                        "Positionssumme (%1 €) stimmt nicht mit dem Nettobetrag (%2 €) "
                        "überein.")
                        .arg(amount_text(line_sum), amount_text(amounts.net));
    }

    check_exact_totals(amounts, line_sum, line_sum_agrees, findings);
    check_payment_due(invoice, amounts, findings);
    check_seller_identity(invoice, findings);
    check_vat_identifiers(invoice, findings);

    if (!findings.isEmpty()) {
        throw ExportPreflightError(HEADING + findings.join(QStringLiteral("\n• ")));
    }

    facturx::DataMap map;
    map.insert(QStringLiteral("BT-1"), number);
    map.insert(QStringLiteral("BT-2"), issue_date);
    map.insert(QStringLiteral("BT-3"), QStringLiteral("380"));
    map.insert(QStringLiteral("BT-5"), QStringLiteral("EUR"));
    map.insert(QStringLiteral("BG-4"), *seller);
    map.insert(QStringLiteral("BG-7"), *buyer);
    facturx::DataMap breakdown;
    breakdown.insert(QStringLiteral("BT-116"), amount_text(amounts.net));
    breakdown.insert(QStringLiteral("BT-117"), amount_text(amounts.vat));
    breakdown.insert(QStringLiteral("BT-118"), QStringLiteral("S"));
    breakdown.insert(QStringLiteral("BT-119"), rate_text);
    map.insert(QStringLiteral("BG-23"), facturx::DataMap::List{breakdown});
    map.insert(QStringLiteral("BT-106"), amount_text(amounts.net));
    map.insert(QStringLiteral("BT-109"), amount_text(amounts.net));
    map.insert(QStringLiteral("BT-110"), amount_text(amounts.vat));
    map.insert(QStringLiteral("BT-112"), amount_text(amounts.gross));
    map.insert(QStringLiteral("BT-115"), amount_text(amounts.gross));
    map.insert(QStringLiteral("BG-25"), lines);

    if (const QString due = invoice.field(InvoiceField::due_date).trimmed(); !due.isEmpty()) {
        map.insert(QStringLiteral("BT-9"), _date(due, QStringLiteral("Fälligkeitsdatum")));
    }
    if (const QString terms = invoice.field(InvoiceField::payment_terms).trimmed();
        !terms.isEmpty()) {
        map.insert(QStringLiteral("BT-20"), terms);
    }
    const QString service_date = invoice.field(InvoiceField::service_date).trimmed();
    if (service_date.isEmpty()) {
        throw ExportPreflightError(
            QStringLiteral("Leistungsdatum fehlt. Für den ersten ZUGFeRD-Export wird ein einzelnes "
                           "Leistungsdatum benötigt."));
    }
    map.insert(QStringLiteral("BT-72"), _date(service_date, QStringLiteral("Leistungsdatum")));
    return map;
}

}  // namespace tarvello::zugferd_export
