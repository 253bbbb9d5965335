// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/recognition.h"

#include "tarvello/parser/einvoice_extraction.h"
#include "tarvello/parser/header_fields.h"
#include "tarvello/parser/input_file.h"
#include "tarvello/parser/labelled_values.h"
#include "tarvello/parser/office_import.h"

#include <QDataStream>
#include <QIODevice>

namespace tarvello::parser {

namespace {}  // namespace

// Turns the content read from a file into an Extraction, holds it to size bounds and carries it
// across as bytes. recognised() measures the content first and then picks the recogniser by the
// variant alternative it finds. serialised(), deserialised_record() and check_record_bounds() all
// walk the record through visit_fields(), so writing, reading and counting share one field order.
// Neither serialised() nor deserialised_record() checks the bounds; a caller that wants them held
// must call check_record_bounds() as well. Refusals are thrown as ImportError.
qsizetype content_characters(const FileContent &content) {
    qsizetype size = 0;
    if (const auto *pages = std::get_if<PdfPages>(&content)) {
        for (const QString &page : pages->texts) {
            size += page.size();
        }
    } else if (const auto *document = std::get_if<WordDocument>(&content)) {
        size = document->text.size();
        for (const QList<QStringList> &table : document->tables) {
            for (const QStringList &row : table) {
                for (const QString &cell : row) {
                    size += cell.size();
                }
            }
        }
    } else if (const auto *einvoice = std::get_if<EInvoiceFile>(&content)) {
        size = einvoice->xml.size();
    } else {
        // The workbook is taken without a test because it is the last case; a further alternative
        // in FileContent would land here and make std::get throw std::bad_variant_access instead
        // of an ImportError.
        for (const Worksheet &sheet : std::get<Workbook>(content).sheets) {
            for (const SheetRow &row : sheet.rows) {
                for (const SheetCell &cell : row.cells) {
                    size += cell.value.text.size();
                }
            }
        }
    }
    return size;
}

namespace {

// The bound itself still passes: 20 << 20 is 20,971,520 characters, and one more throws.
void check_text_bound(qsizetype characters, const QString &name) {
    if (characters > kMaxTextCharacters) {
        throw ImportError(too_complex_message(name, QStringLiteral("mehr als 20 MB Text")));
    }
}

}  // namespace

Extraction recognised(const FileContent &content, const QString &name) {
    check_text_bound(content_characters(content), name);
    // An e-invoice leaves here, so the labelled values below are searched only for PDF, Word and
    // workbook content.
    if (const auto *einvoice = std::get_if<EInvoiceFile>(&content)) {
        return einvoice_extraction(*einvoice);
    }
    Extraction record = [&content] {
        if (const auto *pages = std::get_if<PdfPages>(&content)) {
            // The line break keeps the last line of one page apart from the first line of the
            // next.
            Extraction text_record = extract_text(pages->texts.join(QLatin1Char('\n')));
            // What the reader noted about the pages comes before what the recogniser noted about
            // their text.
            text_record.notes = pages->notes + text_record.notes;
            return text_record;
        }
        if (const auto *document = std::get_if<WordDocument>(&content)) {
            return extract_docx(*document);
        }
        return extract_xlsx(std::get<Workbook>(content));
    }();
    record.labelled = labelled_values(record.text);
    return record;
}

// Ten strings are streamed below. An eleventh QString stops the build here until both operators
// name it; a changed order in only one of them would still compile.
static_assert(sizeof(InvoiceItem) == 10 * sizeof(QString), "the streaming names every field");

// Found by argument-dependent lookup from Qt's list streaming, so outside
// the anonymous namespace.
QDataStream &operator<<(QDataStream &out, const InvoiceItem &item) {
    return out << item.position << item.quantity << item.unit << item.description << item.unit_price
               << item.line_total << item.discount << item.kind << item.vat_category
               << item.vat_rate;
}
// Must read in exactly the order written above: the stream holds no field names, and two swapped
// strings would load without an error.
QDataStream &operator>>(QDataStream &in, InvoiceItem &item) {
    return in >> item.position >> item.quantity >> item.unit >> item.description >>
           item.unit_price >> item.line_total >> item.discount >> item.kind >> item.vat_category >>
           item.vat_rate;
}

// A flag goes first and the value follows only when there is one, so the reader knows whether to
// expect it.
QDataStream &operator<<(QDataStream &out, const std::optional<EInvoice> &invoice) {
    out << invoice.has_value();
    return invoice ? out << *invoice : out;
}
QDataStream &operator>>(QDataStream &in, std::optional<EInvoice> &invoice) {
    bool present = false;
    in >> present;
    // Clears whatever the target held, so a false flag leaves it empty rather than with an older
    // invoice.
    invoice.reset();
    if (present) {
        in >> invoice.emplace();
    }
    return in;
}

namespace {

// A field added to the record must reach the window too: add it below.
static_assert(sizeof(Extraction) == 17 * sizeof(QString) + sizeof(QList<InvoiceItem>) +
                                        sizeof(QStringList) + 6 * sizeof(QString) +
                                        sizeof(std::optional<EInvoice>),
              "visit_fields() names every field of the record");

// Every field of the record in one order, for writing and reading alike.
template <typename Record, typename Visit>
void visit_fields(Record &record, Visit &&visit) {
    // These are the 17 + 6 strings the assertion above counts. The pointers follow the constness
    // of the record: const when writing, plain when reading. An initialiser list takes one type
    // only, so the other fields are visited separately below.
    for (auto *field : {&record.text,
                        &record.invoice_number,
                        &record.invoice_date,
                        &record.service_date,
                        &record.service_period,
                        &record.net_total,
                        &record.vat_rate,
                        &record.vat_amount,
                        &record.gross_total,
                        &record.buyer_name,
                        &record.buyer_address,
                        &record.payment_terms,
                        &record.due_date,
                        &record.labelled.tax_number,
                        &record.labelled.vat_id,
                        &record.labelled.payment_terms,
                        &record.labelled.due_date,
                        &record.currency,
                        &record.seller_name,
                        &record.seller_address,
                        &record.buyer_vat_id,
                        &record.buyer_reference,
                        &record.iban}) {
        visit(*field);
    }
    visit(record.items);
    visit(record.notes);
    visit(record.einvoice);
}

// One overload for each type visit_fields() hands over, picked at compile time; a field of a new
// type needs its own here, before check_record_bounds() uses it.
qsizetype characters(const QString &text) { return text.size(); }
qsizetype characters(const QStringList &texts) {
    qsizetype size = 0;
    for (const QString &text : texts) {
        size += text.size();
    }
    return size;
}
qsizetype characters(const QList<InvoiceItem> &items) {
    qsizetype size = 0;
    for (const InvoiceItem &item : items) {
        size += characters(QStringList{item.position, item.quantity, item.unit, item.description,
                                       item.unit_price, item.line_total, item.discount, item.kind,
                                       item.vat_category, item.vat_rate});
    }
    return size;
}
// Only the values count towards the bound, not the keys.
qsizetype characters(const BusinessTerms &terms) { return characters(terms.values()); }
qsizetype characters(const std::optional<EInvoice> &invoice) {
    if (!invoice) {
        return 0;
    }
    qsizetype size = invoice->attachment.size() + characters(invoice->terms) +
                     characters(invoice->seller_address) + characters(invoice->buyer_address);
    for (const QList<BusinessTerms> *groups :
         {&invoice->lines, &invoice->vat, &invoice->allowances, &invoice->charges}) {
        for (const BusinessTerms &group : *groups) {
            size += characters(group);
        }
    }
    return size;
}

}  // namespace

void check_record_bounds(const Extraction &record, const QString &name) {
    check_text_bound(record.text.size(), name);
    // Exactly 5000 items pass and 5001 throw. The e-invoice keeps its own list of lines, so that
    // is held to the same bound separately.
    if (record.items.size() > kMaxItems ||
        (record.einvoice && record.einvoice->lines.size() > kMaxItems)) {
        throw ImportError(too_complex_message(name, QStringLiteral("mehr als 5.000 Positionen")));
    }
    // Everything else is taken from the text (of an e-invoice at most once
    // more); a record that says more did not come from the recognisers.
    qsizetype size = -record.text.size();
    // The walk includes the text again, which the negative start cancels: with 1000 characters of
    // text and 300 elsewhere, -1000 + 1000 + 300 leaves 300 to check.
    visit_fields(record, [&size](const auto &field) { size += characters(field); });
    check_text_bound(size, name);
}

QByteArray serialised(const Extraction &record) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Pinned to the same version as in deserialised_record(), so the encoding does not depend on
    // the default of the Qt library in use.
    out.setVersion(QDataStream::Qt_6_4);
    visit_fields(record, [&out](const auto &field) { out << field; });
    return bytes;
}

Extraction deserialised_record(const QByteArray &bytes, const QString &name) {
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    Extraction record{QString()};
    visit_fields(record, [&in](auto &field) { in >> field; });
    // One check after all reads is enough, since the stream keeps its first error. Bytes that end
    // too early set the status; surplus bytes leave it Ok and are caught by atEnd().
    if (in.status() != QDataStream::Ok || !in.atEnd()) {
        throw ImportError(unreadable_message(name));
    }
    return record;
}

}  // namespace tarvello::parser
