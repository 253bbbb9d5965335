// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// What the tax modes ask of an e-invoice beyond its amounts.
#include "tarvello/zugferd_export/preflight_tax_modes.h"

#include "tarvello/core/countries.h"
#include "tarvello/core/vat_breakdown.h"

namespace tarvello::zugferd_export {

namespace {

// Trimmed here, so an id field that holds only blanks counts as missing in the isEmpty() checks of
// check_mode_identifiers.
QString vat_id_of(const InvoiceFields &invoice, InvoiceField field) {
    return invoice.field(field).trimmed();
}

// Begins with a blank because it is appended straight after the full stop of a finding. It goes
// with the findings about the seller's own numbers; the buyer's are not entered there.
const QString ENTER_IN_COMPANY_TAB =
    QStringLiteral(" Bitte im Reiter „Firma“ eintragen und speichern.");

}  // namespace

// Category S takes exactly 7 or 19, and any other category takes only zero. A rate of 16 or 0
// under S therefore adds a finding, and so does 19 under a mode without VAT.
void check_rate_fits_mode(const Decimal &rate, const TaxMode &mode, QStringList &findings) {
    const bool fits = mode.category == QLatin1String("S")
                          ? rate == Decimal(7) || rate == Decimal(19)
                          : rate.is_zero();
    if (!fits) {
        findings << QStringLiteral(
                        "Der Umsatzsteuersatz %1 % passt nicht zur Besteuerung „%2“. Unterstützt "
                        "werden 19 % und 7 % Umsatzsteuer und die Besteuerungsarten ohne "
                        "Umsatzsteuer (0 %).")
                        .arg(german_rate(rate), mode.label);
    }
}

// The numbers in used_modes are positions in default_tax_modes(). They index that list without a
// bounds check, so a caller may pass only positions that exist there.
void check_mode_conflicts(const std::set<int> &used_modes, QStringList &findings) {
    const std::vector<TaxMode> modes = default_tax_modes();
    for (auto first = used_modes.begin(); first != used_modes.end(); ++first) {
        // Starting behind the first mode visits each pair once and never pairs a mode with itself:
        // {0, 2, 3} gives 0-2, 0-3 and 2-3. One conflict thus yields one finding, not a second one
        // with the labels swapped.
        for (auto second = std::next(first); second != used_modes.end(); ++second) {
            if (tax_modes_exclude(*first, *second)) {
                findings << QStringLiteral(
                                "Positionen mit „%1“ und Positionen mit „%2“ können nicht in "
                                "einer Rechnung stehen. Bitte die Besteuerung der Positionen "
                                "prüfen oder getrennte Rechnungen schreiben.")
                                .arg(modes[static_cast<std::size_t>(*first)].label,
                                     modes[static_cast<std::size_t>(*second)].label);
            }
        }
    }
}

// The blocks are independent, not alternatives: an invoice may mix modes, and each mode in use
// adds its own findings. Nothing is thrown here, so the user can see all gaps together.
void check_mode_identifiers(const InvoiceFields &invoice, const std::set<int> &used_modes,
                            QStringList &findings) {
    const auto uses = [&](int mode) { return used_modes.count(mode) > 0; };
    const QString seller_vat_id = vat_id_of(invoice, InvoiceField::seller_vat_id);
    const QString buyer_vat_id = vat_id_of(invoice, InvoiceField::buyer_vat_id);
    // Both kinds of reverse charge share one condition, so an invoice that uses both still gets a
    // single finding about the buyer's VAT id.
    if ((uses(TAX_REVERSE_CHARGE) || uses(TAX_CONSTRUCTION_REVERSE_CHARGE)) &&
        buyer_vat_id.isEmpty()) {
        findings << QStringLiteral(
            "Rechnungsempfänger: USt-IdNr. fehlt. Bei Steuerschuldnerschaft des "
            "Leistungsempfängers (§ 13b UStG) muss sie auf der Rechnung stehen (§ 14a UStG).");
    }
    // Seller and buyer are tested separately, so when both ids are missing two findings appear.
    if (uses(TAX_INTRA_COMMUNITY)) {
        if (seller_vat_id.isEmpty()) {
            findings << QStringLiteral(
                            "Rechnungssteller: USt-IdNr. fehlt. Eine innergemeinschaftliche "
                            "Lieferung nennt die USt-IdNr. beider Seiten (§ 14a UStG).") +
                            ENTER_IN_COMPANY_TAB;
        }
        // The country is looked at only when there is an id. An empty one would also fail
        // delivery_country and would otherwise be reported twice.
        if (buyer_vat_id.isEmpty()) {
            findings << QStringLiteral(
                "Rechnungsempfänger: USt-IdNr. fehlt. Eine innergemeinschaftliche Lieferung "
                "nennt die USt-IdNr. beider Seiten (§ 14a UStG).");
        } else if (!delivery_country(buyer_vat_id)) {
            findings << QStringLiteral(
                            "Rechnungsempfänger: Die USt-IdNr. „%1“ gehört zu keinem anderen "
                            "EU-Mitgliedstaat. Eine innergemeinschaftliche Lieferung geht an "
                            "einen Unternehmer in einem anderen EU-Mitgliedstaat.")
                            .arg(buyer_vat_id);
        }
    }
    if (uses(TAX_EXPORT) && seller_vat_id.isEmpty()) {
        findings << QStringLiteral(
                        "Rechnungssteller: USt-IdNr. fehlt. Eine E-Rechnung über eine "
                        "Ausfuhrlieferung nennt die USt-IdNr. des Rechnungsstellers.") +
                        ENTER_IN_COMPANY_TAB;
    }
    // This asks for seller_tax, not the VAT id: a seller who has filled in only the VAT id still
    // gets the finding.
    if (uses(TAX_NOT_TAXABLE) && invoice.field(InvoiceField::seller_tax).trimmed().isEmpty()) {
        findings << QStringLiteral(
                        "Rechnungssteller: Steuernummer fehlt. Eine E-Rechnung über nicht "
                        "steuerbare Leistungen darf keine USt-IdNr. nennen und weist den "
                        "Rechnungssteller deshalb mit der Steuernummer aus.") +
                        ENTER_IN_COMPANY_TAB;
    }
}

std::optional<QString> delivery_country(const QString &buyer_vat_id) {
    // Germany is left out on purpose of the check: a DE prefix is no other member state and gives
    // no country. Greece stands here as EL, the prefix its VAT ids use, so GR is not found. The
    // list is split once and kept.
    static const QStringList other_member_states = QStringLiteral(
                                                       "AT BE BG CY CZ DK EE EL ES FI FR HR HU "
                                                       "IE IT LT LU LV MT NL PL PT RO SE SI SK XI")
                                                       .split(QLatin1Char(' '));
    // Only the first two letters count, in either case: " atu12345678" gives AT. The rest of the
    // id is not examined. An empty or one-letter text matches no entry and ends as "no country".
    const QString prefix = buyer_vat_id.trimmed().left(2).toUpper();
    if (!other_member_states.contains(prefix)) {
        return std::nullopt;
    }
    return country_code_of_vat_id(prefix);
}

}  // namespace tarvello::zugferd_export
