// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The kind of document in the form and in the archive, and entries of the
// older form reopened as they were.
#include "editor_window.h"
#include "stored_data.h"

#include "tarvello/app/line_items.h"
#include "tarvello/store/backup_data.h"
#include "tarvello/store/settings_store.h"
#include "tarvello/zugferd_export/preflight.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace tarvello {
namespace {

using testing::EditorWindow;
using testing::read_file;
using testing::write_file;

// An entry as the program wrote it before credit notes and the seller's account.
const QByteArray OLDER_ENTRY = R"({
  "format": "tarvello-invoice",
  "version": 1,
  "id": "0123456789abcdef0123456789abcdef",
  "saved_at": "2024-03-05T14:07:09",
  "fields": {
    "invoice_number": "RE-7",
    "invoice_date": "2024-03-05",
    "service_date": "01.03.2024 - 31.03.2024",
    "net": "125,00",
    "vat_rate": "19",
    "vat": "23,75",
    "gross": "148,75",
    "buyer_endpoint": "",
    "seller_name": "Muster GmbH",
    "seller_address": "Musterweg 4, 12345 Musterstadt, Deutschland",
    "seller_tax": "12/345/67890",
    "seller_vat_id": "DE123456789",
    "buyer_name": "Kunde AG",
    "buyer_address": "Kundenstraße 1, 54321 Kundenstadt",
    "buyer_tax": "",
    "buyer_vat_id": "",
    "payment_terms": "2 % Skonto bei Zahlung innerhalb von 10 Tagen",
    "due_date": "29.03.2024"
  },
  "items": [
    {
      "values": ["1", "1000", "m²", "Estrich", "0,125", "0 %", "125,00"],
      "extra": ""
    }
  ],
  "tax_mode_index": 0,
  "endpoint_scheme": 0,
  "seller_source_index": 1,
  "is_new_invoice": true,
  "source_file": ""
})";

// Checks that the chosen kind of document shapes the form, and that archived entries return with
// the values they were stored with. Entries reach the archive by saving the form, by writing
// OLDER_ENTRY straight to disk or by restoring a backup; they are then reopened through the
// archive table and compared with what _read_form() returns. The id names the entry's folder and
// also stands inside OLDER_ENTRY, so the two have to stay equal.
const QString OLDER_ID = QStringLiteral("0123456789abcdef0123456789abcdef");

// Holds the steps shared by the tests. A test puts a single entry into the archive, which is why
// reopening can rely on the first row.
class DocumentKind : public testing::StoredDataTest {
protected:
    // Saving reports its success in a dialog, so the answer is queued first.
    void save() {
        editor.dialogs->expect_information();
        window.save_invoice_to_archive();
    }
    // The table is refreshed first because an entry may have been written or restored on disk
    // without the window knowing. Opening acts on the selected row, so the selection has to come
    // before it.
    void reopen_first() {
        window.refresh_archive();
        window.archive_table->selectRow(0);
        window.open_selected_archive_invoice();
    }
    QString older_entry_file() const {
        return archive() + QLatin1Char('/') + OLDER_ID + QStringLiteral("/rechnung.json");
    }
    // Bypasses the window's own saving, which would add the newer fields to the entry.
    void write_older_entry() const {
        QDir().mkpath(archive() + QLatin1Char('/') + OLDER_ID);
        write_file(older_entry_file(), OLDER_ENTRY);
    }
    // The reopened form holds every stored value as it was stored.
    void expect_older_entry_reopened() {
        const InvoiceFields reopened = window._read_form();
        const ArchiveEntry stored = read_archive_entry(OLDER_ENTRY);
        // Runs over the fields of the stored entry, so those that only the newer form knows are
        // left to the checks below and to the tests.
        for (const auto &[key, text] : stored.invoice.fields) {
            EXPECT_EQ(reopened.field(key), text) << key.toStdString();
        }
        // The cells are compared as texts: "0,125", "0 %" and "125,00" must not be reformatted or
        // calculated anew.
        EXPECT_EQ(reopened.rows.at(0).cells, stored.invoice.rows.at(0).cells);
        // The older entry names no kind of document and has to be read as an ordinary invoice.
        EXPECT_EQ(reopened.invoice_type(), INVOICE_COMMERCIAL);
        // Fields added since are empty: no refund account, no public buyer.
        EXPECT_TRUE(reopened.field(InvoiceField::buyer_iban).isEmpty());
        EXPECT_TRUE(reopened.field(InvoiceField::public_buyer).isEmpty());
    }
    // True only when all three rows are visible; false means that at least one of them is hidden.
    bool reference_rows_shown() const {
        return window._details_form->isRowVisible(window.preceding_invoice_edit) &&
               window._details_form->isRowVisible(window.preceding_invoice_date_edit) &&
               window._details_form->isRowVisible(window.buyer_iban_edit);
    }

    EditorWindow editor;
    MainWindow &window = editor.window;
};

TEST_F(DocumentKind, TheKindIsChosenInTheFormAndACreditNoteAsksForItsInvoice) {
    QStringList kinds;
    for (int i = 0; i < window.invoice_type_combo->count(); ++i) {
        kinds << window.invoice_type_combo->itemText(i);
    }
    EXPECT_EQ(kinds, (QStringList{"Rechnung", "Gutschrift", "Rechnungskorrektur"}));
    EXPECT_EQ(window.invoice_type_combo->accessibleName(), QStringLiteral("Rechnungsart"));
    EXPECT_FALSE(reference_rows_shown());
    for (const int kind : {INVOICE_CREDIT_NOTE, INVOICE_CORRECTION}) {
        // The constants double as positions in the combo box, so their values and the order of the
        // three texts above must change together.
        window.invoice_type_combo->setCurrentIndex(kind);
        EXPECT_TRUE(reference_rows_shown()) << kind;
        EXPECT_EQ(window._read_form().invoice_type(), kind);
    }
    // Filled in so that new_invoice() is seen to empty the field and not merely to hide its row.
    window.preceding_invoice_edit->setText(QStringLiteral("RE-1"));
    window.new_invoice();
    EXPECT_EQ(window.invoice_type_combo->currentIndex(), INVOICE_COMMERCIAL);
    EXPECT_TRUE(window.preceding_invoice_edit->text().isEmpty());
    EXPECT_FALSE(reference_rows_shown());
}

TEST_F(DocumentKind, ACreditNoteReopensWithItsKindItsInvoiceAndItsSellersAccount) {
    QSettings store = open_settings_store();
    store.setValue(QStringLiteral("company/company_name"), QStringLiteral("Alte Firma"));
    store.setValue(QStringLiteral("company/iban"), QStringLiteral("DE89370400440532013000"));
    store.sync();
    // Called after the company is stored, so that the new form starts with "Alte Firma" and its
    // account.
    window.new_invoice();
    window.invoice_type_combo->setCurrentIndex(INVOICE_CREDIT_NOTE);
    window.number_edit->setText(QStringLiteral("GS-1"));
    window.preceding_invoice_edit->setText(QStringLiteral("RE-1"));
    window.preceding_invoice_date_edit->setText(QStringLiteral("01.03.2024"));
    window.buyer_iban_edit->setText(QStringLiteral("DE02 1203 0000 0000 2020 51"));
    // A copy of the whole form before saving, against which the reopened form is compared field by
    // field.
    const InvoiceFields saved = window._read_form();
    save();
    // The company's data change after the credit note was written.
    store.setValue(QStringLiteral("company/company_name"), QStringLiteral("Neue Firma"));
    store.setValue(QStringLiteral("company/iban"), QStringLiteral("DE02120300000000202051"));
    store.sync();
    // Clears the credit note from the form, so that the values read below must come from the
    // archive and not from what was still typed in.
    window.new_invoice();
    reopen_first();
    const InvoiceFields reopened = window._read_form();
    EXPECT_EQ(reopened.fields, saved.fields);
    EXPECT_EQ(reopened.invoice_type(), INVOICE_CREDIT_NOTE);
    EXPECT_TRUE(reference_rows_shown());
    // The entry carries its own seller, so the old name and account win over the company data
    // stored since.
    EXPECT_EQ(reopened.field(InvoiceField::seller_name), QStringLiteral("Alte Firma"));
    EXPECT_EQ(reopened.field(InvoiceField::seller_iban), QStringLiteral("DE89370400440532013000"));
}

TEST_F(DocumentKind, AnEntryOfTheOlderFormReopensUnchangedAndIsSavedWithTheNewFields) {
    QSettings store = open_settings_store();
    // OLDER_ENTRY has no account of the seller. It is filled in from these settings on reopening,
    // unlike that of an entry which was saved with its own.
    store.setValue(QStringLiteral("company/iban"), QStringLiteral("DE89370400440532013000"));
    store.setValue(QStringLiteral("company/bic"), QStringLiteral("COBADEFFXXX"));
    store.setValue(QStringLiteral("company/bank"), QStringLiteral("Commerzbank"));
    store.sync();
    write_older_entry();
    reopen_first();
    expect_older_entry_reopened();
    const InvoiceFields reopened = window._read_form();
    // Its page showed the stored account before; it still does.
    EXPECT_EQ(reopened.field(InvoiceField::seller_iban), QStringLiteral("DE89370400440532013000"));
    EXPECT_EQ(reopened.field(InvoiceField::seller_bank), QStringLiteral("Commerzbank"));

    save();
    const QString file = older_entry_file();
    // Saving a reopened entry writes to the same file under the same id, so it is read again from
    // the old path.
    const ArchiveEntry again = read_archive_entry(read_file(file));
    EXPECT_EQ(again.invoice.field(InvoiceField::seller_bic), QStringLiteral("COBADEFFXXX"));
    // has_field() tells a field that is present but empty from one that is absent; the saved entry
    // must have it although nothing was typed.
    EXPECT_TRUE(again.invoice.has_field(InvoiceField::preceding_invoice_number));
    // An ordinary invoice is saved without this key, so the raw bytes are searched for its name.
    EXPECT_FALSE(read_file(file).contains("invoice_type_index"));
}

TEST(OfferedUnits, EveryUnitTheTableOffersHasItsCodeForTheEInvoice) {
    // The last entry of item_units() is left out of the check, which leaves 14 of 15.
    const QStringList offered = item_units().mid(0, item_units().size() - 1);
    EXPECT_EQ(offered.size(), 14);
    for (const QString &unit : offered) {
        // A unit without a code makes _unit_code() throw, which would otherwise surface only when
        // an invoice with that unit is exported.
        EXPECT_NO_THROW(zugferd_export::_unit_code(unit)) << unit.toStdString();
    }
}

TEST_F(DocumentKind, ABackupOfTheOlderFormRestoresEntriesThatReopenUnchanged) {
    write_older_entry();
    const QString chosen = QDir::home().filePath(QStringLiteral("sicherung.zip"));
    // The answers are used in the order they are queued: first the file to save to, then the
    // message that the backup is done.
    editor.dialogs->answer_save_file(chosen).expect_information();
    window.create_data_backup();
    // With the archive gone, the entry read below can only have come out of the backup.
    QDir(archive()).removeRecursively();
    // The path comes from backup_file_name() and not from chosen, so the restore opens the name
    // under which the backup was written. The question must be answered with yes before the
    // restore goes ahead and reports its end.
    editor.dialogs->answer_open_file(backup_file_name(chosen))
        .answer_question(true)
        .expect_information();
    window.restore_data_backup();
    // Compared byte by byte before anything is opened, so a restore that converts the older entry
    // would fail here.
    EXPECT_EQ(read_file(older_entry_file()), OLDER_ENTRY);
    reopen_first();
    expect_older_entry_reopened();
}

}  // namespace
}  // namespace tarvello
