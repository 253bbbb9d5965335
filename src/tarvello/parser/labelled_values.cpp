// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/labelled_values.h"

#include "tarvello/parser/text_helpers.h"

#include <QRegularExpression>

namespace tarvello::parser {

namespace {

// Any character but a line break.
const QString kLineCharacter =
    QStringLiteral(R"([^\n\r\x{0B}\x{0C}\x{1C}-\x{1E}\x{85}\x{2028}\x{2029}])");
// The rest of a line: any characters up to the next line break.
const QString kRestOfLine = QStringLiteral("(%1+)").arg(kLineCharacter);
// The rest of a line up to where one of `labels` starts. Footers print the tax
// number and the VAT identification number on one line; each is only its own part.
QString rest_of_line_before(const QString &labels) {
    return QStringLiteral("((?:(?!%1)%2)+)").arg(labels, kLineCharacter);
}
const QString kTaxNumberLabel = QStringLiteral("Steuernummer");
const QString kVatIdLabels = QStringLiteral(R"(USt-IdNr\.?|Umsatzsteuer-ID)");

// The value part after the first match of `pattern` in `text`, trimmed;
// empty text when there is no match.
QString labelled_value(const QString &text, const QRegularExpression &pattern) {
    return pattern.match(text).captured(1).trimmed();
}

// One of `labels` (case-insensitive), optional whitespace, a run of colons and
// spaces, then `value`, whose first group is the value part.
QRegularExpression label_pattern(const QString &labels, const QString &value) {
    return QRegularExpression(QStringLiteral(R"((?:%1)\s*[: ]+%2)").arg(labels, value),
                              kInsensitive);
}

}  // namespace

QString labelled_tax_number(const QString &text) {
    static const QRegularExpression pattern =
        label_pattern(kTaxNumberLabel, rest_of_line_before(kVatIdLabels));
    return labelled_value(text, pattern);
}

QString labelled_vat_id(const QString &text) {
    static const QRegularExpression pattern =
        label_pattern(kVatIdLabels, rest_of_line_before(kTaxNumberLabel));
    return labelled_value(text, pattern);
}

QString labelled_payment_terms(const QString &text) {
    static const QRegularExpression pattern =
        label_pattern(QStringLiteral("Zahlungsbedingungen|Zahlungsziel|Zahlbar"), kRestOfLine);
    return labelled_value(text, pattern);
}

QString labelled_due_date(const QString &text) {
    static const QRegularExpression pattern = label_pattern(
        QStringLiteral("fällig am|Fälligkeitsdatum"), QLatin1Char('(') + GERMAN_DATE + ')');
    return labelled_value(text, pattern);
}

LabelledValues labelled_values(const QString &text) {
    return {labelled_tax_number(text), labelled_vat_id(text), labelled_payment_terms(text),
            labelled_due_date(text)};
}

}  // namespace tarvello::parser
