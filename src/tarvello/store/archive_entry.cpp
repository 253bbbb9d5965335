// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/store/archive_entry.h"

#include "tarvello/core/tax_modes.h"

#include <QDate>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace tarvello {

namespace {

using nlohmann::ordered_json;

// Turns an ArchiveEntry into the JSON kept in the archive and back, and derives from it the texts
// shown for an invoice. Writing uses one fixed form, while reading is lenient: a missing member or
// one of an unusable type gives a default, and only content that is no JSON object at all throws.
// The invoice date is stored as yyyy-MM-dd but held in the fields as dd.MM.yyyy, so both
// directions convert it.
const QString kFormDate = QStringLiteral("dd.MM.yyyy");
const QString kStoredDate = QStringLiteral("yyyy-MM-dd");
const QString &kInvoiceDate = field_key(InvoiceField::invoice_date);

std::string utf8(const QString &text) { return text.toStdString(); }

// A member as text: strings as they are, other values as their JSON text.
QString text_of(const ordered_json &value) {
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    // Null counts as empty; its JSON text would otherwise show up as the word "null".
    if (value.is_null()) {
        return {};
    }
    // Written without line breaks, so 19.5 becomes "19.5". Invalid UTF-8 is replaced rather than
    // making dump() throw.
    return QString::fromStdString(
        value.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

QString member_text(const ordered_json &object, const char *key) {
    const auto found = object.find(key);
    return found == object.end() ? QString() : text_of(*found);
}

// A choice index as a whole number; text such as "2" counts too.
int member_index(const ordered_json &object, const char *key, int fallback) {
    const auto found = object.find(key);
    if (found == object.end()) {
        return fallback;
    }
    if (found->is_number_integer()) {
        // Limited before the cast, so that a number too large for an int cannot turn into some
        // other index.
        return static_cast<int>(std::clamp<long long>(found->get<long long>(), -1, 1 << 20));
    }
    if (found->is_number_float()) {
        const double number = found->get<double>();
        // The fraction is cut off: 2.9 gives 2. Values that are not finite have no index and give
        // the fallback.
        return std::isfinite(number) ? static_cast<int>(std::clamp(number, -1.0, 1048576.0))
                                     : fallback;
    }
    bool ok = false;
    // Null, true and texts that are no whole number fail here and give the fallback.
    const int number = text_of(*found).trimmed().toInt(&ok);
    return ok ? number : fallback;
}

InvoiceRow read_item(const ordered_json &item) {
    InvoiceRow row;
    // An item may also be a plain array of cells, without extra text or a tax mode; it is then
    // read as the values themselves.
    const ordered_json *values = &item;
    if (item.is_object()) {
        const auto found = item.find("values");
        values = found == item.end() ? nullptr : &*found;
        row.extra = member_text(item, "extra");
        // Entries before rates per position have none: the row is taxed as the invoice.
        const int mode = member_index(item, "tax_mode_index", -1);
        // An index outside the known modes, like the −1 for a missing one, leaves the row without
        // a mode of its own.
        if (mode >= 0 && mode < TAX_MODE_COUNT) {
            row.tax_mode = mode;
        }
    }
    if (values && values->is_array()) {
        for (const ordered_json &value : *values) {
            // Further values are dropped: a row has the seven cells that archive_entry_json
            // writes.
            if (row.cells.size() == 7) {
                break;
            }
            row.cells << text_of(value);
        }
    }
    return row;
}

}  // namespace

// 32 hexadecimal digits, without braces or hyphens.
QString new_archive_id() { return QUuid::createUuid().toString(QUuid::Id128); }

QByteArray archive_entry_json(const ArchiveEntry &entry) {
    ordered_json fields = ordered_json::object();
    for (const auto &[key, text] : entry.invoice.fields) {
        // "05.03.2026" is stored as "2026-03-05". A text that is no date in that form is stored
        // empty, because an invalid QDate gives an empty string.
        const QString value =
            key == kInvoiceDate ? QDate::fromString(text, kFormDate).toString(kStoredDate) : text;
        fields[utf8(key)] = utf8(value);
    }
    ordered_json items = ordered_json::array();
    for (const InvoiceRow &row : entry.invoice.rows) {
        ordered_json values = ordered_json::array();
        for (int column = 0; column < 7; ++column) {
            values.push_back(utf8(row.cell(column)));
        }
        ordered_json item = {{"values", values}, {"extra", utf8(row.extra)}};
        // Written only for a row with its own mode; read_item takes the missing member as none.
        if (row.tax_mode) {
            item["tax_mode_index"] = *row.tax_mode;
        }
        items.push_back(std::move(item));
    }
    // An ordered_json keeps its members in the order they are added, so the lines below also set
    // their order in the file.
    ordered_json json = ordered_json::object();
    json["format"] = "tarvello-invoice";
    json["version"] = 1;
    json["id"] = utf8(entry.id.value_or(QString()));
    json["saved_at"] = utf8(entry.saved_at);
    json["fields"] = std::move(fields);
    json["items"] = std::move(items);
    json["tax_mode_index"] = entry.invoice.tax_mode_index;
    // An invoice stores nothing more, so entries of the older form are written as they were.
    if (entry.invoice.invoice_type_index != INVOICE_COMMERCIAL) {
        json["invoice_type_index"] = entry.invoice.invoice_type_index;
    }
    json["endpoint_scheme"] = entry.invoice.endpoint_scheme_index;
    json["seller_source_index"] = entry.invoice.seller_source_index;
    // Taken from the invoice itself, not from the entry's is_new_invoice, which reading fills.
    json["is_new_invoice"] = entry.invoice.created_in_program();
    json["source_file"] = utf8(entry.source_file);
    return QByteArray::fromStdString(
        json.dump(2, ' ', false, ordered_json::error_handler_t::replace));
}

ArchiveEntry read_archive_entry(const QByteArray &json) {
    // With exceptions switched off, broken JSON gives a discarded value. That is no object, so it
    // ends in the same error as valid JSON of another kind.
    const ordered_json parsed =
        ordered_json::parse(json.constData(), json.constData() + json.size(), nullptr, false);
    if (!parsed.is_object()) {
        throw std::runtime_error(
            "Die Rechnungsdatei ist beschädigt: sie enthält kein gültiges "
            "JSON-Objekt.");
    }
    ArchiveEntry entry;
    // A missing or null id leaves the entry without one.
    if (const auto id = parsed.find("id"); id != parsed.end() && !id->is_null()) {
        entry.id = text_of(*id);
    }
    entry.saved_at = member_text(parsed, "saved_at");
    if (const auto fields = parsed.find("fields"); fields != parsed.end() && fields->is_object()) {
        for (const auto &[key, value] : fields->items()) {
            entry.invoice.fields.emplace_back(QString::fromStdString(key), text_of(value));
        }
    }
    // Has to come before the conversion below: it keeps the date as the file has it, even where it
    // cannot be read as a date and the field becomes empty.
    entry.stored_invoice_date = entry.invoice.field(kInvoiceDate);
    for (auto &[key, text] : entry.invoice.fields) {
        if (key == kInvoiceDate) {
            text = QDate::fromString(text, kStoredDate).toString(kFormDate);
        }
    }
    if (const auto items = parsed.find("items"); items != parsed.end() && items->is_array()) {
        for (const ordered_json &item : *items) {
            entry.invoice.rows.push_back(read_item(item));
        }
    }
    entry.invoice.tax_mode_index = member_index(parsed, "tax_mode_index", 0);
    entry.invoice.invoice_type_index =
        member_index(parsed, "invoice_type_index", INVOICE_COMMERCIAL);
    entry.invoice.endpoint_scheme_index = member_index(parsed, "endpoint_scheme", 0);
    // Falls back to 1, unlike the other indexes read here.
    entry.invoice.seller_source_index = member_index(parsed, "seller_source_index", 1);
    // Anything but true or false leaves the entry's default.
    if (const auto fresh = parsed.find("is_new_invoice");
        fresh != parsed.end() && fresh->is_boolean()) {
        entry.is_new_invoice = fresh->get<bool>();
    }
    entry.source_file = member_text(parsed, "source_file");
    return entry;
}

// Gives number, date, buyer and gross amount, in this order. The first three have a substitute
// when empty or unreadable; a stored date that is not valid is shown as it stands.
QStringList archive_list_texts(const ArchiveEntry &entry) {
    const InvoiceFields &invoice = entry.invoice;
    const QString number = invoice.field(InvoiceField::invoice_number);
    const QDate date = QDate::fromString(entry.stored_invoice_date, kStoredDate);
    QString buyer = invoice.field(InvoiceField::buyer_name);
    // The pair goes first: replacing "\n" alone beforehand would leave a stray "\r" in the name.
    buyer.replace(QStringLiteral("\r\n"), QStringLiteral(" / "))
        .replace(QLatin1Char('\n'), QStringLiteral(" / "));
    return {
        number.isEmpty() ? QStringLiteral("Entwurf") : number,
        date.isValid() ? date.toString(kFormDate) : entry.stored_invoice_date,
        buyer.isEmpty() ? QStringLiteral("Noch kein Empfänger") : buyer,
        invoice.field(InvoiceField::gross),
    };
}

// Prefers the invoice number, then the buyer's name on one line, then "Entwurf". Both are trimmed,
// so one made only of spaces counts as missing.
QString archive_display_name(const InvoiceFields &invoice) {
    const QString number = invoice.field(InvoiceField::invoice_number).trimmed();
    if (!number.isEmpty()) {
        return number;
    }
    QString buyer = invoice.field(InvoiceField::buyer_name).trimmed();
    buyer.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return buyer.isEmpty() ? QStringLiteral("Entwurf") : buyer;
}

}  // namespace tarvello
