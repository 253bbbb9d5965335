// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/einvoice_extraction.h"

#include "tarvello/core/decimal.h"
#include "tarvello/parser/einvoice_rules.h"

#include <QDate>

#include <algorithm>
#include <optional>

namespace tarvello::parser {

namespace {

// Converts the business terms of an e-invoice into the import record that the form is filled from.
// einvoice_extraction copies the header terms, builds addresses with address_text and has item_of
// turn each line into a position. Whatever the record has no field for becomes a German note, and
// the notes list is passed through the steps so that its order follows the order of the calls.
// Numbers are recalculated with exact decimals, and a derived price or discount is used when it
// reproduces the stated amount exactly. At the end the schema findings and the business rule
// findings are joined and stored with a copy of the invoice.
QString rate_text(const QString &percent) {
    return percent.isEmpty() ? QString() : percent + QLatin1Char('%');
}

// Street lines, "post code city", and the country outside Germany, joined
// by ", " as the import writes an address.
QString address_text(const BusinessTerms &address, int first) {
    // first, first+1 are the street lines, then city, post code, subdivision,
    // country; the third line has its own number.
    const int third_line = first == 35 ? 162 : first == 50 ? 163 : 165;
    QStringList parts;
    // Empty street lines are skipped, so the joined address has no doubled commas.
    for (const int line : {first, first + 1, third_line}) {
        if (!address.value(line).isEmpty()) {
            parts.append(address.value(line));
        }
    }
    // The post code is numbered after the city but written before it: for the seller, 38 and then
    // 37, as in "10115 Berlin". Trimming removes the space left when one of them is missing.
    const QString place = QStringList{address.value(first + 3), address.value(first + 2)}
                              .join(QLatin1Char(' '))
                              .trimmed();
    if (!place.isEmpty()) {
        parts.append(place);
    }
    const QString country = address.value(first + 5);
    // The country is compared and printed as the code the XML states, without translation to a
    // name.
    if (!country.isEmpty() && country != QLatin1String("DE")) {
        parts.append(country);
    }
    return parts.join(QStringLiteral(", "));
}

// 2024-03-05 becomes 05.03.2024; a text that is no valid ISO date is passed on unchanged instead
// of being lost.
QString german_date(const QString &iso) {
    const QDate date = QDate::fromString(iso, Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : iso;
}

// Callers must handle the empty result: they then skip the calculation and do not treat the text
// as zero.
std::optional<Decimal> decimal_of(const QString &text) {
    return Decimal::from_plain(text.toStdString());
}

// The net price per unit of a price per `base` units, where the division
// leaves nothing over: 4.00 per 10 gives 0.40.
std::optional<QString> price_per_unit(const QString &price, const QString &base) {
    const std::optional<Decimal> total = decimal_of(price);
    const std::optional<Decimal> units = decimal_of(base);
    // A zero base has to be caught here, before the division.
    if (!total || !units || units->is_zero()) {
        return std::nullopt;
    }
    const Decimal each = total->divided_by(*units);
    // Multiplying back exposes a quotient that was cut off: 10.00 per 3 gives 3.33…, and three
    // times that is not 10.00. The caller then keeps the stated price and adds a note.
    if (each * *units != *total) {
        return std::nullopt;
    }
    // Looks for the fewest decimals that hold the quotient exactly, starting from those of the
    // price but at least two. 4.00 per 10 fits at once as 0.40; 1.00 per 8 fails with two decimals
    // and fits with three as 0.125.
    for (int decimals = std::max(2, -total->exponent()); decimals <= Decimal::kDivisionDigits;
         ++decimals) {
        if (each.rounded(decimals, Rounding::HalfEven) == each) {
            return QString::fromStdString(each.to_fixed(decimals, Rounding::HalfEven));
        }
    }
    return std::nullopt;
}

// The position's name with its description (BT-154) as a second line, as the
// form keeps an article's extra text.
QString description_of(const BusinessTerms &line) {
    const QString name = line.value(153);
    const QString description = line.value(154);
    // A description equal to the name is dropped, so the same text does not appear twice.
    if (description.isEmpty() || description == name) {
        return name;
    }
    return name.isEmpty() ? description : name + QLatin1Char('\n') + description;
}

// A single allowance in percent on the line is its discount when quantity,
// price and percent give exactly the line's net amount.
QString discount_of(const BusinessTerms &line, const QString &unit_price) {
    const QString percent = line.value(138);
    // A line feed means several allowances were joined into this term, and BT-141 means the line
    // has a charge as well. One percentage cannot explain the net amount in either case.
    if (percent.isEmpty() || percent.contains(QLatin1Char('\n')) || line.contains(141)) {
        return {};
    }
    const std::optional<Decimal> rate = decimal_of(percent);
    const std::optional<Decimal> quantity = decimal_of(line.value(129));
    const std::optional<Decimal> price = decimal_of(unit_price);
    const std::optional<Decimal> total = decimal_of(line.value(131));
    if (!rate || !quantity || !price || !total) {
        return {};
    }
    // 3 pieces at 9.99 with 10 percent off: 3 × 9.99 × 90 / 100 is 26.973, rounded to 26.97. If
    // the line states 26.97, "10" is returned; a line stating 26.98 gets no discount.
    const Decimal discounted =
        (*quantity * *price * (Decimal(100) - *rate)).divided_by(Decimal(100));
    return discounted.rounded(2, Rounding::HalfAwayFromZero) == *total ? percent : QString();
}

// The line's allowances (BT-136, BT-139) or charges (BT-141, BT-144), each
// "10.00 (Mengenrabatt)".
QStringList amounts_with_reasons(const BusinessTerms &line, int amount, int reason) {
    // Empty amounts are skipped but empty reasons are kept, because a blank reason still holds its
    // place beside its amount.
    const QStringList amounts = line.value(amount).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList reasons = line.value(reason).split(QLatin1Char('\n'));
    QStringList texts;
    for (qsizetype i = 0; i < amounts.size(); ++i) {
        // Amounts and reasons are paired by position. If the counts differ, the pairing is
        // unknown, so all reasons are left out and the amounts stand alone.
        const QString why = amounts.size() == reasons.size() ? reasons[i] : QString();
        texts.append(why.isEmpty() ? amounts[i]
                                   : amounts[i] + QStringLiteral(" (") + why + QLatin1Char(')'));
    }
    return texts;
}

InvoiceItem item_of(const BusinessTerms &line, QStringList &notes) {
    InvoiceItem item;
    item.position = line.value(126);
    item.quantity = line.value(129);
    item.unit = unit_name(line.value(130));
    item.description = description_of(line);
    item.unit_price = line.value(146);
    item.line_total = line.value(131);
    item.vat_category = line.value(151);
    item.vat_rate = rate_text(line.value(152));
    const QString base = line.value(149);
    const std::optional<Decimal> base_quantity = decimal_of(base);
    // A base of 1 is compared as a number, so "1.0000" needs no conversion either. A base that
    // cannot be read goes on to price_per_unit, fails there and leads to the note.
    if (!base.isEmpty() && !(base_quantity && *base_quantity == Decimal(1))) {
        if (const std::optional<QString> each = price_per_unit(item.unit_price, base)) {
            item.unit_price = *each;
        } else {
            // The stated price stays in the item, and the note tells the user how many units it
            // covers.
            notes.append(QStringLiteral("Position ") + item.position +
                         QStringLiteral(": Der Preis gilt je ") + base +
                         QStringLiteral(" Einheiten."));
        }
    }
    // Must follow the price conversion, because the discount is tested against quantity times the
    // price per unit.
    item.discount = discount_of(line, item.unit_price);
    const QStringList allowances = amounts_with_reasons(line, 136, 139);
    const QStringList charges = amounts_with_reasons(line, 141, 144);
    // This note is written even when a discount was recognised, as the discount field holds a
    // percentage and no amount or reason.
    if (!allowances.isEmpty() || !charges.isEmpty()) {
        QStringList parts;
        if (!allowances.isEmpty()) {
            parts.append((allowances.size() == 1 ? QStringLiteral("den Nachlass ")
                                                 : QStringLiteral("die Nachlässe ")) +
                         allowances.join(QStringLiteral(", ")));
        }
        if (!charges.isEmpty()) {
            parts.append((charges.size() == 1 ? QStringLiteral("den Zuschlag ")
                                              : QStringLiteral("die Zuschläge ")) +
                         charges.join(QStringLiteral(", ")));
        }
        // For one allowance this reads "Position 2: Der Positionsbetrag 95.00 enthält den Nachlass
        // 5.00 (Rabatt)."
        notes.append(QStringLiteral("Position ") + item.position +
                     QStringLiteral(": Der Positionsbetrag ") + item.line_total +
                     QStringLiteral(" enthält ") + parts.join(QStringLiteral(" und ")) +
                     QLatin1Char('.'));
    }
    return item;
}

QString syntax_name(const EInvoice &invoice) {
    return invoice.syntax == EInvoice::Syntax::Cii ? QStringLiteral("CII") : QStringLiteral("UBL");
}

}  // namespace

QString unit_name(const QString &code) {
    // Several codes may share a name. The match is exact and case-sensitive, and the names are
    // decoded as UTF-8 for their umlauts and superscripts.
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
    // A period needs both ends. It is written in German form for reading, while service_date keeps
    // the ISO form of the XML.
    if (!start.isEmpty() && !end.isEmpty()) {
        extraction.service_period = german_date(start) + QStringLiteral(" - ") + german_date(end);
        extraction.service_date = start;
    } else {
        // The delivery date goes before a period start that has no end. If the end alone is given,
        // the date stays empty.
        extraction.service_date = invoice.term(72).isEmpty() ? start : invoice.term(72);
    }
    extraction.net_total = invoice.term(109);
    extraction.vat_amount = invoice.term(110);
    extraction.gross_total = invoice.term(112);
    QStringList rates;
    for (const BusinessTerms &breakdown : invoice.vat) {
        // Rates are compared as the XML writes them, and several breakdowns with the same text
        // count once.
        if (!rates.contains(breakdown.value(119))) {
            rates.append(breakdown.value(119));
        }
    }
    // With several rates no single one stands for the whole invoice, so the field is left unset
    // and the rates stay with the items.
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
        extraction.items.append(item_of(line, extraction.notes));
    }
    // Prepended because item_of has already added notes on the positions; the source of the data
    // is to be read first.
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
    // The form has no field for a deliver-to party; a different one is noted.
    const QString deliver_to_address = address_text(invoice.deliver_to_address, 75);
    // The name and the address are judged apart: a different name at the buyer's own address is
    // enough for a note, and empty terms never cause one.
    if ((!invoice.term(70).isEmpty() && invoice.term(70) != extraction.buyer_name) ||
        (!deliver_to_address.isEmpty() && deliver_to_address != extraction.buyer_address)) {
        QStringList parts{invoice.term(70), deliver_to_address};
        // Drops an absent name or address so that the join leaves no stray comma.
        parts.removeAll(QString());
        extraction.notes.append(QStringLiteral("Lieferanschrift: ") +
                                parts.join(QStringLiteral(", ")) + QLatin1Char('.'));
    }
    const QString unchecked = profile_without_schema(invoice);
    if (!unchecked.isEmpty()) {
        extraction.notes.append(QStringLiteral("Für das Profil ") + unchecked +
                                QStringLiteral(" ist kein XML-Schema eingebaut; die E-Rechnung "
                                               "ist nur nach den Geschäftsregeln geprüft."));
    }
    // The schema's findings come from the reader, the rules' follow them.
    const QList<RuleFinding> findings = invoice.findings + einvoice_findings(invoice);
    // Each message already begins with its rule's id, so the sentences can be strung together
    // without further labels.
    if (!findings.isEmpty()) {
        QStringList messages;
        for (const RuleFinding &finding : findings) {
            messages.append(finding.message);
        }
        extraction.notes.append(QStringLiteral("Die E-Rechnung enthält Fehler: ") +
                                messages.join(QStringLiteral(" ")));
    }
    extraction.einvoice = invoice;
    // Replaces the findings in the record's copy, so the record holds both kinds while the invoice
    // passed in stays unchanged.
    extraction.einvoice->findings = findings;
    return extraction;
}

}  // namespace tarvello::parser
