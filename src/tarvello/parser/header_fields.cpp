// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/header_fields.h"

#include "tarvello/core/amount_rules.h"
#include "tarvello/parser/document_labels.h"
#include "tarvello/parser/freeform_items.h"
#include "tarvello/parser/line_items.h"
#include "tarvello/parser/printed_table.h"
#include "tarvello/parser/recipient_payment.h"
#include "tarvello/parser/text_helpers.h"

#include <algorithm>
#include <tuple>

namespace tarvello::parser {

namespace {

const QString TAX_WORD = QStringLiteral(R"((?:USt\.?|Umsatzsteuer|Mehrwertsteuer|MwSt\.?))");
const QString SERVICE_LABELS = QStringLiteral(
    R"(Leistungsdatum|Leistungszeitraum|Ausführungsdatum|Ausführungszeitraum|Lieferdatum|)"
    R"(Lieferzeitraum|Behandlungsdatum|Behandlungszeitraum|Lieferung\s+am|Leistung\s+am)");
const QString RATE = QStringLiteral(R"(\d{1,2}(?:[.,]\d{1,2})?)");

// A run of colons and whitespace between a date label and its date is valid
// when it can be read as optional whitespace, a block of colons and spaces
// holding at least one character, and optional whitespace.
bool valid_date_gap(const QString &gap) {
    const qsizetype first = gap.indexOf(QLatin1Char(':'));
    if (first < 0) {
        return gap.contains(QLatin1Char(' '));
    }
    const qsizetype last = gap.lastIndexOf(QLatin1Char(':'));
    for (qsizetype i = first; i < last; ++i) {
        if (gap.at(i) != QLatin1Char(':') && gap.at(i) != QLatin1Char(' ')) {
            return false;
        }
    }
    return true;
}

// The first date after one of the labels in `pattern`, whose group 1 is the
// gap and group 2 the date. The gap is taken whole and checked afterwards:
// as three nested quantifiers it backtracked quadratically on long blank runs.
QString first_labelled_date(const QString &text, const QRegularExpression &pattern) {
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (valid_date_gap(m.captured(1))) {
            return normalise_date(m.captured(2));
        }
    }
    return {};
}

// A line total as the form shows it: quantity × unit price less the
// discount where those can be read, else the total as read. The check
// compares what the user will see.
Decimal shown_line_total(const InvoiceItem &item) {
    if (const std::optional<Decimal> computed =
            line_total(item.quantity, item.unit_price, item.discount)) {
        return computed->rounded(2, Rounding::HalfAwayFromZero);
    }
    return _decimal_amount(item.line_total);
}

// Step of the cross-check: the note comparing the item totals with the net.
QString cross_check_note(const QList<InvoiceItem> &items, const QString &net_total) {
    try {
        Decimal sum;
        for (const InvoiceItem &item : items) {
            sum += shown_line_total(item);
        }
        const Decimal net = _decimal_amount(net_total);
        if (sum == net) {
            return QStringLiteral("Positionssumme stimmt mit dem erkannten Nettobetrag überein.");
        }
        const auto fixed = [](const Decimal &value) {
            return QString::fromStdString(value.to_fixed(2, Rounding::HalfEven));
        };
        return QStringLiteral("ACHTUNG: Positionssumme (%1) weicht vom Nettobetrag (%2) ab.")
            .arg(fixed(sum), fixed(net));
    } catch (const InvalidAmountError &) {
        return QStringLiteral("Die Positionssumme konnte nicht automatisch abgeglichen werden.");
    }
}

bool all_items_have_totals(const QList<InvoiceItem> &items) {
    for (const InvoiceItem &item : items) {
        if (item.line_total.isEmpty()) {
            return false;
        }
    }
    return !items.isEmpty();
}

bool is_blank(const QString &text) {
    for (const QChar c : text) {
        if (!c.isSpace()) {
            return false;
        }
    }
    return true;
}

}  // namespace

QString _invoice_number(const QString &text) {
    // The whitespace before the optional ":"/"#" is taken possessively: the
    // number starts with a letter or digit, so giving blanks back never helps.
    static const QRegularExpression pattern(
        QStringLiteral(
            R"((?:Rechnungsnummer|Rechnungs[- ]?Nr\.?|Rechnung\s*Nr\.?|Invoice\s*(?:No\.?|Number))\s*+[:#]?\s*+([A-Za-z0-9]+(?:[._/-][A-Za-z0-9]+)*))"),
        kInsensitive);
    // Where a label has its value in another cell, the next label follows it.
    static const QRegularExpression next_label(
        QStringLiteral(R"(\A(?:Rechnungsdatum|Datum|Kundennummer|Kunden|Leistungsdatum|)"
                       R"(Lieferdatum|Seite|Rechnungsnummer)\z)"),
        kInsensitive);
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QString number = it.next().captured(1).trimmed();
        if (!next_label.match(number).hasMatch()) {
            return number;
        }
    }
    return {};
}

QString _invoice_date(const QString &text) {
    static const QRegularExpression pattern(
        QStringLiteral(
            R"((?:Rechnungsdatum|Ausstellungsdatum|Invoice\s*Date|Datum)([\s:]*+)(%1|%2))")
            .arg(GERMAN_DATE, ISO_DATE),
        kInsensitive);
    return first_labelled_date(text, pattern);
}

QString _service_date(const QString &text) {
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:%1)([\s:]*+)(%2))").arg(SERVICE_LABELS, GERMAN_DATE), kInsensitive);
    return first_labelled_date(text, pattern);
}

QString _service_period(const QString &text) {
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:%1)([\s:]*+)(?:vom\s+)?(%2)\s*(?:-|–|bis(?:\s+zum)?)\s*(%2))")
            .arg(SERVICE_LABELS, GERMAN_DATE),
        kInsensitive);
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (valid_date_gap(m.captured(1))) {
            return m.captured(2) + QStringLiteral(" - ") + m.captured(3);
        }
    }
    return {};
}

QString _net_total(const QString &text) {
    // A subtotal names the net only where nothing else does: after it may
    // come the tax, a discount or a down payment.
    QString net = _find_amount(
        text, QStringLiteral(R"(Gesamt\s*Netto|Gesamtbetrag\s+netto|Nettobetrag|Nettosumme|)"
                             R"(Summe\s+netto|Netto-?Summe|Warenwert\s+netto)"));
    return net.isEmpty() ? _find_amount(text, QStringLiteral("Zwischensumme")) : net;
}

QString _gross_total(const QString &text) {
    const QString gross = _find_amount(
        text,
        QStringLiteral(
            R"(Gesamtbetrag\s+brutto|Gesamtbetrag|Rechnungssumme\s+brutto|Zahlbetrag|Endbetrag)"));
    return gross.isEmpty()
               ? _find_amount(text, QStringLiteral(R"(Rechnungsbetrag|Bruttobetrag|Summe\s+brutto|)"
                                                   R"(Gesamtsumme|Endsumme|Rechnungssumme)"))
               : gross;
}

namespace {

// Every match of the rate pattern holds one "%", with no other "%" between
// its start and that one, and lies within these bounds around it: blanks,
// a rate and blanks and a tax word before it, blanks and a tax word after.
// A rate is up to five characters, a digit beyond the first plane two units.
constexpr qsizetype kLongestRate = 9;
constexpr qsizetype kLongestTaxWord = 14;  // "Mehrwertsteuer"

qsizetype blanks_before(const QString &text, qsizetype at) {
    while (at > 0 && text.at(at - 1).isSpace()) {
        --at;
    }
    return at;
}

qsizetype blanks_after(const QString &text, qsizetype at) {
    while (at < text.size() && text.at(at).isSpace()) {
        ++at;
    }
    return at;
}

}  // namespace

QString _vat_rate(const QString &text) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(%1\s*(%2)\s*%|(%2)\s*%\s*%1)").arg(TAX_WORD, RATE), kInsensitive);
    // The first match is the one of the first "%" that has one: that "%" is
    // looked for around each in turn, and the text searched from there on,
    // instead of searching a text that holds none from every digit.
    QRegularExpressionMatch m;
    for (qsizetype percent = text.indexOf(QLatin1Char('%')); percent >= 0 && !m.hasMatch();
         percent = text.indexOf(QLatin1Char('%'), percent + 1)) {
        qsizetype start = qMax<qsizetype>(
            0,
            blanks_before(text, qMax<qsizetype>(0, blanks_before(text, percent) - kLongestRate)) -
                kLongestTaxWord);
        qsizetype end = qMin(text.size(), blanks_after(text, percent + 1) + kLongestTaxWord);
        // Never between the two halves of a character.
        start -= start > 0 && text.at(start).isLowSurrogate();
        end += end < text.size() && text.at(end).isLowSurrogate();
        if (pattern.match(QStringView(text).mid(start, end - start)).hasMatch()) {
            m = pattern.match(text, start);
        }
    }
    if (!m.hasMatch()) {
        return {};
    }
    QString rate = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
    return rate.replace(QLatin1Char(','), QLatin1Char('.')) + QLatin1Char('%');
}

namespace {

// "tax word … rate %" or "rate % … tax word" on one line. Tested as two
// searches, the second from the end of the first's earliest match: with
// ".*" between them the pattern rescanned the line from every tax word.
bool is_tax_line(const QString &line) {
    static const QRegularExpression tax_word(TAX_WORD, kInsensitive);
    static const QRegularExpression percentage(QStringLiteral(R"(%1\s*%)").arg(RATE), kInsensitive);
    const auto in_order = [&line](const QRegularExpression &first,
                                  const QRegularExpression &second) {
        const QRegularExpressionMatch m = first.match(line);
        return m.hasMatch() && second.match(line, m.capturedEnd()).hasMatch();
    };
    return in_order(tax_word, percentage) || in_order(percentage, tax_word);
}

// A gross total that names the tax it includes ("Gesamtbetrag inkl. 19 %
// MwSt. 9.580,99") holds no tax amount.
bool names_gross_total(const QString &line) {
    static const QRegularExpression gross(
        with_word_boundaries(QStringLiteral(
            R"(\binkl\b|\binklusive\b|\A\s*(?:Gesamtbetrag|Rechnungsbetrag|Endbetrag|Zahlbetrag|)"
            R"(Bruttobetrag|Gesamtsumme|Endsumme|Rechnungssumme|Summe\s+brutto)\b)")),
        kInsensitive);
    return gross.match(line).hasMatch();
}

// The amounts of a tax line that can be the tax: not the base it is
// computed on ("19 % MwSt. auf 202,00 €").
QList<QRegularExpressionMatch> tax_amounts(const QString &line) {
    static const QRegularExpression base(QStringLiteral(R"((?:auf|von|aus)\s*(?:EUR|€)?\s*\z)"),
                                         kInsensitive);
    QList<QRegularExpressionMatch> amounts = _all_amounts(line);
    amounts.removeIf([&line](const QRegularExpressionMatch &amount) {
        return base.match(line.left(amount.capturedStart())).hasMatch();
    });
    return amounts;
}

// The tax amount of the tax line `i`: its last amount, or the next line's.
QString tax_line_amount(const QStringList &lines, qsizetype i) {
    QList<QRegularExpressionMatch> amounts = tax_amounts(lines[i]);
    if (amounts.isEmpty() && i + 1 < lines.size()) {
        amounts = _all_amounts(lines[i + 1]);
    }
    return amounts.isEmpty() ? QString() : _amount(amounts.last().captured());
}

QString rate_of(const QString &line) { return _vat_rate(line); }

struct TaxLine {
    QString rate;
    QString amount;
};

// The tax lines among the totals (lines that begin with the tax), one per
// rate.
QList<TaxLine> tax_lines_by_rate(const QStringList &lines) {
    QList<TaxLine> found;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = _clean_line(lines[i]);
        if (!names_tax_or_total(line) || names_gross_total(line) || !is_tax_line(line)) {
            continue;
        }
        const TaxLine tax{rate_of(line), tax_line_amount(lines, i)};
        const bool known = std::any_of(found.begin(), found.end(), [&tax](const TaxLine &other) {
            return other.rate == tax.rate;
        });
        if (!known && !tax.rate.isEmpty()) {
            found.append(tax);
        }
    }
    return found;
}

QString money_text(const Decimal &value) {
    return QString::fromStdString(value.to_fixed(2, Rounding::HalfAwayFromZero))
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

// An invoice with several rates: no single rate stands for it. The tax is
// the sum of the rates' amounts, where each can be read.
void take_several_rates(const QList<TaxLine> &taxes, Extraction &result) {
    QStringList rates;
    QStringList amounts;
    Decimal sum;
    bool readable = true;
    for (const TaxLine &tax : taxes) {
        QString rate = tax.rate;
        rates.append(rate.chopped(1).replace(QLatin1Char('.'), QLatin1Char(',')) +
                     QStringLiteral(" %"));
        amounts.append(tax.amount);
        try {
            sum += _decimal_amount(tax.amount);
        } catch (const InvalidAmountError &) {
            readable = false;
        }
    }
    result.vat_rate.clear();
    result.vat_amount = readable ? money_text(sum) : QString();
    const QString last = rates.takeLast();
    result.notes.append(
        QStringLiteral("Die Rechnung nennt mehrere Steuersätze (%1 und %2). Ein einzelner "
                       "Steuersatz wurde nicht übernommen; bitte den Steuersatz je Position "
                       "prüfen.%3")
            .arg(rates.join(QStringLiteral(", ")), last,
                 readable ? QStringLiteral(" Die Umsatzsteuer ist die Summe der Beträge (%1).")
                                .arg(amounts.join(QStringLiteral(" + ")))
                          : QString()));
}

}  // namespace

QString _vat_amount(const QString &text) {
    const QStringList lines = _split_lines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (is_tax_line(lines[i]) && !names_gross_total(lines[i])) {
            return tax_line_amount(lines, i);
        }
    }
    return {};
}

Extraction extract_text(const QString &text) {
    Extraction result(text);
    std::tie(result.buyer_name, result.buyer_address) = _extract_recipient(text);
    std::tie(result.payment_terms, result.due_date) = _extract_payment_details(text);
    result.invoice_number = _invoice_number(text);
    result.invoice_date = _invoice_date(text);
    result.service_date = _service_date(text);
    result.service_period = _service_period(text);
    result.net_total = _net_total(text);
    result.vat_rate = _vat_rate(text);
    if (!result.vat_rate.isEmpty()) {
        result.vat_amount = _vat_amount(text);
    }
    result.gross_total = _gross_total(text);
    if (const QList<TaxLine> taxes = tax_lines_by_rate(_split_lines(text)); taxes.size() > 1) {
        take_several_rates(taxes, result);
    }

    // A table printed in columns read by its headings, else lines that read
    // by the order and form of their cells, where that finds as many
    // positions as the numbered lines do.
    result.items = _extract_items(text);
    const auto take_if_as_many = [&result](QList<InvoiceItem> printed) {
        const bool taken = !printed.isEmpty() && printed.size() >= result.items.size();
        if (taken) {
            result.items = std::move(printed);
        }
        return taken;
    };
    if (!take_if_as_many(_extract_printed_table(text))) {
        take_if_as_many(_extract_printed_lines(text));
    }
    if (result.items.isEmpty()) {
        result.items = _extract_freeform_items(text);
    }

    if (!result.net_total.isEmpty() && all_items_have_totals(result.items)) {
        result.notes.append(cross_check_note(result.items, result.net_total));
    }
    result.notes.append(
        is_blank(text) ? QStringLiteral("Das PDF enthält keinen auslesbaren Text. OCR ist in "
                                        "dieser Version nicht enthalten.")
                       : QStringLiteral("Alle erkannten Angaben sind Vorschläge und müssen mit "
                                        "dem Original geprüft werden."));
    if (result.items.isEmpty()) {
        result.notes.append(QStringLiteral("Keine Rechnungspositionen sicher erkannt."));
    }
    static const QRegularExpression down_payment(QStringLiteral("Abschlag|Anzahlung|Vorauszahlung"),
                                                 kInsensitive);
    if (down_payment.match(text).hasMatch()) {
        result.notes.append(QStringLiteral(
            "Abschlags-/Anzahlungsverrechnung erkannt; bitte den Zahlbetrag besonders prüfen."));
    }
    return result;
}

}  // namespace tarvello::parser
