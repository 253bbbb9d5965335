// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/store/archive_entry.h"
#include "qstring_printer.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tarvello {
namespace {

// Checks how an invoice is saved as JSON, read back and named in the archive list.
// archive_entry_json writes an entry and read_archive_entry reads it; some tests compare with
// literal text, others send an entry through both. In memory the invoice date is written
// day.month.year, in the file year-month-day, so each direction converts it. Writing is strict
// about form, while reading accepts gaps and odd types as long as the text is a JSON object. The
// list texts are made from an entry that has been read, including the date as it was stored.
TEST(ArchiveEntryFile, IsWrittenInItsExactForm) {
    ArchiveEntry entry;
    entry.id = QStringLiteral("0123456789abcdef0123456789abcdef");
    entry.saved_at = QStringLiteral("2024-03-05T14:07:09");
    entry.invoice.fields = {
        {QStringLiteral("invoice_number"), QStringLiteral("RE-7 ")},
        {QStringLiteral("invoice_date"), QStringLiteral("05.03.2024")},
        {QStringLiteral("buyer_name"), QStringLiteral("Müller & Söhne\nEinkauf")}};
    InvoiceRow row;
    // Five cells are enough: the writer fills the row up to seven with empty strings, as the
    // expected file shows.
    row.cells = QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("Stunde"),
                            QStringLiteral("Beratung"), QStringLiteral("50,00")};
    row.extra = QStringLiteral("vor Ort – „innen“");
    entry.invoice.rows = {row};
    entry.invoice.tax_mode_index = 2;
    entry.invoice.endpoint_scheme_index = 1;
    entry.invoice.seller_source_index = 0;
    entry.invoice.pdf_path = QStringLiteral("/a/RECHNUNG.PDF");
    entry.invoice.is_new_invoice = false;
    // Differs from pdf_path on purpose: the file's "source_file" comes from this member, not from
    // the invoice's path.
    entry.source_file = QStringLiteral("/a/Quelldatei.pdf");

    // Compares the whole text, so indentation, key order and the missing line break at the end are
    // all fixed. The fields keep the order in which they were set, and the space after "RE-7"
    // survives.
    EXPECT_EQ(QString::fromUtf8(archive_entry_json(entry)), QStringLiteral(R"({
  "format": "tarvello-invoice",
  "version": 1,
  "id": "0123456789abcdef0123456789abcdef",
  "saved_at": "2024-03-05T14:07:09",
  "fields": {
    "invoice_number": "RE-7 ",
    "invoice_date": "2024-03-05",
    "buyer_name": "Müller & Söhne\nEinkauf"
  },
  "items": [
    {
      "values": [
        "1",
        "2",
        "Stunde",
        "Beratung",
        "50,00",
        "",
        ""
      ],
      "extra": "vor Ort – „innen“"
    }
  ],
  "tax_mode_index": 2,
  "endpoint_scheme": 1,
  "seller_source_index": 0,
  "is_new_invoice": false,
  "source_file": "/a/Quelldatei.pdf"
})"));

    // An invoice without a source file counts as created in the program, whatever the flag says.
    entry.invoice.pdf_path.reset();
    // The flag is still false and entry.source_file is still set, so it is the missing pdf_path
    // that decides.
    EXPECT_TRUE(archive_entry_json(entry).contains("\"is_new_invoice\": true"));
}

TEST(ArchiveEntryFile, ReadsWhatItWroteAndToleratesOlderOrSparseFiles) {
    // Each oddity has its own check below: a number as a field value, an item as a bare array with
    // an eighth value, an item that is neither array nor object, an index given as text and one
    // given as 2.0.
    const ArchiveEntry sparse = read_archive_entry(R"({
        "fields": {"invoice_number": 42, "invoice_date": "05.03.2024", "gross": "1.190,00"},
        "items": [["1", "3", "kg", "Äpfel", "2,00", "0 %", "6,00", "surplus"],
                  {"values": ["2"], "extra": "Zusatz"}, "neither"],
        "tax_mode_index": "3", "endpoint_scheme": 2.0
    })");
    // A missing id stays distinguishable from an empty one, whereas a missing time of saving is
    // simply an empty string.
    EXPECT_FALSE(sparse.id.has_value());
    EXPECT_EQ(sparse.saved_at, QString());
    EXPECT_EQ(sparse.invoice.field(QStringLiteral("invoice_number")), QStringLiteral("42"));
    // Only year-month-day is a stored date; the list shows anything else as it stands.
    EXPECT_EQ(sparse.invoice.field(QStringLiteral("invoice_date")), QString());
    // The raw text is kept beside the emptied field, so the list can still show a date the invoice
    // itself does not take over.
    EXPECT_EQ(sparse.stored_invoice_date, QStringLiteral("05.03.2024"));
    ASSERT_EQ(sparse.invoice.rows.size(), 3u);
    // Values past the seventh are dropped.
    EXPECT_EQ(sparse.invoice.rows[0].cells,
              (QStringList{"1", "3", "kg", "Äpfel", "2,00", "0 %", "6,00"}));
    // Reading does not fill short rows up; the cells stay as few as they were stored, so code
    // using them cannot count on seven.
    EXPECT_EQ(sparse.invoice.rows[1].cells, QStringList{"2"});
    EXPECT_EQ(sparse.invoice.rows[1].extra, QStringLiteral("Zusatz"));
    // An unusable item still becomes a row, an empty one, so the items after it would keep their
    // places.
    EXPECT_TRUE(sparse.invoice.rows[2].cells.isEmpty());
    EXPECT_EQ(sparse.invoice.tax_mode_index, 3);
    EXPECT_EQ(sparse.invoice.endpoint_scheme_index, 2);
    // The key is missing and the default is 1, not 0.
    EXPECT_EQ(sparse.invoice.seller_source_index, 1);
    // A missing flag is kept apart from a stored false.
    EXPECT_FALSE(sparse.is_new_invoice.has_value());
    EXPECT_EQ(sparse.source_file, QString());

    ArchiveEntry entry;
    entry.id = new_archive_id();
    entry.saved_at = QStringLiteral("2024-03-05T14:07:09");
    // A leap day is a real date, so it has to survive the way through 2024-02-29 and back; the
    // line break in the name has to survive as well.
    entry.invoice.fields = {{QStringLiteral("invoice_date"), QStringLiteral("29.02.2024")},
                            {QStringLiteral("buyer_name"), QStringLiteral("Zwei\nZeilen")}};
    entry.invoice.is_new_invoice = true;
    const ArchiveEntry again = read_archive_entry(archive_entry_json(entry));
    EXPECT_EQ(again.id, entry.id);
    EXPECT_EQ(again.invoice.fields, entry.invoice.fields);
    EXPECT_EQ(again.is_new_invoice, std::optional<bool>(true));

    // The first two are not complete JSON. The other three are valid JSON but no object, and they
    // fail in the same way, while an empty object would be read as an entry without values.
    for (const char *damaged : {"", "{\"fields\": ", "[1, 2]", "\"text\"", "null"}) {
        EXPECT_THROW(read_archive_entry(damaged), std::runtime_error) << damaged;
    }
}

TEST(ArchiveEntryFile, KeepsEachPositionsOwnTaxModeAndReopensOlderEntriesUnchanged) {
    // An entry as the program wrote it before positions had rates of their own.
    const ArchiveEntry older = read_archive_entry(R"({
  "format": "tarvello-invoice",
  "version": 1,
  "id": "0123456789abcdef0123456789abcdef",
  "saved_at": "2024-03-05T14:07:09",
  "fields": {"vat_rate": "7", "net": "100,00", "vat": "7,00", "gross": "107,00"},
  "items": [
    {"values": ["1", "2", "Stück", "Brot", "50,00", "0 %", "100,00"], "extra": ""}
  ],
  "tax_mode_index": 1,
  "endpoint_scheme": 0,
  "seller_source_index": 1,
  "is_new_invoice": true,
  "source_file": ""
})");
    ASSERT_EQ(older.invoice.rows.size(), 1u);
    // The row must not take a copy of the invoice's mode on reading: then a later change of the
    // invoice's mode would no longer reach it. row_tax_mode looks the mode up when asked, here 1.
    EXPECT_FALSE(older.invoice.rows[0].tax_mode.has_value());
    EXPECT_EQ(older.invoice.row_tax_mode(older.invoice.rows[0]), 1);
    // Written again, it is the same file: rows taxed as the invoice store nothing more.
    EXPECT_EQ(read_archive_entry(archive_entry_json(older)).invoice.rows[0].cells,
              older.invoice.rows[0].cells);
    // The one occurrence is the invoice's own key; a second would mean that the row had been given
    // one.
    EXPECT_EQ(archive_entry_json(older).count("tax_mode_index"), 1);

    // Adds to the old entry a copy of its row that differs only in its mode, so the two rows show
    // the stored forms with and without the key.
    ArchiveEntry mixed = older;
    InvoiceRow exempt = older.invoice.rows[0];
    exempt.tax_mode = 2;
    mixed.invoice.rows.push_back(exempt);
    const QByteArray json = archive_entry_json(mixed);
    // The six spaces tie the key to the row, since the invoice's own key of the same name is
    // indented by two. They also fix its place after "extra".
    EXPECT_TRUE(json.contains("      \"extra\": \"\",\n      \"tax_mode_index\": 2\n"))
        << json.constData();
    const ArchiveEntry again = read_archive_entry(json);
    ASSERT_EQ(again.invoice.rows.size(), 2u);
    EXPECT_FALSE(again.invoice.rows[0].tax_mode.has_value());
    EXPECT_EQ(again.invoice.rows[1].tax_mode, std::optional<int>(2));

    // A stored mode that names none of the nine leaves the row taxed as the invoice.
    for (const char *mode : {"9", "-1", "\"x\"", "null"}) {
        // The first piece is made a QByteArray so that + joins texts; two plain C strings cannot
        // be added.
        const ArchiveEntry odd = read_archive_entry(
            QByteArray(R"({"items": [{"values": ["1"], "tax_mode_index": )") + mode + "}]}");
        EXPECT_FALSE(odd.invoice.rows.at(0).tax_mode.has_value()) << mode;
    }
}

TEST(ArchiveEntryFile, IdentifiersAre32LowerCaseHexDigitsAndNeverRepeat) {
    const QString first = new_archive_id();
    // The pattern covers the whole text, so dashes, braces or capital letters, as in the usual
    // written form of a UUID, would fail.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(first).hasMatch())
        << first.toStdString();
    EXPECT_NE(first, new_archive_id());
}

// The four texts are number, date, recipient and gross amount, in this order.
TEST(ArchiveList, ShowsEachEntryInItsListForm) {
    struct Case {
        const char *json;
        QStringList texts;
    };
    // A stored date is turned into the German form only if it exists in the calendar: 2024-02-30
    // has the right shape but is shown as stored, just like "gestern". Line breaks in the
    // recipient become " / ". Number and recipient have substitute texts, while a missing date or
    // amount stays empty.
    const Case cases[] = {
        {R"({"fields": {"invoice_number": "RE-1", "invoice_date": "2024-03-05",
             "buyer_name": "A\nB", "gross": "1.190,00"}})",
         {"RE-1", "05.03.2024", "A / B", "1.190,00"}},
        {R"({"fields": {"invoice_date": "2024-02-30", "buyer_name": ""}})",
         {"Entwurf", "2024-02-30", "Noch kein Empfänger", ""}},
        {R"({"fields": {"invoice_date": "gestern"}})",
         {"Entwurf", "gestern", "Noch kein Empfänger", ""}},
        {R"({})", {"Entwurf", "", "Noch kein Empfänger", ""}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(archive_list_texts(read_archive_entry(c.json)), c.texts) << c.json;
    }
}

// The number comes first, then the recipient, then "Entwurf". Each is trimmed before it is tested,
// so a value of spaces or line breaks counts as missing.
TEST(ArchiveList, NamesASavedInvoiceByNumberRecipientOrDraft) {
    const auto name = [](const char *number, const char *buyer) {
        InvoiceFields invoice;
        invoice.fields = {{QStringLiteral("invoice_number"), QString::fromUtf8(number)},
                          {QStringLiteral("buyer_name"), QString::fromUtf8(buyer)}};
        return archive_display_name(invoice);
    };
    EXPECT_EQ(name(" RE-9 ", "Firma"), QStringLiteral("RE-9"));
    // In a name the line break becomes a single space, unlike the " / " of the list.
    EXPECT_EQ(name("  ", " Müller\nEinkauf "), QStringLiteral("Müller Einkauf"));
    EXPECT_EQ(name("", " \n "), QStringLiteral("Entwurf"));
}

}  // namespace
}  // namespace tarvello
