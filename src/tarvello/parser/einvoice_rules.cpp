// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/einvoice_rules.h"

#include "tarvello/core/german_amount.h"

#include <optional>

namespace tarvello::parser {

namespace {

enum class Profile { Minimum, BasicWl, Full };

// An extension keeps every rule of EN 16931.
Profile profile_of(const EInvoice &invoice) {
    switch (einvoice_profile(invoice)) {
        case EInvoiceProfile::Minimum:
            return Profile::Minimum;
        case EInvoiceProfile::BasicWl:
            return Profile::BasicWl;
        default:
            return Profile::Full;
    }
}

std::optional<Decimal> amount(const QString &text) {
    return Decimal::from_plain(text.toStdString());
}

// An absent amount counts as zero where a sum asks for it.
Decimal amount_or_zero(const QString &text) { return amount(text).value_or(Decimal(0)); }

Decimal sum(const QList<BusinessTerms> &groups, int term) {
    Decimal total(0);
    for (const BusinessTerms &group : groups) {
        total += amount_or_zero(group.value(term));
    }
    return total;
}

bool same_rate(const QString &left, const QString &right) {
    return amount_or_zero(left) == amount_or_zero(right);
}

// The rule prefix of each VAT category (K is intra-community: IC).
QString category_rule(const QString &category) {
    static const std::pair<const char *, const char *> rules[] = {
        {"S", "S"}, {"Z", "Z"}, {"E", "E"},  {"AE", "AE"}, {"K", "IC"},
        {"G", "G"}, {"O", "O"}, {"L", "AF"}, {"M", "AG"},
    };
    for (const auto &[code, rule] : rules) {
        if (category == QLatin1String(code)) {
            return QStringLiteral("BR-") + QLatin1String(rule);
        }
    }
    return {};
}

class Findings {
public:
    void add(const QString &rule, const QString &text) {
        list.append({rule, rule + QStringLiteral(": ") + text});
    }

    // `stated` (the term `term`, named `what`) against the amount it must be.
    void compare(const QString &rule, const QString &what, int term, const QString &stated,
                 const Decimal &wanted) {
        const std::optional<Decimal> value = amount(stated);
        if (value && *value != wanted) {
            add(rule, what + QStringLiteral(" (") + term_name(term) + QStringLiteral(") ist ") +
                          _money(*value) + QStringLiteral(", richtig wäre ") + _money(wanted) +
                          QLatin1Char('.'));
        }
    }

    QList<RuleFinding> list;
};

void check_presence(const EInvoice &invoice, Profile profile, Findings &findings) {
    struct Required {
        const char *rule;
        int term;  // 0: a group
        const char *what;
        bool in_minimum;
        bool in_basic_wl;
    };
    static const Required required[] = {
        {"BR-01", 24, "Die Spezifikationskennung", true, true},
        {"BR-02", 1, "Die Rechnungsnummer", true, true},
        {"BR-03", 2, "Das Rechnungsdatum", true, true},
        {"BR-04", 3, "Der Rechnungstyp", true, true},
        {"BR-05", 5, "Die Währung", true, true},
        {"BR-06", 27, "Der Name des Verkäufers", true, true},
        {"BR-07", 44, "Der Name des Käufers", true, true},
        {"BR-08", 0, "Die Anschrift des Verkäufers (BG-5)", true, true},
        {"BR-09", 40, "Das Land des Verkäufers", true, true},
        {"BR-10", 0, "Die Anschrift des Käufers (BG-8)", false, true},
        {"BR-11", 55, "Das Land des Käufers", false, true},
        {"BR-12", 106, "Die Summe der Positionsbeträge", false, true},
        {"BR-13", 109, "Der Gesamtbetrag ohne Umsatzsteuer", true, true},
        {"BR-14", 112, "Der Gesamtbetrag mit Umsatzsteuer", true, true},
        {"BR-15", 115, "Der Zahlbetrag", true, true},
    };
    for (const Required &entry : required) {
        if ((profile == Profile::Minimum && !entry.in_minimum) ||
            (profile == Profile::BasicWl && !entry.in_basic_wl)) {
            continue;
        }
        const QString rule = QString::fromLatin1(entry.rule);
        const QString what = QString::fromUtf8(entry.what);
        bool present = false;
        if (entry.term == 40) {
            present = !invoice.seller_address.value(40).isEmpty();
        } else if (entry.term == 55) {
            present = !invoice.buyer_address.value(55).isEmpty();
        } else if (entry.term == 0) {
            present =
                !(rule == QLatin1String("BR-08") ? invoice.seller_address : invoice.buyer_address)
                     .isEmpty();
        } else {
            present = !invoice.term(entry.term).isEmpty();
        }
        if (!present) {
            findings.add(rule, what +
                                   (entry.term > 0 ? QStringLiteral(" (") + term_name(entry.term) +
                                                         QLatin1Char(')')
                                                   : QString()) +
                                   QStringLiteral(" fehlt."));
        }
    }
    if (profile == Profile::Full && invoice.lines.isEmpty()) {
        findings.add(QStringLiteral("BR-16"),
                     QStringLiteral("Die Rechnung enthält keine Position (BG-25)."));
    }
}

void check_sums(const EInvoice &invoice, Profile profile, Findings &findings) {
    if (!invoice.lines.isEmpty()) {
        findings.compare(QStringLiteral("BR-CO-10"),
                         QStringLiteral("Die Summe der Positionsbeträge"), 106, invoice.term(106),
                         sum(invoice.lines, 131));
    }
    if (!invoice.allowances.isEmpty()) {
        findings.compare(QStringLiteral("BR-CO-11"), QStringLiteral("Die Summe der Nachlässe"), 107,
                         invoice.term(107), sum(invoice.allowances, 92));
    }
    if (!invoice.charges.isEmpty()) {
        findings.compare(QStringLiteral("BR-CO-12"), QStringLiteral("Die Summe der Zuschläge"), 108,
                         invoice.term(108), sum(invoice.charges, 99));
    }
    if (!invoice.term(106).isEmpty()) {
        findings.compare(QStringLiteral("BR-CO-13"),
                         QStringLiteral("Der Gesamtbetrag ohne Umsatzsteuer"), 109,
                         invoice.term(109),
                         amount_or_zero(invoice.term(106)) - amount_or_zero(invoice.term(107)) +
                             amount_or_zero(invoice.term(108)));
    }
    if (!invoice.vat.isEmpty()) {
        findings.compare(QStringLiteral("BR-CO-14"), QStringLiteral("Die Umsatzsteuer"), 110,
                         invoice.term(110), sum(invoice.vat, 117));
    }
    findings.compare(QStringLiteral("BR-CO-15"),
                     QStringLiteral("Der Gesamtbetrag mit Umsatzsteuer"), 112, invoice.term(112),
                     amount_or_zero(invoice.term(109)) + amount_or_zero(invoice.term(110)));
    findings.compare(QStringLiteral("BR-CO-16"), QStringLiteral("Der Zahlbetrag"), 115,
                     invoice.term(115),
                     amount_or_zero(invoice.term(112)) - amount_or_zero(invoice.term(113)) +
                         amount_or_zero(invoice.term(114)));
    for (const BusinessTerms &breakdown : invoice.vat) {
        const std::optional<Decimal> taxable = amount(breakdown.value(116));
        const std::optional<Decimal> tax = amount(breakdown.value(117));
        const std::optional<Decimal> rate = amount(breakdown.value(119));
        if (!taxable || !tax || !rate) {
            continue;
        }
        // The official rule allows one currency unit either way.
        const Decimal wanted =
            (*taxable * *rate).divided_by(Decimal(100)).rounded(2, Rounding::HalfAwayFromZero);
        if ((tax->abs() - wanted.abs()).abs() >= Decimal(1)) {
            findings.add(QStringLiteral("BR-CO-17"),
                         QStringLiteral("Die Umsatzsteuer zu ") + breakdown.value(119) +
                             QStringLiteral(" % (BT-117) ist ") + _money(*tax) +
                             QStringLiteral(", richtig wäre ") + _money(wanted) + QLatin1Char('.'));
        }
    }
    if (profile != Profile::Minimum && invoice.vat.isEmpty()) {
        findings.add(QStringLiteral("BR-CO-18"),
                     QStringLiteral("Die Rechnung enthält keine Aufschlüsselung der Umsatzsteuer "
                                    "(BG-23)."));
    }
}

// What the positions and the allowances and charges of one category and
// rate come to.
Decimal category_base(const EInvoice &invoice, const QString &category, const QString &rate) {
    Decimal base(0);
    const auto add = [&](const QList<BusinessTerms> &groups, int category_term, int amount_term,
                         bool subtract) {
        for (const BusinessTerms &group : groups) {
            if (group.value(category_term) == category &&
                same_rate(group.value(category_term + 1), rate)) {
                const Decimal value = amount_or_zero(group.value(amount_term));
                base += subtract ? -value : value;
            }
        }
    };
    add(invoice.lines, 151, 131, false);
    add(invoice.charges, 102, 99, false);
    add(invoice.allowances, 95, 92, true);
    return base;
}

void check_breakdown(const EInvoice &invoice, Findings &findings) {
    for (const BusinessTerms &breakdown : invoice.vat) {
        const QString category = breakdown.value(118);
        const QString prefix = category_rule(category);
        if (prefix.isEmpty()) {
            continue;
        }
        const QString label =
            QStringLiteral("Der Nettobetrag der Kategorie ") + category +
            (category == QLatin1String("S")
                 ? QStringLiteral(" zu ") + breakdown.value(119) + QStringLiteral(" %")
                 : QString());
        if (!invoice.lines.isEmpty()) {
            findings.compare(prefix + QStringLiteral("-08"), label, 116, breakdown.value(116),
                             category_base(invoice, category, breakdown.value(119)));
        }
        if (category == QLatin1String("S") || category == QLatin1String("L") ||
            category == QLatin1String("M")) {
            continue;
        }
        findings.compare(prefix + QStringLiteral("-09"),
                         QStringLiteral("Die Umsatzsteuer der Kategorie ") + category, 117,
                         breakdown.value(117), Decimal(0));
        if (category != QLatin1String("Z") && breakdown.value(120).isEmpty() &&
            breakdown.value(121).isEmpty()) {
            findings.add(prefix + QStringLiteral("-10"),
                         QStringLiteral("Der Befreiungsgrund der Kategorie ") + category +
                             QStringLiteral(" (BT-120 oder BT-121) fehlt."));
        }
    }
}

}  // namespace

QList<RuleFinding> einvoice_findings(const EInvoice &invoice) {
    const Profile profile = profile_of(invoice);
    Findings findings;
    check_presence(invoice, profile, findings);
    check_sums(invoice, profile, findings);
    check_breakdown(invoice, findings);
    return findings.list;
}

}  // namespace tarvello::parser
