// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/einvoice_extraction.h"

#include "tarvello/core/decimal.h"
#include "tarvello/parser/einvoice_rules.h"

#include <QDate>

namespace tarvello::parser {

namespace {

QString rate_text(const QString &percent) {
    return percent.isEmpty() ? QString() : percent + QLatin1Char('%');
}

// Street lines, "post code city", and the country outside Germany, joined
// by ", " as the import writes an address.
QString address_text(const BusinessTerms &address, int first) {
    // first, first+1 are the street lines, then city, post code, subdivision,
    // country; the third line has its own number.
    const int third_line = first == 35 ? 162 : 163;
    QStringList parts;
    for (const int line : {first, first + 1, third_line}) {
        if (!address.value(line).isEmpty()) {
            parts.append(address.value(line));
        }
    }
    const QString place = QStringList{address.value(first + 3), address.value(first + 2)}
                              .join(QLatin1Char(' '))
                              .trimmed();
    if (!place.isEmpty()) {
        parts.append(place);
    }
    const QString country = address.value(first + 5);
    if (!country.isEmpty() && country != QLatin1String("DE")) {
        parts.append(country);
    }
    return parts.join(QStringLiteral(", "));
}

QString german_date(const QString &iso) {
    const QDate date = QDate::fromString(iso, Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : iso;
}

bool is_one(const QString &quantity) {
    if (quantity.isEmpty()) {
        return true;
    }
    const std::optional<Decimal> value = Decimal::from_plain(quantity.toStdString());
    return value && *value == Decimal(1);
}

InvoiceItem item_of(const BusinessTerms &line) {
    InvoiceItem item;
    item.position = line.value(126);
    item.quantity = line.value(129);
    item.unit = unit_name(line.value(130));
    item.description = line.value(153);
    item.unit_price = line.value(146);
    item.line_total = line.value(131);
    item.vat_category = line.value(151);
    item.vat_rate = rate_text(line.value(152));
    return item;
}

QString syntax_name(const EInvoice &invoice) {
    return invoice.syntax == EInvoice::Syntax::Cii ? QStringLiteral("CII") : QStringLiteral("UBL");
}

}  // namespace

QString unit_name(const QString &code) {
    static const std::pair<const char *, const char *> names[] = {
        {"C62", "Stück"}, {"H87", "Stück"},    {"XPP", "Stück"}, {"HUR", "Stunde"},
        {"DAY", "Tag"},   {"LS", "Pauschale"}, {"KMT", "km"},    {"KGM", "kg"},
        {"LTR", "Liter"}, {"MTR", "m"},        {"MTK", "m²"},    {"MTQ", "m³"},
        {"MON", "Monat"}, {"WEE", "Woche"},    {"SET", "Set"},   {"EA", "Einheit"},
    };
    for (const auto &[known, name] : names) {
        if (code == QLatin1String(known)) {
            return QString::fromUtf8(name);
        }
    }
    return code;
}

Extraction einvoice_extraction(const EInvoiceFile &file) {
    const EInvoice &invoice = file.invoice;
    Extraction extraction(file.xml);
    extraction.invoice_number = invoice.term(1);
    extraction.invoice_date = invoice.term(2);
    const QString start = invoice.term(73);
    const QString end = invoice.term(74);
    if (!start.isEmpty() && !end.isEmpty()) {
        extraction.service_period = german_date(start) + QStringLiteral(" - ") + german_date(end);
        extraction.service_date = start;
    } else {
        extraction.service_date = invoice.term(72).isEmpty() ? start : invoice.term(72);
    }
    extraction.net_total = invoice.term(109);
    extraction.vat_amount = invoice.term(110);
    extraction.gross_total = invoice.term(112);
    QStringList rates;
    for (const BusinessTerms &breakdown : invoice.vat) {
        if (!rates.contains(breakdown.value(119))) {
            rates.append(breakdown.value(119));
        }
    }
    if (rates.size() == 1) {
        extraction.vat_rate = rate_text(rates.first());
    }
    extraction.buyer_name = invoice.term(44);
    extraction.buyer_address = address_text(invoice.buyer_address, 50);
    extraction.payment_terms = invoice.term(20);
    extraction.due_date = invoice.term(9);
    extraction.currency = invoice.term(5);
    extraction.seller_name = invoice.term(27);
    extraction.seller_address = address_text(invoice.seller_address, 35);
    extraction.labelled.vat_id = invoice.term(31);
    extraction.labelled.tax_number = invoice.term(32);
    extraction.buyer_vat_id = invoice.term(48);
    extraction.buyer_reference = invoice.term(10);
    extraction.iban = invoice.term(84);
    for (const BusinessTerms &line : invoice.lines) {
        extraction.items.append(item_of(line));
        if (!is_one(line.value(149))) {
            extraction.notes.append(QStringLiteral("Position ") + line.value(126) +
                                    QStringLiteral(": Der Preis gilt je ") + line.value(149) +
                                    QStringLiteral(" Einheiten."));
        }
    }
    extraction.notes.prepend(
        invoice.attachment.isEmpty()
            ? QStringLiteral("Die Daten stammen aus der E-Rechnung (") + syntax_name(invoice) +
                  QStringLiteral(").")
            : QStringLiteral("Die Daten stammen aus der eingebetteten E-Rechnung „") +
                  invoice.attachment + QStringLiteral("“ (") + syntax_name(invoice) +
                  QStringLiteral(")."));
    if (invoice.lines.isEmpty()) {
        extraction.notes.append(QStringLiteral(
            "Die E-Rechnung enthält keine Positionen; übernommen sind Kopfdaten und Summen."));
    }
    if (!invoice.allowances.isEmpty() || !invoice.charges.isEmpty()) {
        extraction.notes.append(
            QStringLiteral("Die E-Rechnung enthält Nachlässe oder Zuschläge auf die ganze "
                           "Rechnung; sie sind in den Summen enthalten."));
    }
    const QString unchecked = profile_without_schema(invoice);
    if (!unchecked.isEmpty()) {
        extraction.notes.append(QStringLiteral("Für das Profil ") + unchecked +
                                QStringLiteral(" ist kein XML-Schema eingebaut; die E-Rechnung "
                                               "ist nur nach den Geschäftsregeln geprüft."));
    }
    // The schema's findings come from the reader, the rules' follow them.
    const QList<RuleFinding> findings = invoice.findings + einvoice_findings(invoice);
    if (!findings.isEmpty()) {
        QStringList messages;
        for (const RuleFinding &finding : findings) {
            messages.append(finding.message);
        }
        extraction.notes.append(QStringLiteral("Die E-Rechnung enthält Fehler: ") +
                                messages.join(QStringLiteral(" ")));
    }
    extraction.einvoice = invoice;
    extraction.einvoice->findings = findings;
    return extraction;
}

}  // namespace tarvello::parser
