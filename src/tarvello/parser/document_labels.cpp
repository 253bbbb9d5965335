// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/document_labels.h"

#include "tarvello/parser/text_helpers.h"

namespace tarvello::parser {

namespace {

// Recognises, by case-insensitive patterns, the labels an invoice prints beside its values. The
// tax words feed the pattern for totals and tax, and is_value_label() combines that check with the
// information-block pattern to tell a bare label from a line that already holds its value.
const QString TAX_WORDS = QStringLiteral(R"((?:USt|MwSt|Umsatzsteuer|Mehrwertsteuer|Steuer))");

}  // namespace

bool names_tax_or_total(const QString &line) {
    // arg() fills both %1 marks with the tax words; the lone % before them is no mark, as no digit
    // follows it. "19 % MwSt" matches through that rate branch.
    static const QRegularExpression pattern(
        with_word_boundaries(
            QStringLiteral(
                R"(\A(?:(?:zzgl|zuzgl|inkl|incl|exkl|davon|enthaltene?)\.?\s|%1\b|)"
                R"(\d{1,2}(?:[.,]\d{1,2})?\s*%\s*%1\b|)"
                R"((?:Zwischen|Netto|Brutto|End|Gesamt|Rechnungs|Waren)?summe\b|)"
                R"((?:Netto|Brutto|Gesamt|Rechnungs|End|Zahl|Steuer|Rest)?betrag\b|)"
                R"(Übertrag\b|Netto\b|Brutto\b|Gesamt\b|Total\b|Warenwert\b|Rechnungsforderung\b))")
                .arg(TAX_WORDS)),
        kInsensitive);
    return pattern.match(line).hasMatch();
}

const QString &info_label_pattern() {
    static const QString pattern = with_word_boundaries(QStringLiteral(
        R"((?:Rechnungs[- ]?(?:nummer|nr\.?|datum)|Rechnung\s+Nr\.?|)"
        R"(Kunden[- ]?(?:nummer|nr\.?)|Auftrags[- ]?(?:nummer|nr\.?)|Lieferschein(?:[- ]?nr\.?)?|)"
        R"(Ansprechpartner(?:in)?|Bearbeiter(?:in)?|Sachbearbeiter(?:in)?|Telefon|Tel\.|Fax|)"
        R"(E-Mail|Steuernummer|USt-IdNr\.?|\bDatum)(?!\p{L})\s*:?)"));
    return pattern;
}

bool is_value_label(const QString &text) {
    static const QRegularExpression label(
        QStringLiteral(R"(\A(?:%1|(?:Leistungs|Liefer|Ausführungs|Behandlungs)(?:datum|zeitraum)|)"
                       R"(Fälligkeitsdatum|Zahlungsziel|Zahlungsbedingungen)\s*:?\z)")
            .arg(info_label_pattern()),
        kInsensitive);
    const QString cleaned = _clean_line(text);
    // A total counts as a label only without an amount: "Summe netto" does, "Summe netto 100,00"
    // already holds its value.
    return cleaned.endsWith(QLatin1Char(':')) || label.match(cleaned).hasMatch() ||
           (names_tax_or_total(cleaned) && _all_amounts(cleaned).isEmpty());
}

}  // namespace tarvello::parser
