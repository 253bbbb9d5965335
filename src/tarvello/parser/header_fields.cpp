// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/header_fields.h"

#include "tarvello/parser/freeform_items.h"
#include "tarvello/parser/line_items.h"
#include "tarvello/parser/recipient_payment.h"
#include "tarvello/parser/text_helpers.h"

#include <tuple>

namespace tarvello::parser {

namespace {

const QString TAX_WORD = QStringLiteral(R"((?:USt\.?|Umsatzsteuer|MwSt\.?))");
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

// Step of the cross-check: the note comparing the item totals with the net.
QString cross_check_note(const QList<InvoiceItem> &items, const QString &net_total) {
    try {
        Decimal sum;
        for (const InvoiceItem &item : items) {
            sum += _decimal_amount(item.line_total);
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
    return pattern.match(text).captured(1).trimmed();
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
        QStringLiteral(R"((?:Leistungsdatum|Leistungszeitraum)([\s:]*+)(%1))").arg(GERMAN_DATE),
        kInsensitive);
    return first_labelled_date(text, pattern);
}

QString _net_total(const QString &text) {
    return _find_amount(
        text, QStringLiteral(R"(Gesamt\s*Netto|Gesamtbetrag\s+netto|Nettobetrag|Nettosumme)"));
}

QString _gross_total(const QString &text) {
    return _find_amount(
        text,
        QStringLiteral(
            R"(Gesamtbetrag\s+brutto|Gesamtbetrag|Rechnungssumme\s+brutto|Zahlbetrag|Endbetrag)"));
}

QString _vat_rate(const QString &text) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(%1\s*(%2)\s*%|(%2)\s*%\s*%1)").arg(TAX_WORD, RATE), kInsensitive);
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) {
        return {};
    }
    QString rate = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
    return rate.replace(QLatin1Char(','), QLatin1Char('.')) + QLatin1Char('%');
}

QString _vat_amount(const QString &text) {
    // "tax word … rate %" or "rate % … tax word" on one line. Tested as two
    // searches, the second from the end of the first's earliest match: with
    // ".*" between them the pattern rescanned the line from every tax word.
    static const QRegularExpression tax_word(TAX_WORD, kInsensitive);
    static const QRegularExpression percentage(QStringLiteral(R"(%1\s*%)").arg(RATE), kInsensitive);
    const auto in_order = [](const QString &line, const QRegularExpression &first,
                             const QRegularExpression &second) {
        const QRegularExpressionMatch m = first.match(line);
        return m.hasMatch() && second.match(line, m.capturedEnd()).hasMatch();
    };
    const QStringList lines = _split_lines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!in_order(lines[i], tax_word, percentage) &&
            !in_order(lines[i], percentage, tax_word)) {
            continue;
        }
        QList<QRegularExpressionMatch> amounts = _all_amounts(lines[i]);
        if (amounts.isEmpty() && i + 1 < lines.size()) {
            amounts = _all_amounts(lines[i + 1]);
        }
        return amounts.isEmpty() ? QString() : _amount(amounts.last().captured());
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
    result.net_total = _net_total(text);
    result.vat_rate = _vat_rate(text);
    if (!result.vat_rate.isEmpty()) {
        result.vat_amount = _vat_amount(text);
    }
    result.gross_total = _gross_total(text);

    result.items = _extract_items(text);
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
