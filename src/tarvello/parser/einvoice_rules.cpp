// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/einvoice_rules.h"

#include "tarvello/core/german_amount.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

namespace tarvello::parser {

namespace {

// Checks an e-invoice against business rules and returns each broken one as a finding with a
// German message. einvoice_findings derives the profile once and runs five checks, which append to
// one shared Findings object, so the order of the calls is the order the user reads. Amounts are
// parsed from the XML's text when needed; comparisons pass over a stated amount that is absent or
// unreadable, and check_presence reports required terms that are missing. The category checks
// depend on category_rule: a code it does not know gives an empty prefix, and the entry is
// skipped.
enum class Profile { Minimum, BasicWl, Full };

// An extension keeps every rule of EN 16931.
Profile profile_of(const EInvoice &invoice) {
    switch (einvoice_profile(invoice)) {
        case EInvoiceProfile::Minimum:
            return Profile::Minimum;
        case EInvoiceProfile::BasicWl:
            return Profile::BasicWl;
        // Full and Extension both end here, so an extension must also have positions.
        default:
            return Profile::Full;
    }
}

// Keeps "absent or unreadable" apart from zero. Use this for a stated value under test and
// amount_or_zero for the parts of a sum.
std::optional<Decimal> amount(const QString &text) {
    return Decimal::from_plain(text.toStdString());
}

// An absent amount counts as zero where a sum asks for it.
Decimal amount_or_zero(const QString &text) { return amount(text).value_or(Decimal(0)); }

// An empty list gives 0, just like a list of zeros, so callers that compare with a stated total
// check first that there are groups.
Decimal sum(const QList<BusinessTerms> &groups, int term) {
    Decimal total(0);
    for (const BusinessTerms &group : groups) {
        total += amount_or_zero(group.value(term));
    }
    return total;
}

// Compares by value, so "19" and "19.00" match. An absent rate equals 0, which lets an entry
// without a rate match a breakdown that states 0.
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
    // Empty is the sign for an unknown or missing category; callers must test it before adding a
    // suffix such as "-08".
    return {};
}

class Findings {
public:
    void add(const QString &rule, const QString &text) {
        // The id is stored by itself and again at the front of the message, because messages are
        // also shown without the rule field.
        list.append({rule, rule + QStringLiteral(": ") + text});
    }

    // `stated` (the term `term`, named `what`) against the amount it must be.
    void compare(const QString &rule, const QString &what, int term, const QString &stated,
                 const Decimal &wanted) {
        const std::optional<Decimal> value = amount(stated);
        // Nothing is reported when the stated amount is absent or unreadable. With 118.00 stated
        // and 119.00 wanted, the finding names both amounts and the term.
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
    // The two flags tell whether MINIMUM and BASIC WL ask for the term; the full profile asks for
    // every row. A MINIMUM invoice is therefore not held to BR-10, BR-11 and BR-12.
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
        // Terms 40 and 55 are stored in the address groups and not among the head terms, so
        // invoice.term would not find them.
        if (entry.term == 40) {
            present = !invoice.seller_address.value(40).isEmpty();
        } else if (entry.term == 55) {
            present = !invoice.buyer_address.value(55).isEmpty();
        } else if (entry.term == 0) {
            // Two rows have term 0: BR-08 means the seller's group and the other one, BR-10, the
            // buyer's. A further group row would need its own case here.
            present =
                !(rule == QLatin1String("BR-08") ? invoice.seller_address : invoice.buyer_address)
                     .isEmpty();
        } else {
            present = !invoice.term(entry.term).isEmpty();
        }
        if (!present) {
            // The texts of the group rows already contain their BG number, so a term name is added
            // for single terms alone.
            findings.add(rule, what +
                                   (entry.term > 0 ? QStringLiteral(" (") + term_name(entry.term) +
                                                         QLatin1Char(')')
                                                   : QString()) +
                                   QStringLiteral(" fehlt."));
        }
    }
    // Limited to the full profile, because MINIMUM and BASIC WL carry no positions.
    if (profile == Profile::Full && invoice.lines.isEmpty()) {
        findings.add(QStringLiteral("BR-16"),
                     QStringLiteral("Die Rechnung enthält keine Position (BG-25)."));
    }
}

void check_sums(const EInvoice &invoice, Profile profile, Findings &findings) {
    // Each total is checked against the stated values it builds on, not against recalculated ones.
    // Example: positions 60 and 40 give BT-106 = 100; less 10 allowances plus 5 charges gives
    // BT-109 = 95; plus 18.05 tax gives BT-112 = 113.05; less 13.05 in BT-113 leaves BT-115 = 100.
    // Without positions the sum would be 0 and a correct BT-106 would be reported.
    if (!invoice.lines.isEmpty()) {
        findings.compare(QStringLiteral("BR-CO-10"),
                         QStringLiteral("Die Summe der Positionsbeträge"), 106, invoice.term(106),
                         sum(invoice.lines, 131));
    }
    // Without allowance groups there is nothing to add up, so a stated BT-107 is not compared;
    // charges and BT-108 are treated alike below.
    if (!invoice.allowances.isEmpty()) {
        findings.compare(QStringLiteral("BR-CO-11"), QStringLiteral("Die Summe der Nachlässe"), 107,
                         invoice.term(107), sum(invoice.allowances, 92));
    }
    if (!invoice.charges.isEmpty()) {
        findings.compare(QStringLiteral("BR-CO-12"), QStringLiteral("Die Summe der Zuschläge"), 108,
                         invoice.term(108), sum(invoice.charges, 99));
    }
    // A profile may state BT-109 without BT-106. Counting the absent term as zero would then make
    // the right total look wrong.
    if (!invoice.term(106).isEmpty()) {
        findings.compare(QStringLiteral("BR-CO-13"),
                         QStringLiteral("Der Gesamtbetrag ohne Umsatzsteuer"), 109,
                         invoice.term(109),
                         amount_or_zero(invoice.term(106)) - amount_or_zero(invoice.term(107)) +
                             amount_or_zero(invoice.term(108)));
    }
    // Guards against the same effect: with no breakdown the wanted tax would be 0.
    if (!invoice.vat.isEmpty()) {
        findings.compare(QStringLiteral("BR-CO-14"), QStringLiteral("Die Umsatzsteuer"), 110,
                         invoice.term(110), sum(invoice.vat, 117));
    }
    findings.compare(QStringLiteral("BR-CO-15"),
                     QStringLiteral("Der Gesamtbetrag mit Umsatzsteuer"), 112, invoice.term(112),
                     amount_or_zero(invoice.term(109)) + amount_or_zero(invoice.term(110)));
    // BT-113 is taken off and BT-114 added with its own sign; each counts as 0 when absent.
    findings.compare(QStringLiteral("BR-CO-16"), QStringLiteral("Der Zahlbetrag"), 115,
                     invoice.term(115),
                     amount_or_zero(invoice.term(112)) - amount_or_zero(invoice.term(113)) +
                         amount_or_zero(invoice.term(114)));
    for (const BusinessTerms &breakdown : invoice.vat) {
        const std::optional<Decimal> taxable = amount(breakdown.value(116));
        const std::optional<Decimal> tax = amount(breakdown.value(117));
        const std::optional<Decimal> rate = amount(breakdown.value(119));
        // All three values are needed for the calculation; a breakdown without a rate, as in
        // category O, is passed over.
        if (!taxable || !tax || !rate) {
            continue;
        }
        // The official rule allows one currency unit either way.
        const Decimal wanted =
            (*taxable * *rate).divided_by(Decimal(100)).rounded(2, Rounding::HalfAwayFromZero);
        // For 100.00 at 19 percent the wanted tax is 19.00: a stated 19.99 passes and 20.00 is
        // reported. Comparing absolute values keeps a difference in sign alone from counting.
        if ((tax->abs() - wanted.abs()).abs() >= Decimal(1)) {
            findings.add(QStringLiteral("BR-CO-17"),
                         QStringLiteral("Die Umsatzsteuer zu ") + breakdown.value(119) +
                             QStringLiteral(" % (BT-117) ist ") + _money(*tax) +
                             QStringLiteral(", richtig wäre ") + _money(wanted) + QLatin1Char('.'));
        }
    }
    // BASIC WL needs the breakdown although it has no positions; MINIMUM is exempt.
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
    // Relies on the rate term being the one after the category term: 152 after 151, 103 after 102,
    // 96 after 95. Positions of 100 and a charge of 10 less an allowance of 5 give a base of 105.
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
        // An unknown category has no rule numbers to report under, so its breakdown is skipped.
        if (prefix.isEmpty()) {
            continue;
        }
        const QString label =
            QStringLiteral("Der Nettobetrag der Kategorie ") + category +
            (category == QLatin1String("S")
                 ? QStringLiteral(" zu ") + breakdown.value(119) + QStringLiteral(" %")
                 : QString());
        // Without positions the base would consist of allowances and charges alone and could not
        // match the stated amount.
        if (!invoice.lines.isEmpty()) {
            findings.compare(prefix + QStringLiteral("-08"), label, 116, breakdown.value(116),
                             category_base(invoice, category, breakdown.value(119)));
        }
        // S, L and M may bear tax, so the demands below for zero tax and a reason for exemption do
        // not apply to them.
        if (category == QLatin1String("S") || category == QLatin1String("L") ||
            category == QLatin1String("M")) {
            continue;
        }
        // An absent BT-117 is not reported here, since compare ignores it; a stated amount other
        // than zero is.
        findings.compare(prefix + QStringLiteral("-09"),
                         QStringLiteral("Die Umsatzsteuer der Kategorie ") + category, 117,
                         breakdown.value(117), Decimal(0));
        // Z is taxed at a rate of zero and not exempt, so it needs no reason. For the others
        // either the text or the code is enough.
        if (category != QLatin1String("Z") && breakdown.value(120).isEmpty() &&
            breakdown.value(121).isEmpty()) {
            findings.add(prefix + QStringLiteral("-10"),
                         QStringLiteral("Der Befreiungsgrund der Kategorie ") + category +
                             QStringLiteral(" (BT-120 oder BT-121) fehlt."));
        }
    }
}

// Where a category wants its rate: above zero (S), zero (Z, E, AE, K, G), at
// zero or above (L, M), or none at all (O).
enum class RateRule { Positive, Zero, NotNegative, Absent };

// Zero is the fallback, so callers have to sort out unknown categories first, as check_rates does
// with the empty prefix.
RateRule rate_rule(const QString &category) {
    if (category == QLatin1String("S")) {
        return RateRule::Positive;
    }
    if (category == QLatin1String("O")) {
        return RateRule::Absent;
    }
    return category == QLatin1String("L") || category == QLatin1String("M") ? RateRule::NotNegative
                                                                            : RateRule::Zero;
}

// Positions, allowances or charges: where each keeps its category and rate,
// and the rules that hold them (BR-S-05/-06/-07, BR-S-02/-03/-04, …).
struct Entries {
    // A reference into the invoice, not a copy: an Entries object must not outlive the invoice it
    // was made from.
    const QList<BusinessTerms> &groups;
    // The rate is read from the term with the next number.
    int category;
    // Suffixes for the category's prefix: "BR-S" and "-05" make "BR-S-05".
    const char *rate_rule;
    const char *ids_rule;
    const char *one;  // "Position 2", "Nachlass 1"
    const char *many;
};

// A position goes by its own number (BT-126) when it has one. Allowances and charges, and
// positions without a number, are counted from 1 in the order of the XML.
QString entry_name(const Entries &entries, const BusinessTerms &group, qsizetype index) {
    const QString number = entries.category == 151 && !group.value(126).isEmpty()
                               ? group.value(126)
                               : QString::number(index + 1);
    return QString::fromUtf8(entries.one) + QLatin1Char(' ') + number;
}

void check_rates(const Entries &entries, Findings &findings) {
    const int rate_term = entries.category + 1;
    for (qsizetype i = 0; i < entries.groups.size(); ++i) {
        const BusinessTerms &group = entries.groups[i];
        const QString category = group.value(entries.category);
        const QString prefix = category_rule(category);
        if (prefix.isEmpty()) {
            continue;
        }
        const QString text = group.value(rate_term);
        const std::optional<Decimal> rate = amount(text);
        const RateRule rule = rate_rule(category);
        // The order of the tests matters. Absent looks at the raw text, so category O is reported
        // even for a rate of "0". After that a missing or unreadable rate breaks every remaining
        // rule, which also makes it valid to dereference rate below. A rate of 0 is reported for S
        // and kept for Z and L.
        const bool kept = rule == RateRule::Absent     ? text.isEmpty()
                          : !rate                      ? false
                          : rule == RateRule::Positive ? *rate > Decimal(0)
                          : rule == RateRule::Zero     ? rate->is_zero()
                                                       : !rate->is_negative();
        if (kept) {
            continue;
        }
        // The ending of the message follows the same order of rules as the test above; a new
        // RateRule needs a branch in both.
        const QString wanted =
            rule == RateRule::Absent
                ? QStringLiteral("; in dieser Kategorie steht kein Steuersatz.")
            : rule == RateRule::Positive ? QStringLiteral("; er muss größer als 0 sein.")
            : rule == RateRule::Zero     ? QStringLiteral("; er muss 0 sein.")
                                         : QStringLiteral("; er muss 0 oder größer sein.");
        findings.add(
            prefix + QString::fromLatin1(entries.rate_rule),
            entry_name(entries, group, i) + QStringLiteral(" der Kategorie ") + category +
                (rate ? QStringLiteral(" hat den Steuersatz ") + text + QStringLiteral(" % (")
                      : QStringLiteral(" nennt keinen Steuersatz (")) +
                term_name(rate_term) + QLatin1Char(')') + wanted);
    }
}

// The identifiers a category asks of the parties: one of `seller` and, where
// given, one of `buyer`.
struct PartyIds {
    // One filled term from the list is enough. An empty buyer list means that nothing is asked of
    // the buyer.
    std::vector<int> seller;
    std::vector<int> buyer;
};

PartyIds party_ids(const QString &category) {
    if (category == QLatin1String("AE")) {
        return {{31, 32, 63}, {48, 47}};
    }
    if (category == QLatin1String("K")) {
        return {{31, 63}, {48}};
    }
    if (category == QLatin1String("G")) {
        return {{31, 63}, {}};
    }
    // Used for S, Z, E, L and M. Category O never gets here, because check_party_ids handles it
    // before the call.
    return {{31, 32, 63}, {}};
}

bool has_any(const EInvoice &invoice, const std::vector<int> &terms) {
    // Gives false for an empty list, so the caller must test for an empty buyer list first, or it
    // would report a missing identifier that no rule asks for.
    return std::any_of(terms.begin(), terms.end(),
                       [&invoice](int term) { return !invoice.term(term).isEmpty(); });
}

QString term_list(const std::vector<int> &terms) {
    QStringList names;
    for (const int term : terms) {
        names.append(term_name(term));
    }
    // The list must hold at least one term, since takeLast needs an element. 31, 32 and 63 become
    // "BT-31, BT-32 oder BT-63", and a single 48 becomes "BT-48".
    const QString last = names.takeLast();
    return names.isEmpty() ? last
                           : names.join(QStringLiteral(", ")) + QStringLiteral(" oder ") + last;
}

void check_party_ids(const EInvoice &invoice, const Entries &entries, Findings &findings) {
    // Gathers each known category once, in order of first appearance, so ten positions of category
    // S lead to one finding and not ten.
    QStringList categories;
    for (const BusinessTerms &group : entries.groups) {
        const QString category = group.value(entries.category);
        if (!category_rule(category).isEmpty() && !categories.contains(category)) {
            categories.append(category);
        }
    }
    for (const QString &category : categories) {
        const QString rule = category_rule(category) + QString::fromLatin1(entries.ids_rule);
        const QString subject = QStringLiteral("Die Rechnung hat ") +
                                QString::fromUtf8(entries.many) +
                                QStringLiteral(" der Kategorie ") + category;
        // O turns the rule around: the identifiers must be absent, and a single one of the three
        // is enough for a finding.
        if (category == QLatin1String("O")) {
            const std::vector<int> forbidden{31, 63, 48};
            if (has_any(invoice, forbidden)) {
                findings.add(rule, subject +
                                       QStringLiteral(
                                           "; dann steht keine Umsatzsteuer-ID in der Rechnung (") +
                                       term_list(forbidden) + QStringLiteral(")."));
            }
            continue;
        }
        const PartyIds wanted = party_ids(category);
        QStringList missing;
        if (!has_any(invoice, wanted.seller)) {
            // The length of the list picks the wording: the seller lists with three terms are
            // those that include the tax number BT-32. Changing the lists in party_ids means
            // checking this text as well.
            missing.append(
                (wanted.seller.size() == 3
                     ? QStringLiteral("die Umsatzsteuer-ID oder Steuernummer des Verkäufers (")
                     : QStringLiteral("die Umsatzsteuer-ID des Verkäufers (")) +
                term_list(wanted.seller) + QLatin1Char(')'));
        }
        if (!wanted.buyer.empty() && !has_any(invoice, wanted.buyer)) {
            // Likewise, the buyer list with two terms is the one for AE, which accepts BT-47
            // beside the VAT id.
            missing.append(
                (wanted.buyer.size() == 2
                     ? QStringLiteral("die Umsatzsteuer-ID oder Registernummer des Käufers (")
                     : QStringLiteral("die Umsatzsteuer-ID des Käufers (")) +
                term_list(wanted.buyer) + QLatin1Char(')'));
        }
        if (!missing.isEmpty()) {
            // Both parties share one finding because they fall under the same rule; the verb turns
            // plural when both lack their identifier.
            findings.add(rule, subject +
                                   (missing.size() == 1 ? QStringLiteral("; dafür fehlt ")
                                                        : QStringLiteral("; dafür fehlen ")) +
                                   missing.join(QStringLiteral(" und ")) + QLatin1Char('.'));
        }
    }
}

void check_categories(const EInvoice &invoice, Findings &findings) {
    // The first suffix is for the rate and the second for the identifiers, so an allowance of
    // category S is reported under BR-S-06 or BR-S-03.
    const Entries kinds[] = {
        {invoice.lines, 151, "-05", "-02", "Position", "Positionen"},
        {invoice.allowances, 95, "-06", "-03", "Nachlass", "Nachlässe"},
        {invoice.charges, 102, "-07", "-04", "Zuschlag", "Zuschläge"},
    };
    for (const Entries &entries : kinds) {
        // Within each kind the findings on identifiers come before those on rates.
        check_party_ids(invoice, entries, findings);
        check_rates(entries, findings);
    }
    // Decided by the tax breakdown and not by the positions, so these two rules also reach an
    // invoice that has no positions.
    const bool intra_community = std::any_of(
        invoice.vat.begin(), invoice.vat.end(),
        [](const BusinessTerms &breakdown) { return breakdown.value(118) == QLatin1String("K"); });
    if (intra_community) {
        // Any one of the three dates satisfies the rule, even a period with a single end.
        if (invoice.term(72).isEmpty() && invoice.term(73).isEmpty() &&
            invoice.term(74).isEmpty()) {
            findings.add(
                QStringLiteral("BR-IC-11"),
                QStringLiteral("Eine innergemeinschaftliche Lieferung (Kategorie K) verlangt das "
                               "Lieferdatum (BT-72) oder den Leistungszeitraum (BG-14)."));
        }
        if (invoice.deliver_to_address.value(80).isEmpty()) {
            findings.add(
                QStringLiteral("BR-IC-12"),
                QStringLiteral("Eine innergemeinschaftliche Lieferung (Kategorie K) verlangt das "
                               "Land der Lieferanschrift (BT-80)."));
        }
    }
}

void check_consistency(const EInvoice &invoice, Profile profile, Findings &findings) {
    // Either term alone is fine; the finding needs both.
    if (!invoice.term(7).isEmpty() && !invoice.term(8).isEmpty()) {
        findings.add(QStringLiteral("BR-CO-03"),
                     QStringLiteral("Das Datum der Steuerfälligkeit (BT-7) und sein Code (BT-8) "
                                    "schließen einander aus."));
    }
    for (const BusinessTerms &line : invoice.lines) {
        // This is where a line without a category is reported, since check_rates and
        // check_party_ids skip it for its empty prefix.
        if (line.value(151).isEmpty()) {
            findings.add(QStringLiteral("BR-CO-04"),
                         QStringLiteral("Position ") + line.value(126) +
                             QStringLiteral(" nennt keine Umsatzsteuerkategorie (BT-151)."));
        }
    }
    if (invoice.term(29).isEmpty() && invoice.term(30).isEmpty() && invoice.term(31).isEmpty()) {
        findings.add(QStringLiteral("BR-CO-26"),
                     QStringLiteral("Die Rechnung nennt keine Kennung des Verkäufers (BT-29, BT-30 "
                                    "oder BT-31)."));
    }
    // The official rule holds the prefix to the ISO 3166 codes; two capitals are its shape.
    static const std::pair<int, const char *> vat_ids[] = {
        {31, "des Verkäufers"}, {63, "des Steuervertreters"}, {48, "des Käufers"}};
    for (const auto &[term, whose] : vat_ids) {
        const QString id = invoice.term(term);
        // Tests the form alone, not the number: "DE1" passes, while "DE" is too short and "de123"
        // has small letters. An absent identifier is left to the category rules.
        if (!id.isEmpty() &&
            !(id.size() > 2 && id[0] >= QLatin1Char('A') && id[0] <= QLatin1Char('Z') &&
              id[1] >= QLatin1Char('A') && id[1] <= QLatin1Char('Z'))) {
            findings.add(QStringLiteral("BR-CO-09"),
                         QStringLiteral("Die Umsatzsteuer-ID ") + QString::fromUtf8(whose) +
                             QStringLiteral(" (") + term_name(term) + QStringLiteral(") „") + id +
                             QStringLiteral("“ beginnt nicht mit dem Ländercode."));
        }
    }
    // Without its scheme an electronic address cannot be routed.
    static const std::tuple<const char *, int, const char *> addresses[] = {
        {"BR-62", 34, "des Verkäufers"}, {"BR-63", 49, "des Käufers"}};
    for (const auto &[rule, term, whose] : addresses) {
        // The scheme is stored under sub_term, so for BT-34 it is looked up as 34001.
        if (!invoice.term(term).isEmpty() && invoice.term(sub_term(term, 1)).isEmpty()) {
            findings.add(QString::fromLatin1(rule),
                         QStringLiteral("Die elektronische Adresse ") + QString::fromUtf8(whose) +
                             QStringLiteral(" (") + term_name(term) +
                             QStringLiteral(") nennt nicht ihr Schema (") +
                             term_name(sub_term(term, 1)) + QStringLiteral(")."));
        }
    }
    const std::optional<Decimal> due = amount(invoice.term(115));
    // Nothing is asked when the amount due is zero, negative or unreadable, or for MINIMUM.
    // Otherwise a due date or payment terms will do.
    if (profile != Profile::Minimum && due && *due > Decimal(0) && invoice.term(9).isEmpty() &&
        invoice.term(20).isEmpty()) {
        findings.add(QStringLiteral("BR-CO-25"),
                     QStringLiteral("Für den Zahlbetrag (BT-115) fehlt das Fälligkeitsdatum (BT-9) "
                                    "oder die Zahlungsbedingungen (BT-20)."));
    }
}

}  // namespace

QList<RuleFinding> einvoice_findings(const EInvoice &invoice) {
    const Profile profile = profile_of(invoice);
    Findings findings;
    check_presence(invoice, profile, findings);
    check_sums(invoice, profile, findings);
    check_consistency(invoice, profile, findings);
    // These two checks take no profile: they look at groups the invoice actually has, so one
    // without positions and breakdown passes through them with nothing to report.
    check_breakdown(invoice, findings);
    check_categories(invoice, findings);
    return findings.list;
}

}  // namespace tarvello::parser
