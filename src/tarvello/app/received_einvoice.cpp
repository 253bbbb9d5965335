// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/received_einvoice.h"

#include "tarvello/app/einvoice_readout.h"
#include "tarvello/core/countries.h"
#include "tarvello/core/german_amount.h"
#include "tarvello/core/tax_modes.h"
#include "tarvello/parser/einvoice_extraction.h"
#include "tarvello/zugferd_export/preflight_payment.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>

#include <map>
#include <optional>

namespace tarvello {

namespace {

using parser::BusinessTerms;
using parser::EInvoice;

std::optional<Decimal> number(const QString &text) {
    return Decimal::from_plain(text.trimmed().toStdString());
}

// A plain number as the form shows one: "2,5", "19"; trailing zeros go, the
// value stays (the XML writes 19.00 for the 19 one types).
QString german_number(const QString &text) {
    QString plain = text.trimmed();
    if (!number(plain)) {
        return plain;
    }
    if (plain.contains(QLatin1Char('.'))) {
        while (plain.endsWith(QLatin1Char('0'))) {
            plain.chop(1);
        }
        if (plain.endsWith(QLatin1Char('.'))) {
            plain.chop(1);
        }
    }
    return plain.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString german_date(const QString &iso) {
    const QDate date = QDate::fromString(iso, Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : iso;
}

QString money_of(const QString &text) {
    const std::optional<Decimal> value = number(text);
    return value ? _money(*value) : text;
}

QString price_of(const Decimal &value) { return _price(value); }

// The form's tax mode for a VAT category and rate; none where the form has no
// mode for it. An exemption names § 19 for the small business rule.
std::optional<int> tax_mode_of(const QString &category, const QString &rate,
                               const QString &exemption_reason) {
    const std::optional<Decimal> percent = number(rate);
    if (category == QLatin1String("S")) {
        if (percent && *percent == Decimal(19)) {
            return TAX_STANDARD;
        }
        if (percent && *percent == Decimal(7)) {
            return TAX_REDUCED;
        }
        return std::nullopt;
    }
    if (category == QLatin1String("E")) {
        static const QRegularExpression small_business(
            QStringLiteral("§\\s*19|Kleinunternehmer"),
            QRegularExpression::CaseInsensitiveOption |
                QRegularExpression::UseUnicodePropertiesOption);
        return small_business.match(exemption_reason).hasMatch() ? TAX_SMALL_BUSINESS : TAX_EXEMPT;
    }
    // The construction work of § 13b is reverse charge as well; the XML does not tell them apart.
    static const std::map<QString, int> without_vat = {{QStringLiteral("AE"), TAX_REVERSE_CHARGE},
                                                       {QStringLiteral("K"), TAX_INTRA_COMMUNITY},
                                                       {QStringLiteral("G"), TAX_EXPORT},
                                                       {QStringLiteral("O"), TAX_NOT_TAXABLE}};
    const auto found = without_vat.find(category);
    return found == without_vat.end() ? std::nullopt : std::optional<int>(found->second);
}

// The exemption reason the breakdown gives for a category.
QString exemption_reason(const EInvoice &invoice, const QString &category) {
    for (const BusinessTerms &group : invoice.vat) {
        if (group.value(118) == category && !group.value(120).isEmpty()) {
            return group.value(120);
        }
    }
    return {};
}

// Our export adds a "#SKONTO#…" line for each cash discount its terms name in
// words; where the words give exactly those lines again, the form takes the words.
QString payment_terms(const QString &terms) {
    const qsizetype coded = terms.indexOf(QStringLiteral("\n#SKONTO#"));
    if (coded < 0) {
        return terms;
    }
    const QString words = terms.left(coded);
    QStringList findings;
    return zugferd_export::payment_terms_with_discounts(words, findings).trimmed() == terms ? words
                                                                                            : terms;
}

// The buyer's electronic address and its kind in the form: 1 e-mail, 2 "Schema:Kennung",
// 3 any other (a Leitweg-ID among them); guessed from the text where the file names
// no scheme.
int endpoint_kind(const QString &endpoint) {
    static const QRegularExpression email(QStringLiteral("^[^@\\s]+@([^@.\\s]+\\.)+[^@.\\s]+$"));
    static const QRegularExpression scheme(QStringLiteral("^[0-9]{4}:\\S+$"));
    if (endpoint.isEmpty()) {
        return 0;
    }
    if (email.match(endpoint).hasMatch()) {
        return 1;
    }
    return scheme.match(endpoint).hasMatch() ? 2 : 3;
}

struct FormEndpoint {
    QString text;
    int kind = 0;
};

// An electronic address and its scheme as the form holds them, the way the
// export writes them: an e-mail address (EM) and a Leitweg-ID (0204) stand
// alone, any other identifier as "Schema:Kennung".
FormEndpoint form_endpoint(const QString &id, const QString &scheme) {
    static const QRegularExpression numbered(QStringLiteral("^[0-9]{4}$"));
    if (id.isEmpty() || scheme.isEmpty()) {
        return {id, endpoint_kind(id)};
    }
    if (scheme == QLatin1String("EM")) {
        return {id, 1};
    }
    if (scheme == QLatin1String("0204")) {
        return {id, 3};
    }
    const QString text =
        id.startsWith(scheme + QLatin1Char(':')) ? id : scheme + QLatin1Char(':') + id;
    return {text, numbered.match(scheme).hasMatch() ? 2 : 3};
}

// The record's address with its country code at the end ("…, FR") named in
// German, as the form's address is typed ("…, Frankreich").
QString address_text(const QString &address, const BusinessTerms &terms, int country_term) {
    const QString code = terms.value(country_term);
    const QString tail = QStringLiteral(", ") + code;
    if (code.isEmpty() || !address.endsWith(tail)) {
        return address;
    }
    return address.left(address.size() - tail.size()) + QStringLiteral(", ") +
           german_country_name(code);
}

const QString &invoice_type_code(int index) {
    return invoice_types()[static_cast<std::size_t>(index)].code;
}

// The terms the form holds (or works out again from what it holds); any other
// one a received invoice carries is named in a note.
const QSet<int> &held_terms() {
    static const QSet<int> held = {1, 2, 3, 5, 9, 10, 20, 23, 24, 25, 26, 27, 31, 32, 34, 41, 42,
                                   43, 44, 48, 49, 72, 73, 74, 81, 84, 85, 86, 106, 109, 110, 112,
                                   115, parser::sub_term(34, 1), parser::sub_term(49, 1),
                                   // The sums of allowances and charges, which a note names.
                                   107, 108};
    return held;
}
const QSet<int> &held_line_terms() {
    static const QSet<int> held = {126, 129, 130, 131, 146, 147, 148, 149, 150, 151, 152, 153, 154};
    return held;
}
const QSet<int> &held_address_terms() {
    // Street lines, city, post code and country of seller (35…) and buyer (50…).
    static const QSet<int> held = {35, 36, 37, 38, 40, 162, 50, 51, 52, 53, 55, 163};
    return held;
}

struct Row {
    InvoiceRow row;
    std::optional<int> mode;
};

Row row_of(const BusinessTerms &line, const EInvoice &invoice, QStringList &notes) {
    const QString position = line.value(126);
    const QString label = QStringLiteral("Position ") + position;
    const std::optional<Decimal> quantity = number(line.value(129));
    std::optional<Decimal> price = number(line.value(146));
    const std::optional<Decimal> total = number(line.value(131));
    QString price_text = price ? price_of(*price) : line.value(146);
    // As a row typed in the form has it.
    QString discount = QStringLiteral("0 %");
    const std::optional<Decimal> base = number(line.value(149));
    if (price && base && !base->is_zero() && *base != Decimal(1)) {
        const Decimal per_unit = price->divided_by(*base);
        const bool exact =
            per_unit * *base == *price && per_unit.rounded(6, Rounding::HalfEven) == per_unit;
        notes << label +
                     QStringLiteral(": Der Preis %1 € gilt je %2 Einheiten; ")
                         .arg(_price(*price), german_number(line.value(149))) +
                     (exact ? QStringLiteral("eingetragen ist der Preis je Einheit.")
                            : QStringLiteral("ein Preis je Einheit lässt sich nicht genau "
                                             "angeben, der Einzelpreis bleibt leer."));
        price = exact ? std::optional<Decimal>(per_unit) : std::nullopt;
        price_text = exact ? price_of(per_unit) : QString();
    } else if (const std::optional<Decimal> gross = number(line.value(148)),
               reduction = number(line.value(147));
               price && gross && reduction && *gross > Decimal(0) && !reduction->is_zero() &&
               quantity && total) {
        // A price discount in percent gives the form's "Rabatt" when it yields the line total.
        const Decimal percent = (*reduction * Decimal(100)).divided_by(*gross);
        const Decimal expected = (*quantity * *gross * (Decimal(100) - percent) * Decimal(1, -2))
                                     .rounded(2, Rounding::HalfAwayFromZero);
        if (percent.rounded(4, Rounding::HalfEven) == percent && percent > Decimal(0) &&
            percent < Decimal(100) && expected == total->rounded(2, Rounding::HalfAwayFromZero)) {
            price_text = price_of(*gross);
            discount = german_number(QString::fromStdString(percent.to_plain()));
        }
    }
    Row row;
    row.row.cells = QStringList{position,
                                german_number(line.value(129)),
                                parser::unit_name(line.value(130)),
                                line.value(153),
                                price_text,
                                discount,
                                total ? _money(*total) : line.value(131)};
    row.row.extra = line.value(154);
    const QString category = line.value(151);
    row.mode = tax_mode_of(category, line.value(152), exemption_reason(invoice, category));
    if (!row.mode) {
        notes << label + QStringLiteral(
                             ": Die Umsatzsteuer „%1“ mit %2 % hat im Formular keine "
                             "Besteuerung; bitte die Besteuerung der Position prüfen.")
                             .arg(category, german_number(line.value(152)));
    }
    return row;
}

// The German names of the terms in `terms` that are not in `held`, "BT-13 Bestellnummer".
QStringList unheld(const BusinessTerms &terms, const QSet<int> &held) {
    QStringList names;
    for (auto term = terms.cbegin(); term != terms.cend(); ++term) {
        // An amount of nothing (a prepaid 0.00, say) says nothing the form lacks.
        const std::optional<Decimal> amount = number(term.value());
        if (!held.contains(term.key()) && !term.value().isEmpty() &&
            !(amount && amount->is_zero())) {
            names << parser::term_name(term.key()) + QLatin1Char(' ') +
                         business_term_label(term.key());
        }
    }
    return names;
}

// `account_holder`: whom the form's account belongs to, as the file would name them.
void note_unheld_terms(const EInvoice &invoice, const QString &account_holder, QStringList &notes) {
    QStringList names = unheld(invoice.terms, held_terms());
    names << unheld(invoice.seller_address, held_address_terms())
          << unheld(invoice.buyer_address, held_address_terms());
    if (!invoice.term(85).isEmpty() && invoice.term(85) != account_holder) {
        names << QStringLiteral("BT-85 ") + business_term_label(85);
    }
    for (const BusinessTerms &line : invoice.lines) {
        const QStringList line_names = unheld(line, held_line_terms());
        if (!line_names.isEmpty()) {
            names << QStringLiteral("Position ") + line.value(126) + QStringLiteral(": ") +
                         line_names.join(QStringLiteral(", "));
        }
    }
    if (!names.isEmpty()) {
        notes << QStringLiteral("Im Formular ist kein Platz für: ") +
                     names.join(QStringLiteral("; ")) +
                     QStringLiteral(". Die Angaben stehen im ausgelesenen Inhalt.");
    }
}

}  // namespace

ReceivedInvoice received_invoice(const parser::Extraction &extraction) {
    const EInvoice &invoice = *extraction.einvoice;
    ReceivedInvoice received;
    QStringList &notes = received.notes;

    std::vector<Row> rows;
    for (const BusinessTerms &line : invoice.lines) {
        rows.push_back(row_of(line, invoice, notes));
    }
    // The invoice is taxed as its first position (or its first VAT group without
    // positions); positions taxed otherwise keep a mode of their own.
    QString category;
    QString rate;
    if (!invoice.lines.isEmpty()) {
        category = invoice.lines.first().value(151);
        rate = invoice.lines.first().value(152);
    } else if (!invoice.vat.isEmpty()) {
        category = invoice.vat.first().value(118);
        rate = invoice.vat.first().value(119);
    }
    const std::optional<int> invoice_mode =
        tax_mode_of(category, rate, exemption_reason(invoice, category));
    const std::vector<TaxMode> modes = default_tax_modes();
    QString rate_field = QStringLiteral("19");
    int mode_index = TAX_STANDARD;
    if (invoice_mode) {
        mode_index = *invoice_mode;
        rate_field = modes[static_cast<std::size_t>(mode_index)].rate;
    } else if (!rate.isEmpty()) {
        rate_field = german_number(rate);
        mode_index = tax_mode_index_for(modes, rate_field);
        if (invoice.lines.isEmpty()) {
            notes << QStringLiteral(
                         "Die Umsatzsteuer „%1“ mit %2 % hat im Formular keine "
                         "Besteuerung; bitte die Besteuerung prüfen.")
                         .arg(category, rate_field);
        }
    }
    for (Row &row : rows) {
        if (row.mode && *row.mode != mode_index) {
            row.row.tax_mode = row.mode;
        }
        received.invoice.rows.push_back(row.row);
    }

    int type_index = INVOICE_COMMERCIAL;
    for (const int kind : {INVOICE_CREDIT_NOTE, INVOICE_CORRECTION}) {
        if (invoice.term(3) == invoice_type_code(kind)) {
            type_index = kind;
        }
    }
    if (type_index == INVOICE_COMMERCIAL && !invoice.term(3).isEmpty() &&
        invoice.term(3) != invoice_type_code(INVOICE_COMMERCIAL)) {
        notes << QStringLiteral(
                     "Die E-Rechnung ist ein Dokument der Art %1 (%2); das Formular "
                     "führt es als „Rechnung“.")
                     .arg(invoice.term(3), document_type_label(invoice.term(3)));
    }
    const QString currency = invoice.term(5);
    if (!currency.isEmpty() && currency != QLatin1String("EUR")) {
        notes.prepend(QStringLiteral("Die E-Rechnung ist in der Währung %1 ausgestellt. Das "
                                     "Formular rechnet in Euro: Die Beträge sind unverändert "
                                     "übernommen und gelten dort als Euro-Beträge.")
                          .arg(currency));
    }
    if (!invoice.term(2).isEmpty() && !QDate::fromString(invoice.term(2), Qt::ISODate).isValid()) {
        notes << QStringLiteral("Das Rechnungsdatum „%1“ ist kein gültiges Datum.")
                     .arg(invoice.term(2));
    }

    // A credit note, or a correction that pays back, names the buyer's account.
    const bool refund = type_index == INVOICE_CREDIT_NOTE ||
                        number(invoice.term(112)).value_or(Decimal(0)).is_negative();
    const FormEndpoint buyer_endpoint =
        form_endpoint(invoice.term(49), invoice.term(parser::sub_term(49, 1)));
    const QString service = !extraction.service_period.isEmpty()
                                ? extraction.service_period
                                : german_date(extraction.service_date);
    const std::pair<InvoiceField, QString> values[] = {
        {InvoiceField::invoice_number, invoice.term(1)},
        {InvoiceField::invoice_date, german_date(invoice.term(2))},
        {InvoiceField::service_date, service},
        {InvoiceField::net, money_of(invoice.term(109))},
        {InvoiceField::vat_rate, rate_field},
        {InvoiceField::vat, money_of(invoice.term(110))},
        {InvoiceField::gross, money_of(invoice.term(112))},
        {InvoiceField::buyer_endpoint, buyer_endpoint.text},
        {InvoiceField::seller_name, invoice.term(27)},
        {InvoiceField::seller_address,
         address_text(extraction.seller_address, invoice.seller_address, 40)},
        {InvoiceField::seller_tax, invoice.term(32)},
        {InvoiceField::seller_vat_id, invoice.term(31)},
        {InvoiceField::buyer_name, invoice.term(44)},
        {InvoiceField::buyer_address,
         address_text(extraction.buyer_address, invoice.buyer_address, 55)},
        {InvoiceField::buyer_tax, QString()},
        {InvoiceField::buyer_vat_id, invoice.term(48)},
        {InvoiceField::payment_terms, payment_terms(invoice.term(20))},
        {InvoiceField::due_date, german_date(invoice.term(9))},
        {InvoiceField::preceding_invoice_number, invoice.term(25)},
        {InvoiceField::preceding_invoice_date, german_date(invoice.term(26))},
        {InvoiceField::seller_iban, refund ? QString() : invoice.term(84)},
        {InvoiceField::seller_bic, refund ? QString() : invoice.term(86)},
        {InvoiceField::seller_bank, QString()},
        {InvoiceField::buyer_reference, invoice.term(10)},
        {InvoiceField::seller_contact, invoice.term(41)},
        {InvoiceField::seller_phone, invoice.term(42)},
        {InvoiceField::seller_email, invoice.term(43)},
        {InvoiceField::seller_endpoint,
         form_endpoint(invoice.term(34), invoice.term(parser::sub_term(34, 1))).text},
        {InvoiceField::buyer_iban, refund ? invoice.term(84) : QString()},
        // A customer's mark, which no e-invoice carries.
        {InvoiceField::public_buyer, QString()},
    };
    for (const auto &[field, value] : values) {
        received.invoice.fields.emplace_back(field_key(field), value);
    }
    received.invoice.tax_mode_index = mode_index;
    received.invoice.invoice_type_index = type_index;
    received.invoice.endpoint_scheme_index = buyer_endpoint.kind;
    received.invoice.seller_source_index = 0;
    note_unheld_terms(
        invoice,
        refund ? invoice.term(44).section(QLatin1Char('\n'), 0, 0).trimmed() : invoice.term(27),
        notes);
    return received;
}

QString received_einvoice_title(const EInvoice &invoice) {
    const QString profile = parser::profile_name(invoice.term(24));
    const bool ubl = invoice.syntax == EInvoice::Syntax::Ubl;
    const QString syntax = ubl ? QStringLiteral("UBL") : QStringLiteral("CII");
    if (invoice.attachment.isEmpty() && profile == QLatin1String("XRechnung")) {
        return QStringLiteral("XRechnung (%1) eingelesen").arg(syntax);
    }
    const QString carrier = invoice.attachment.isEmpty() ? syntax : QStringLiteral("ZUGFeRD");
    return profile.isEmpty()
               ? QStringLiteral("E-Rechnung eingelesen (%1)").arg(carrier)
               : QStringLiteral("E-Rechnung eingelesen (%1, Profil %2)").arg(carrier, profile);
}

}  // namespace tarvello
