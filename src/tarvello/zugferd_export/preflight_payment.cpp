// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// What the e-invoice says about paying: cash discounts and the seller's account.
#include "tarvello/zugferd_export/preflight_payment.h"

#include "tarvello/core/german_amount.h"
#include "tarvello/core/iban.h"

#include <QRegularExpression>

namespace tarvello::zugferd_export {

namespace {

// A percentage named beside "Skonto": "2 % Skonto", "2,5% Skonto", "Skonto 3 %", "3 % Skonto".
const QRegularExpression &discount_pattern() {
    static const QRegularExpression pattern(
        QStringLiteral("(\\d+(?:[.,]\\d+)?)\\s*%\\s*(?:Skonto|Sk\\.)|Skonto\\s*(?:von\\s*)?"
                       "(\\d+(?:[.,]\\d+)?)\\s*%"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// "10 Tagen", "10 Tage", "10 Tg.": a period in days.
const QRegularExpression &days_pattern() {
    static const QRegularExpression pattern(
        QStringLiteral("(\\d+)\\s*(?:Tag(?:e|en)?|Tg\\.?)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// Clauses end at a semicolon, a line break or a comma that no digit follows
// (a decimal comma such as 2,5 does not end one).
QList<std::pair<qsizetype, qsizetype>> clauses(const QString &text) {
    QList<std::pair<qsizetype, qsizetype>> found;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end =
            i == text.size() || text[i] == QLatin1Char(';') || text[i] == QLatin1Char('\n') ||
            (text[i] == QLatin1Char(',') && (i + 1 == text.size() || !text[i + 1].isDigit()));
        if (end) {
            found.append({start, i});
            start = i + 1;
        }
    }
    return found;
}

// The days named in the clause that holds `position`; a period in another
// clause may be the term of payment without discount, so it is not taken.
std::optional<int> days_for(const QString &text, qsizetype position) {
    for (const auto &[start, end] : clauses(text)) {
        if (start <= position && position < end) {
            const auto match = days_pattern().match(text.mid(start, end - start));
            if (match.hasMatch()) {
                return match.captured(1).toInt();
            }
            break;
        }
    }
    return std::nullopt;
}

QString compact(const QString &text) {
    QString result = text;
    result.remove(QLatin1Char(' '));
    return result.toUpper();
}

bool valid_bic(const QString &bic) {
    static const QRegularExpression form(
        QStringLiteral("^[A-Z]{4}[A-Z]{2}[A-Z0-9]{2}(?:[A-Z0-9]{3})?$"));
    return form.match(bic).hasMatch();
}

// Credit transfer (58) to the account `iban`, held by `holder`; `iban_finding`
// and `bic_finding` name a wrong IBAN or BIC ("%1" the text as typed).
std::optional<facturx::DataMap> credit_transfer(const QString &iban_text, const QString &bic_text,
                                                const QString &holder, const QString &iban_finding,
                                                const QString &bic_finding, QStringList &findings) {
    const QString iban = compact(iban_text);
    const QString bic = compact(bic_text);
    if (iban.isEmpty()) {
        return std::nullopt;
    }
    bool valid = true;
    if (!checked_iban(iban)) {
        findings << iban_finding.arg(iban_text.trimmed());
        valid = false;
    }
    if (!bic.isEmpty() && !valid_bic(bic)) {
        findings << bic_finding.arg(bic_text.trimmed());
        valid = false;
    }
    if (!valid) {
        return std::nullopt;
    }
    facturx::DataMap means;
    means.insert(QStringLiteral("BT-81"), QStringLiteral("58"));
    means.insert(QStringLiteral("BT-84"), iban);
    means.insert(QStringLiteral("BT-85"), holder);
    if (!bic.isEmpty()) {
        means.insert(QStringLiteral("BT-86"), bic);
    }
    return means;
}

}  // namespace

QString payment_terms_with_discounts(const QString &terms, QStringList &findings) {
    // Terms already written in the CIUS's form are left as they are.
    if (terms.contains(QStringLiteral("#SKONTO#"))) {
        return terms.endsWith(QLatin1Char('\n')) ? terms : terms + QLatin1Char('\n');
    }
    QStringList lines;
    auto matches = discount_pattern().globalMatch(terms);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QString percent_text =
            match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
        const std::optional<Decimal> percent = _to_decimal(percent_text);
        const std::optional<int> days = days_for(terms, match.capturedStart());
        if (!days || !percent || *percent <= Decimal(0) || *percent >= Decimal(100) ||
            percent->rounded(2, Rounding::HalfAwayFromZero) != *percent) {
            findings << QStringLiteral(
                            "Zahlungsbedingungen: Das Skonto „%1“ lässt sich nicht eindeutig "
                            "in die E-Rechnung übernehmen. Bitte Satz und Frist in Tagen "
                            "angeben, z. B. „2 % Skonto bei Zahlung innerhalb von 10 Tagen“.")
                            .arg(match.captured(0));
            continue;
        }
        lines << QStringLiteral("#SKONTO#TAGE=%1#PROZENT=%2#")
                     .arg(*days)
                     .arg(QString::fromStdString(percent->to_fixed(2, Rounding::HalfEven)));
    }
    if (lines.isEmpty()) {
        return terms;
    }
    return terms + QLatin1Char('\n') + lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

std::optional<facturx::DataMap> payment_instructions(const InvoiceFields &invoice,
                                                     QStringList &findings) {
    return credit_transfer(
        invoice.field(InvoiceField::seller_iban), invoice.field(InvoiceField::seller_bic),
        invoice.field(InvoiceField::seller_name).trimmed(),
        QStringLiteral("Rechnungssteller: Die IBAN „%1“ ist ungültig (Länge oder Prüfziffer "
                       "stimmt nicht). Bitte im Reiter „Firma“ korrigieren und speichern."),
        QStringLiteral("Rechnungssteller: Die BIC „%1“ ist ungültig (8 oder 11 Buchstaben und "
                       "Ziffern, z. B. COBADEFFXXX). Bitte im Reiter „Firma“ korrigieren und "
                       "speichern."),
        findings);
}

bool pays_back(const InvoiceFields &invoice) {
    return invoice.invoice_type() == INVOICE_CREDIT_NOTE ||
           _to_decimal(invoice.field(InvoiceField::gross)).value_or(Decimal(0)).is_negative();
}

std::optional<facturx::DataMap> refund_instructions(const InvoiceFields &invoice,
                                                    QStringList &findings) {
    // The account is the buyer's; a name of several lines is held by its first.
    const QString holder =
        invoice.field(InvoiceField::buyer_name).trimmed().section(QLatin1Char('\n'), 0, 0);
    return credit_transfer(invoice.field(InvoiceField::buyer_iban), QString(), holder.trimmed(),
                           QStringLiteral("IBAN für die Erstattung: Die IBAN „%1“ ist ungültig "
                                          "(Länge oder Prüfziffer stimmt nicht)."),
                           QString(), findings);
}

}  // namespace tarvello::zugferd_export
