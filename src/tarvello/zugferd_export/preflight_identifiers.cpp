// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The tax identifiers an EN 16931 invoice at the standard rate cannot do without.
#include "tarvello/zugferd_export/preflight_identifiers.h"

namespace tarvello::zugferd_export {

namespace {

// The country prefixes a VAT identification number may begin with (ISO 3166-1
// alpha-2 plus EL for Greece, XI for Northern Ireland and 1A for Kosovo).
const QStringList &vat_prefixes() {
    // Checks that the seller gives a tax identifier and that the VAT ids of seller and buyer start
    // with a known prefix. Both checks only append German messages to the caller's `findings` and
    // never stop the run, so they can be called in either order. The prefix list below is the one
    // thing the VAT id check consults; the characters after the prefix are not examined.
    static const QStringList prefixes = QStringLiteral(
                                            "1A AD AE AF AG AI AL AM AN AO AQ AR AS AT AU AW AX AZ "
                                            "BA BB BD BE BF BG BH BI BL BJ BM BN "
                                            "BO BQ BR BS BT BV BW BY BZ CA CC CD CF CG CH CI CK CL "
                                            "CM CN CO CR CU CV CW CX CY CZ DE DJ "
                                            "DK DM DO DZ EC EE EG EH EL ER ES ET FI FJ FK FM FO FR "
                                            "GA GB GD GE GF GG GH GI GL GM GN GP "
                                            "GQ GR GS GT GU GW GY HK HM HN HR HT HU ID IE IL IM IN "
                                            "IO IQ IR IS IT JE JM JO JP KE KG KH "
                                            "KI KM KN KP KR KW KY KZ LA LB LC LI LK LR LS LT LU LV "
                                            "LY MA MC MD ME MF MG MH MK ML MM MN "
                                            "MO MP MQ MR MS MT MU MV MW MX MY MZ NA NC NE NF NG NI "
                                            "NL NO NP NR NU NZ OM PA PE PF PG PH "
                                            "PK PL PM PN PR PS PT PW PY QA RE RO RS RU RW SA SB SC "
                                            "SD SE SG SH SI SJ SK SL SM SN SO SR "
                                            "ST SV SX SY SZ TC TD TF TG TH TJ TK TL TM TN TO TR TT "
                                            "TV TW TZ UA UG UM US UY UZ VA VC VE "
                                            "VG VI VN VU WF WS XI YE YT ZA ZM ZW")
                                            .split(QLatin1Char(' '));
    // The list is split once, on the first call, and its static lifetime keeps the returned
    // reference valid. Each row of the literal but the last must end in a blank, or two codes
    // would run together, as in "AZBA".
    return prefixes;
}

}  // namespace

void check_seller_identity(const InvoiceFields &invoice, QStringList &findings) {
    // One of the two is enough, and a field holding only white space counts as missing. Only
    // presence is tested here.
    if (invoice.field(InvoiceField::seller_vat_id).trimmed().isEmpty() &&
        invoice.field(InvoiceField::seller_tax).trimmed().isEmpty()) {
        findings << QStringLiteral(
            "Rechnungssteller: USt-IdNr. oder Steuernummer fehlt. Eine Rechnung mit "
            "Umsatzsteuer muss eine der beiden nennen. Bitte im Reiter „Firma“ eintragen und "
            "speichern.");
    }
}

void check_vat_identifiers(const InvoiceFields &invoice, QStringList &findings) {
    const std::pair<InvoiceField, const char *> parties[] = {
        {InvoiceField::seller_vat_id, "Rechnungssteller"},
        {InvoiceField::buyer_vat_id, "Rechnungsempfänger"},
    };
    // Both parties are checked in one pass, so two wrong ids give two findings, each led by its
    // party's label.
    for (const auto &[field, label] : parties) {
        const QString vat_id = invoice.field(field).trimmed();
        // An empty id is skipped, as a missing one is not this check's concern. The comparison is
        // case-sensitive: "DE123456789" yields "DE" and passes, while "123456789" yields "12" and
        // "de123456789" yields "de", and both are reported. Greek ids pass with EL or GR, as both
        // are listed.
        if (!vat_id.isEmpty() && !vat_prefixes().contains(vat_id.left(2))) {
            findings << QString::fromUtf8(label) + QStringLiteral(": USt-IdNr. „") + vat_id +
                            QStringLiteral(
                                "“ beginnt nicht mit einem Länderkürzel. Bitte die "
                                "vollständige USt-IdNr. mit Länderkürzel eintragen, "
                                "z. B. DE123456789.");
        }
    }
}

}  // namespace tarvello::zugferd_export
