// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The document's kind and the dates it speaks of: the invoice a credit note
// refers to, the date or period of the service.
#include "tarvello/zugferd_export/preflight_document.h"

#include "tarvello/zugferd_export/preflight.h"

#include <QRegularExpression>

namespace tarvello::zugferd_export {

// Turns the invoice type, the reference fields and the service-date text into entries keyed by EN
// 16931 terms. The two functions share no state and report trouble differently. preceding_invoice
// appends to `findings` and returns nothing unless number and date are both usable, so a caller
// can go on collecting. insert_service_date throws on the first problem, before it has written to
// `map`. Both leave the reading of a single date to `_date`.
std::optional<facturx::DataMap> preceding_invoice(const InvoiceFields &invoice,
                                                  QStringList &findings) {
    const int type = invoice.invoice_type();
    if (type == INVOICE_COMMERCIAL) {
        return std::nullopt;
    }
    // The type doubles as the index into invoice_types(), so that table's order must match the
    // type constants.
    const QString kind = invoice_types()[static_cast<std::size_t>(type)].label;
    const QString number = invoice.field(InvoiceField::preceding_invoice_number).trimmed();
    const QString date = invoice.field(InvoiceField::preceding_invoice_date).trimmed();
    if (number.isEmpty() && date.isEmpty()) {
        findings << kind + QStringLiteral(
                               ": Nummer und Datum der Bezugsrechnung fehlen. Bitte die Rechnung "
                               "angeben, auf die sie sich bezieht.");
        return std::nullopt;
    }
    if (number.isEmpty()) {
        findings << kind + QStringLiteral(": Die Nummer der Bezugsrechnung fehlt.");
    }
    if (date.isEmpty()) {
        findings << kind + QStringLiteral(": Das Datum der Bezugsrechnung fehlt.");
    }
    if (number.isEmpty() || date.isEmpty()) {
        return std::nullopt;
    }
    // `_date` throws on an unreadable date; catching it here turns the error into one more
    // finding, so it does not cut the collecting short.
    try {
        facturx::DataMap reference;
        reference.insert(QStringLiteral("BT-25"), number);
        reference.insert(QStringLiteral("BT-26"),
                         _date(date, QStringLiteral("Datum der Bezugsrechnung")));
        return reference;
    } catch (const ExportPreflightError &finding) {
        findings << QString::fromUtf8(finding.what());
        return std::nullopt;
    }
}

void insert_service_date(facturx::DataMap &map, const QString &service_date) {
    const QString text = service_date.trimmed();
    if (text.isEmpty()) {
        throw ExportPreflightError(QStringLiteral(
            "Leistungsdatum fehlt. Bitte ein Leistungsdatum oder einen Leistungszeitraum "
            "(TT.MM.JJJJ - TT.MM.JJJJ) eintragen."));
    }
    // German dates may be joined by a dash without blanks; ISO dates hold dashes
    // themselves and are told apart by the blanks around the joining one.
    static const QRegularExpression period(
        QStringLiteral("^([0-9]{1,2}\\.[0-9]{1,2}\\.(?:[0-9]{2,4})?)\\s*[-–—]\\s*(\\S+)$|"
                       "^(\\S+)\\s+(?:[-–—]|bis)\\s+(\\S+)$"),
        QRegularExpression::UseUnicodePropertiesOption);
    // "01.03.2024-31.03.2024" matches the first alternative. "2024-03-15" matches neither, having
    // no blanks around its dashes, and so stays a single date.
    const QRegularExpressionMatch match = period.match(text);
    if (!match.hasMatch()) {
        map.insert(QStringLiteral("BT-72"), _date(text, QStringLiteral("Leistungsdatum")));
        return;
    }
    // Groups 1 and 2 belong to the dotted form, 3 and 4 to the blank-separated one; a group that
    // took no part has length 0.
    const int first = match.capturedLength(1) > 0 ? 1 : 3;
    QString start = match.captured(first);
    const QString end = match.captured(first + 1);
    const QString invalid = QStringLiteral(
        "Leistungszeitraum: Bitte Beginn und Ende als gültige Daten eintragen (TT.MM.JJJJ - "
        "TT.MM.JJJJ).");
    QDate start_date;
    QDate end_date;
    try {
        // The end is read first because a start without a year borrows its year: "01.03." becomes
        // "01.03.2024".
        end_date = _date(end, QStringLiteral("Leistungszeitraum"));
        // "01.03. - 31.03.2024": the start takes the end's year.
        if (start.endsWith(QLatin1Char('.'))) {
            start += QString::number(end_date.year());
        }
        start_date = _date(start, QStringLiteral("Leistungszeitraum"));
    } catch (const ExportPreflightError &) {
        // The message from `_date` is dropped for one that shows the expected form of the whole
        // period.
        throw ExportPreflightError(invalid);
    }
    // Equal dates pass as a one-day period. "15.12. - 15.01.2025" is refused, since the start
    // becomes 15.12.2025; a period across New Year needs both years.
    if (end_date < start_date) {
        throw ExportPreflightError(
            QStringLiteral("Leistungszeitraum: Das Ende (%1) liegt vor dem Beginn (%2).")
                .arg(end_date.toString(QStringLiteral("dd.MM.yyyy")),
                     start_date.toString(QStringLiteral("dd.MM.yyyy"))));
    }
    facturx::DataMap dates;
    dates.insert(QStringLiteral("BT-73"), start_date);
    dates.insert(QStringLiteral("BT-74"), end_date);
    map.insert(QStringLiteral("BG-14"), dates);
}

}  // namespace tarvello::zugferd_export
