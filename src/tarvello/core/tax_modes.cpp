// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/core/tax_modes.h"

#include <QRegularExpression>

namespace tarvello {

// Builds the table of tax choices and holds the rules for reading rates and combining modes. The
// order of the rows is a contract: TaxModeIndex values are places in this table, so a row that is
// moved or inserted needs the enum changed with it. Stored rate text is first reduced to "19", "7"
// or "0" by tax_mode_rate_for(), and tax_mode_index_for() then looks for that text among the rows.
// tax_modes_exclude() works on the indexes alone and never sees the table.
std::vector<TaxMode> default_tax_modes() {
    const QString none;
    const QString standard = QStringLiteral("S");
    const QString exempt = QStringLiteral("E");
    // Shared by the two reverse charge rows, which also have the same category and code; only
    // their labels tell them apart.
    const QString reverse_charge = QStringLiteral("Steuerschuldnerschaft des Leistungsempfängers");
    return {
        {QStringLiteral("19 % Umsatzsteuer"), QStringLiteral("19"), QStringLiteral("19 %"),
         standard, none, none},
        {QStringLiteral("7 % Umsatzsteuer"), QStringLiteral("7"), QStringLiteral("7 %"), standard,
         none, none},
        {QStringLiteral("Steuerfreie Leistung nach § 4 UStG"), QStringLiteral("0"),
         QStringLiteral("0 % (§ 4)"), exempt, QStringLiteral("Steuerfreie Leistung nach § 4 UStG"),
         none},
        {QStringLiteral("Nicht steuerbare Leistung (z. B. Leistungsort im Ausland)"),
         QStringLiteral("0"), QStringLiteral("0 % (nicht steuerbar)"), QStringLiteral("O"),
         QStringLiteral("Nicht steuerbare Leistung"), QStringLiteral("VATEX-EU-O")},
        {QStringLiteral("Kleinunternehmerregelung (§ 19 UStG)"), QStringLiteral("0"),
         QStringLiteral("0 % (§ 19)"), exempt, QStringLiteral("Kleinunternehmer gemäß § 19 UStG"),
         none},
        {QStringLiteral("Steuerschuldnerschaft des Leistungsempfängers (Reverse Charge, § 13b "
                        "UStG)"),
         QStringLiteral("0"), QStringLiteral("0 % (§ 13b)"), QStringLiteral("AE"), reverse_charge,
         QStringLiteral("VATEX-EU-AE")},
        {QStringLiteral("Bauleistungen – Steuerschuldnerschaft des Leistungsempfängers (§ 13b "
                        "Abs. 2 Nr. 4 UStG)"),
         QStringLiteral("0"), QStringLiteral("0 % (§ 13b Bau)"), QStringLiteral("AE"),
         reverse_charge, QStringLiteral("VATEX-EU-AE")},
        {QStringLiteral("Innergemeinschaftliche Lieferung – steuerfrei (§ 4 Nr. 1 Buchst. b i. "
                        "V. m. § 6a UStG)"),
         QStringLiteral("0"), QStringLiteral("0 % (§ 6a)"), QStringLiteral("K"),
         QStringLiteral("Steuerfreie innergemeinschaftliche Lieferung"),
         QStringLiteral("VATEX-EU-IC")},
        {QStringLiteral("Ausfuhrlieferung – steuerfrei (§ 4 Nr. 1 Buchst. a i. V. m. § 6 UStG)"),
         QStringLiteral("0"), QStringLiteral("0 % (§ 6)"), QStringLiteral("G"),
         QStringLiteral("Steuerfreie Ausfuhrlieferung"), QStringLiteral("VATEX-EU-G")},
    };
}

Decimal rate_in_label(const QString &label) {
    // Only white space may stand between number and percent sign, so paragraph numbers are passed
    // over: "§ 4, 7,5 %" gives 7.5, and "§ 19 UStG" gives 0.
    static const QRegularExpression percent(QStringLiteral("(\\d+(?:[.,]\\d+)?)\\s*%"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = percent.match(label);
    if (!match.hasMatch()) {
        return Decimal(0);
    }
    QString number = match.captured(1);
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    // \d also matches digits of other scripts, which are no rate of ours.
    return Decimal::from_plain(number.toStdString()).value_or(Decimal(0));
}

QString tax_mode_rate_for(const QString &rate_text) {
    QString rate = rate_text;
    // The steps lead to one spelling: "19,00 %" becomes "19.00 %", then "19.00 " and, trimmed last
    // because removing the sign leaves a space, "19.00".
    rate.replace(QLatin1Char(','), QLatin1Char('.'));
    rate.remove(QLatin1Char('%'));
    rate = rate.trimmed();
    for (const char *known : {"19", "7"}) {
        const QString base = QString::fromLatin1(known);
        // This compares text, not numbers, so just these three spellings of a rate are recognised;
        // "16" or an empty text ends as "0".
        if (rate == base || rate == base + QStringLiteral(".0") ||
            rate == base + QStringLiteral(".00")) {
            return base;
        }
    }
    return QStringLiteral("0");
}

int tax_mode_index_for(const std::vector<TaxMode> &modes, const QString &rate_text) {
    const QString target = tax_mode_rate_for(rate_text);
    // Of the zero-rate modes only the plain tax exemption stands for an unknown rate.
    const int zero_rate_index = TAX_EXEMPT;
    // Answered without looking at `modes`, so even a short list yields TAX_EXEMPT; the caller's
    // list must reach that far before the result is used as an index.
    if (target == QLatin1String("0")) {
        return zero_rate_index;
    }
    for (std::size_t index = 0; index < modes.size(); ++index) {
        if (modes[index].rate == target) {
            return static_cast<int>(index);
        }
    }
    return zero_rate_index;
}

bool tax_modes_exclude(int first, int second) {
    // Has to come first: two positions under the small business rule may stand together, but
    // alone() below would forbid them.
    if (first == second) {
        return false;
    }
    const auto alone = [](int mode) {
        return mode == TAX_SMALL_BUSINESS || mode == TAX_NOT_TAXABLE;
    };
    const auto with_vat = [](int mode) { return mode == TAX_STANDARD || mode == TAX_REDUCED; };
    // The range test relies on the four modes from TAX_REVERSE_CHARGE to TAX_EXPORT being
    // neighbours in the enum; a mode placed between them would be treated as one of them.
    const auto buyer_side = [](int mode) {
        return mode >= TAX_REVERSE_CHARGE && mode <= TAX_EXPORT;
    };
    // Both orders are tested, so swapping the arguments changes nothing. TAX_EXEMPT belongs to
    // none of the three sets: it goes with 19 % and with export, but not with the small business
    // rule.
    return alone(first) || alone(second) || (with_vat(first) && buyer_side(second)) ||
           (buyer_side(first) && with_vat(second));
}

}  // namespace tarvello
