// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_window.h"
#include "stored_data.h"
#include "tarvello/app/line_items.h"
#include "tarvello/store/archive_store.h"
#include "tarvello/store/settings_store.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tarvello {
namespace {

using testing::EditorWindow;
using testing::read_file;
using testing::write_file;

// Drives the main window's archive tab with scripted dialogs and checks that the form, the archive
// table and the files below archive() agree. A test fills widgets, saves, then reads the entry's
// folder or selects a row and opens it again. The window's current_archive_id ties these together,
// since it decides which entry folder the next save writes to. The answer to a dialog has to be
// scripted before the call that opens it, and a row selected before an entry is opened or removed.
// Some tests write entry files by hand to get states that saving does not produce, and then need
// refresh_archive() before the table shows them.
InvoiceRow item_row(QStringList cells, const QString &extra = QString()) {
    InvoiceRow row;
    row.cells = std::move(cells);
    row.extra = extra;
    return row;
}

// The form as the archive keeps it; the source file is compared by the tests themselves.
void expect_same_form(const InvoiceFields &actual, const InvoiceFields &expected) {
    EXPECT_EQ(actual.fields, expected.fields);
    // A failed ASSERT leaves this helper only, not the test that called it. It keeps the loop from
    // reading past the end of `expected.rows` when the row counts differ.
    ASSERT_EQ(actual.rows.size(), expected.rows.size());
    for (std::size_t i = 0; i < actual.rows.size(); ++i) {
        EXPECT_EQ(actual.rows[i].cells, expected.rows[i].cells) << i;
        EXPECT_EQ(actual.rows[i].extra, expected.rows[i].extra) << i;
    }
    EXPECT_EQ(actual.tax_mode_index, expected.tax_mode_index);
    EXPECT_EQ(actual.endpoint_scheme_index, expected.endpoint_scheme_index);
    EXPECT_EQ(actual.seller_source_index, expected.seller_source_index);
    EXPECT_EQ(actual.is_new_invoice, expected.is_new_invoice);
}

// GoogleTest builds a fixture object for each test, so the window, its scripted dialogs and
// current_archive_id start anew each time.
class ArchiveTab : public testing::StoredDataTest {
protected:
    // The information box is announced first because the save opens it. The title is what tells a
    // successful save from another message. Tests that expect a question or a failure call
    // save_invoice_to_archive() themselves.
    void save() {
        editor.dialogs->expect_information();
        window.save_invoice_to_archive();
        EXPECT_EQ(editor.dialogs->last().title, QStringLiteral("Rechnung gespeichert"));
    }
    // Names of the folders directly below the archive; loose files are left out. A saved entry's
    // folder is named by its id, so this list can be compared with current_archive_id.
    QStringList entry_folders() const {
        return QDir(archive()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
    void select_row(int row) { window.archive_table->selectRow(row); }
    // Selects the listed entry with that invoice number.
    void select_number(const QString &number) {
        for (int row = 0; row < window.archive_table->rowCount(); ++row) {
            if (window.archive_table->item(row, 0)->text() == number) {
                select_row(row);
                return;
            }
        }
        ADD_FAILURE() << "not listed: " << number.toStdString();
    }
    QString list_text(int row, int column) const {
        return window.archive_table->item(row, column)->text();
    }
    // An invoice as the import leaves it: from a file, seller data from the document.
    void import_from(const QString &file) {
        // Sets the state by hand and parses nothing, so a test may use a file of arbitrary bytes,
        // such as "PK" for a .docx. A path in pdf_path together with is_new_invoice being false
        // marks the invoice as coming from a file.
        window.pdf_path = file;
        window.is_new_invoice = false;
        window.seller_source_combo->setCurrentIndex(0);
        window.seller_tax_edit->setText(QStringLiteral("12/345/67890"));
    }

    // Has to stay above `window`: members are initialised in the order of their declaration, and
    // the reference is bound to a part of this object.
    EditorWindow editor;
    MainWindow &window = editor.window;
};

TEST_F(ArchiveTab, SitsSecondAmongTheTabsWithItsButtons) {
    QStringList tabs;
    for (int i = 0; i < window.main_tabs->count(); ++i) {
        tabs << window.main_tabs->tabText(i);
    }
    // The order counts as well as the names, because other tests address the tabs by index: 0 for
    // the form, 1 for the archive.
    EXPECT_EQ(tabs, (QStringList{"Rechnung erstellen", "Archiv", "Firma", "Kunden", "Artikel"}));
    QStringList buttons;
    // findChildren() also descends into nested widgets and returns the buttons in the order of the
    // object tree, which need not be their order on the screen.
    for (const QPushButton *button : window.main_tabs->widget(1)->findChildren<QPushButton *>()) {
        buttons << button->text();
    }
    EXPECT_EQ(buttons,
              (QStringList{"Rechnung öffnen", "Rechnung entfernen", "Datensicherung erstellen …",
                           "Datensicherung wiederherstellen …", "Neue Rechnung erstellen"}));
    // Cells cannot be edited in place, and at most one row is selected, so opening and removing
    // have a single entry to act on.
    EXPECT_EQ(window.archive_table->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(window.archive_table->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_F(ArchiveTab, EveryButtonShowsItsWholeLabelInTheSmallestWindow) {
    window.resize(window.minimumSize());
    // The page has to be the current one, because the layout of a hidden page is not brought up to
    // date.
    window.main_tabs->setCurrentIndex(1);
    window.show();
    // Widths are settled only after the window is shown and its pending events have run. Without
    // this, width() could still report the default size of a new widget.
    QCoreApplication::processEvents();
    for (const QPushButton *button : window.main_tabs->widget(1)->findChildren<QPushButton *>()) {
        // sizeHint() is the room the label and the frame need; a narrower button would cut its
        // text.
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    }
}

TEST_F(ArchiveTab, SavingTwiceKeepsOneEntryAndANewInvoiceMakesAnother) {
    window.number_edit->setText(QStringLiteral("RE-1"));
    editor.dialogs->expect_information();
    // Clicks the button instead of calling the slot through save(), so the connection between the
    // two is covered as well.
    window.save_invoice_btn->click();
    EXPECT_EQ(window.status->text(),
              QStringLiteral("Rechnung RE-1 im Rechnungsarchiv gespeichert."));
    EXPECT_EQ(editor.dialogs->last().text,
              QStringLiteral("Die Rechnungsdaten wurden lokal im Rechnungsarchiv gespeichert. Du "
                             "kannst sie dort jederzeit wieder öffnen."));
    // The first save gives the form its id. Dereferencing the optional without this check would be
    // undefined when the save had failed.
    ASSERT_TRUE(window.current_archive_id.has_value());
    const QString id = *window.current_archive_id;
    window.number_edit->setText(QStringLiteral("RE-1a"));
    save();
    // The number changed from RE-1 to RE-1a between the saves, yet the folder is the same one: an
    // entry is identified by its id and not by its invoice number.
    EXPECT_EQ(entry_folders(), QStringList{id});
    EXPECT_EQ(load_archive_entry(archive() + "/" + id + "/rechnung.json")
                  .invoice.field(QStringLiteral("invoice_number")),
              QStringLiteral("RE-1a"));
    EXPECT_FALSE(window.export_zugferd_btn->isEnabled());

    window.new_invoice();
    // The proposal follows the number saved last: in RE-1a the 1 is raised to 2 and the trailing
    // letter is kept.
    EXPECT_EQ(window.number_edit->text(), QStringLiteral("RE-2a"));  // the proposal
    window.number_edit->clear();
    // Without an invoice number the status text names the buyer instead. The outer spaces are cut
    // and the line break becomes a space, so this text turns into "Müller Einkauf".
    window.buyer_name_edit->setPlainText(QStringLiteral(" Müller\nEinkauf "));
    save();
    EXPECT_EQ(window.status->text(),
              QStringLiteral("Rechnung Müller Einkauf im Rechnungsarchiv gespeichert."));
    EXPECT_EQ(entry_folders().size(), 2);
    EXPECT_EQ(window.archive_table->rowCount(), 2);
}

TEST_F(ArchiveTab, ReopenedInvoiceShowsExactlyWhatWasSaved) {
    QSettings store = open_settings_store();
    store.setValue(QStringLiteral("company/company_name"), QStringLiteral("Gespeicherte Firma"));
    store.sync();
    // Seller data from the document, and seller data typed over the stored company data.
    for (const int seller_source : {0, 1}) {
        // Empties the archive for each round, so that row 0 is the entry saved in this round. The
        // save has to create the folder again.
        QDir(archive()).removeRecursively();
        window.new_invoice();
        window.tax_mode_combo->setCurrentIndex(3);
        window.endpoint_scheme->setCurrentIndex(2);
        window.seller_source_combo->setCurrentIndex(seller_source);
        for (const auto &[key, widget] : window._project_fields()) {
            if (key != QLatin1String("invoice_date") && key != QLatin1String("net") &&
                key != QLatin1String("vat") && key != QLatin1String("gross") &&
                key != QLatin1String("vat_rate")) {
                // Each text contains its own key, so two fields mixed up on the way would show.
                // The dash, the umlaut, the ß and the line break test the encoding and the
                // handling of several lines. The date is set through its own widget below, and the
                // amounts and the rate are left to the form.
                window._set_widget_text(widget, key + QStringLiteral(" – ä\nß"));
            }
        }
        window.date_edit->setDate(QDate(2024, 2, 29));
        window.items_table->setRowCount(2);
        // The numbers of the row fit together: 2 times 50,00 less 10 % is 90,00. The unit is free
        // text, and the extra text travels beside the cells.
        window._write_item_row(
            0, item_row({"1", "2", "Eigene Kiste", "Beratung", "50,00", "10 %", "90,00"},
                        QStringLiteral("vor Ort")));
        // A nearly empty row must survive too; whatever _read_form() makes of its blank cells has
        // to come back the same.
        window._write_item_row(1, item_row({"2", "1", "", "", "", "", ""}));
        window._update_totals_from_items();
        // Taken from the form before saving, so the comparison runs from widgets to file and back
        // to widgets, not merely between two reads of the file.
        const InvoiceFields saved = window._read_form();
        save();

        // Resets the form first, otherwise values still standing in the widgets could make the
        // comparison pass without anything being loaded.
        window.new_invoice();
        select_row(0);
        window.open_selected_archive_invoice();
        const InvoiceFields reopened = window._read_form();
        expect_same_form(reopened, saved);
        // Opening must not fill in the stored company data again. This matters most in the round
        // with index 1, where the seller data was typed over it.
        EXPECT_NE(reopened.field(QStringLiteral("seller_name")),
                  QStringLiteral("Gespeicherte Firma"));
        EXPECT_EQ(window.file_label->text(),
                  QStringLiteral("Gespeicherte Rechnung – eigene PDF-Erstellung"));
        EXPECT_EQ(window.main_tabs->currentIndex(), 0);
        EXPECT_EQ(window.status->text(),
                  QStringLiteral("Gespeicherte Rechnung geöffnet. Bitte Angaben prüfen, bevor du "
                                 "eine E-Rechnung erstellst."));
    }
}

TEST_F(ArchiveTab, SourceFileIsCopiedOnceWithItsTimes) {
    const QString source = QDir::home().filePath(QStringLiteral("RECHNUNG.PDF"));
    write_file(source, "%PDF-1.4 Rechnung");
    // A time in the past, so that a copy stamped with the moment of saving cannot match by chance.
    const QDateTime modified(QDate(2023, 11, 2), QTime(9, 30, 0));
    {
        // setFileTime() needs an open file. The block closes it again before the save reads the
        // file and its times.
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    import_from(source);
    window.number_edit->setText(QStringLiteral("RE-PDF"));
    save();

    const QString folder = archive() + "/" + *window.current_archive_id;
    // The copy gets a fixed name and the extension in lower case: RECHNUNG.PDF becomes
    // Quelldatei.pdf. Comparing the whole list also shows that no temporary file stays behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              (QStringList{"Quelldatei.pdf", "rechnung.json"}));
    const QString copy = folder + "/Quelldatei.pdf";
    EXPECT_EQ(read_file(copy), QByteArray("%PDF-1.4 Rechnung"));
    EXPECT_EQ(QFileInfo(copy).lastModified(), modified);
    EXPECT_EQ(load_archive_entry(folder + "/rechnung.json").source_file, copy);

    window.new_invoice();
    select_row(0);
    window.open_selected_archive_invoice();
    // The reopened form points at the archive's copy, not at the original in the home folder. The
    // next save therefore finds its source already in place.
    EXPECT_EQ(window.pdf_path, copy);
    EXPECT_FALSE(window.is_new_invoice);
    EXPECT_EQ(window.file_label->text(), QStringLiteral("Quelldatei.pdf"));
    EXPECT_EQ(window.seller_tax_edit->text(), QStringLiteral("12/345/67890"));

    struct stat before {};
    ASSERT_EQ(stat(QFile::encodeName(copy).constData(), &before), 0);
    save();
    struct stat after {};
    ASSERT_EQ(stat(QFile::encodeName(copy).constData(), &after), 0);
    // Comparing contents would not reveal a second copy. A file written anew and renamed over the
    // old one would have another inode number.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the copy was written again";
    EXPECT_EQ(load_archive_entry(folder + "/rechnung.json").source_file, copy);
}

TEST_F(ArchiveTab, FailedSourceCopyWritesNoEntry) {
    const QString source = QDir::home().filePath(QStringLiteral("beleg.docx"));
    write_file(source, "PK");
    import_from(source);
    // Set by hand so that the entry's folder is known before the save and can be prepared to make
    // it fail.
    window.current_archive_id = QStringLiteral("0123456789abcdef0123456789abcdef");
    // A folder where the copy belongs cannot be replaced by a file.
    const QString folder = archive() + "/0123456789abcdef0123456789abcdef";
    QDir().mkpath(folder + "/Quelldatei.docx");

    editor.dialogs->expect_critical();
    window.save_invoice_to_archive();
    EXPECT_EQ(editor.dialogs->last().title,
              QStringLiteral("Rechnung konnte nicht gespeichert werden"));
    EXPECT_TRUE(editor.dialogs->last().text.startsWith(
        QStringLiteral("Die Quelldatei konnte nicht ins Archiv kopiert werden.\n\nDetails: „")));
    // The copy has to come before rechnung.json. In the reverse order a failure would leave an
    // entry that refers to a source file it does not have.
    EXPECT_FALSE(QFileInfo::exists(folder + "/rechnung.json"));
    EXPECT_EQ(window.archive_table->rowCount(), 0);
}

TEST_F(ArchiveTab, ListsNewestFirstAndLeavesOutDamagedEntries) {
    // Writes entries past the window, because a save through the form would stamp them with the
    // current time.
    const auto entry = [](const char *saved_at, const char *number) {
        ArchiveEntry stored;
        stored.id = new_archive_id();
        stored.saved_at = QString::fromLatin1(saved_at);
        stored.invoice.fields = {{QStringLiteral("invoice_number"), QString::fromLatin1(number)}};
        write_archive_entry(ensure_folder(archive() + "/" + *stored.id), stored);
    };
    entry("2024-03-05T14:07:09", "mittel");
    entry("2025-01-01T00:00:00", "neu");
    entry("", "ohne Zeit");
    entry("2023-12-31T23:59:59", "alt");
    // Three kinds of damage follow: JSON that breaks off, valid JSON that is not an object, and a
    // folder without an entry file. None may stop the listing of the others.
    write_file(archive() + "/kaputt/rechnung.json", "{\"fields\": {");
    write_file(archive() + "/liste/rechnung.json", "[]");
    QDir().mkpath(archive() + "/leer");
    write_file(archive() + "/rechnung.json", "{}");  // not inside an entry folder

    window.refresh_archive();
    QStringList numbers;
    for (int row = 0; row < window.archive_table->rowCount(); ++row) {
        numbers << list_text(row, 0);
    }
    // The order follows saved_at in descending order, not the order of writing. The entry with an
    // empty time comes last.
    EXPECT_EQ(numbers, (QStringList{"neu", "mittel", "alt", "ohne Zeit"}));
}

TEST_F(ArchiveTab, EntryWhoseCopyIsGoneOpensAsCreatedInTheProgram) {
    const QString source = QDir::home().filePath(QStringLiteral("rechnung.pdf"));
    write_file(source, "%PDF");
    import_from(source);
    save();
    const QString folder = archive() + "/" + *window.current_archive_id;
    ASSERT_TRUE(QFile::remove(folder + "/Quelldatei.pdf"));

    select_row(0);
    window.open_selected_archive_invoice();
    // The path is dropped instead of pointing at a missing file. is_new_invoice stays false as
    // saved, but created_in_program() still answers true, which leads to the label checked below.
    EXPECT_FALSE(window.pdf_path.has_value());
    EXPECT_FALSE(window.is_new_invoice);
    EXPECT_TRUE(window._read_form().created_in_program());
    EXPECT_EQ(window.file_label->text(),
              QStringLiteral("Gespeicherte Rechnung – eigene PDF-Erstellung"));
}

TEST_F(ArchiveTab, RemovingTheOpenEntryAndSavingWritesItAgainWithoutItsCopy) {
    const QString source = QDir::home().filePath(QStringLiteral("rechnung.pdf"));
    write_file(source, "%PDF");
    import_from(source);
    window.number_edit->setText(QStringLiteral("RE-5"));
    save();
    const QString id = *window.current_archive_id;
    select_row(0);
    window.open_selected_archive_invoice();
    // A file the program did not write itself; removing the entry has to take it along, or the
    // folder would stay behind.
    write_file(archive() + "/" + id + "/notiz.txt", "mehr");

    select_row(0);
    editor.dialogs->answer_question(false);
    window.delete_selected_archive_invoice();
    EXPECT_EQ(editor.dialogs->last().text,
              QStringLiteral("Diese Rechnung einschließlich archivierter Quelldatei wirklich "
                             "entfernen?"));
    EXPECT_EQ(entry_folders(), QStringList{id});

    select_row(0);
    editor.dialogs->answer_question(true);
    window.delete_selected_archive_invoice();
    EXPECT_TRUE(entry_folders().isEmpty());
    EXPECT_EQ(window.archive_table->rowCount(), 0);
    EXPECT_EQ(window.status->text(), QStringLiteral("Rechnung aus dem Archiv entfernt."));
    // Removing an entry leaves the form and its id alone, so the next save writes to a folder of
    // the same name again.
    EXPECT_EQ(window.current_archive_id, id);
    EXPECT_EQ(window.number_edit->text(), QStringLiteral("RE-5"));

    save();
    EXPECT_EQ(entry_folders(), QStringList{id});
    EXPECT_EQ(QDir(archive() + "/" + id).entryList(QDir::Files), QStringList{"rechnung.json"});
    // The form had been opened from the archive, so its source was the copy that went with the
    // folder. The save succeeds without it and records no source file.
    EXPECT_EQ(load_archive_entry(archive() + "/" + id + "/rechnung.json").source_file, QString());
}

TEST_F(ArchiveTab, WithoutASelectionOpeningAndRemovingDoNothing) {
    save();
    window.archive_table->clearSelection();
    // Serves as a marker: opening an entry would replace this text with the saved number.
    window.number_edit->setText(QStringLiteral("ungespeichert"));
    window.open_selected_archive_invoice();
    window.delete_selected_archive_invoice();
    EXPECT_EQ(window.number_edit->text(), QStringLiteral("ungespeichert"));
    EXPECT_EQ(entry_folders().size(), 1);
}

TEST_F(ArchiveTab, EntryThatCannotBeReadReportsWhy) {
    save();
    const QString file = archive() + "/" + *window.current_archive_id + "/rechnung.json";
    select_row(0);
    // The file is damaged after it was listed, so the row still exists and the failure arises on
    // opening, not while listing.
    write_file(file, "{ kaputt");
    editor.dialogs->expect_critical();
    window.open_selected_archive_invoice();
    EXPECT_EQ(editor.dialogs->last().title,
              QStringLiteral("Rechnung konnte nicht geöffnet werden"));
    EXPECT_TRUE(editor.dialogs->last().text.startsWith(
        QStringLiteral("Die gespeicherte Rechnung konnte nicht geladen werden.\n\nDetails: ")));
}

TEST_F(ArchiveTab, ChoicesOutsideTheirRangeAndUnsafeIdsAreFittedWhenOpened) {
    const QString folder = archive() + "/fremd";
    // A hand-written entry with values outside the choices, a missing source and an id that,
    // joined to the archive path, would name a folder outside it.
    write_file(folder + "/rechnung.json", R"({"id": "../../ausserhalb", "tax_mode_index": 99,
        "endpoint_scheme": -4, "seller_source_index": 7,
        "items": [["1", "2", "", "Ohne Einheit", "3,00", "", "6,00"]]})");
    window.refresh_archive();
    select_row(0);
    window.open_selected_archive_invoice();
    // Values outside the range go to the nearest end: 99 to the last choice, -4 to 0 and 7 to 1.
    // The blank unit becomes "Stück".
    EXPECT_EQ(window.tax_mode_combo->currentIndex(), window.tax_mode_combo->count() - 1);
    EXPECT_EQ(window.endpoint_scheme->currentIndex(), 0);
    EXPECT_EQ(window.seller_source_combo->currentIndex(), 1);
    EXPECT_EQ(editor.cell(0, COL_UNIT), QStringLiteral("Stück"));
    EXPECT_TRUE(window.is_new_invoice);
    // An id that is not its folder's name makes the entry one of its own on saving.
    ASSERT_TRUE(window.current_archive_id);
    EXPECT_EQ(window.current_archive_id->size(), 32);
}

TEST_F(ArchiveTab, AFolderCopiedInTheFileManagerBecomesAnEntryOfItsOwnOnSaving) {
    window.number_edit->setText(QStringLiteral("RE-Original"));
    save();
    const QString id = *window.current_archive_id;
    const QByteArray original = read_file(archive() + "/" + id + "/rechnung.json");
    // The copy carries the original's id in a folder of another name, with a file of its own.
    const QString copy = archive() + "/" + id + " (Kopie)";
    ArchiveEntry copied = read_archive_entry(original);
    copied.saved_at = QStringLiteral("2999-01-01T00:00:00");  // listed first
    // Written directly to disk, so the table knows nothing of the copy until refresh_archive()
    // reads the folders again.
    write_file(copy + "/rechnung.json", archive_entry_json(copied));
    write_file(copy + "/Notiz.txt", "zur Kopie");
    window.refresh_archive();
    ASSERT_EQ(window.archive_table->rowCount(), 2);
    select_row(0);
    window.open_selected_archive_invoice();
    window.number_edit->setText(QStringLiteral("RE-Kopie"));
    save();

    EXPECT_EQ(read_file(archive() + "/" + id + "/rechnung.json"), original);
    // Stops the test here on failure, since the checks below would otherwise look at the
    // original's folder.
    ASSERT_NE(window.current_archive_id, id);
    const QString moved = archive() + "/" + *window.current_archive_id;
    // The copied folder moves to its new id as a whole: the note comes along, the old name
    // disappears, and the archive still holds two folders.
    EXPECT_EQ(read_file(moved + "/Notiz.txt"), QByteArray("zur Kopie"));
    EXPECT_EQ(load_archive_entry(moved + "/rechnung.json").id, window.current_archive_id);
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_EQ(entry_folders().size(), 2);
}

TEST_F(ArchiveTab, ASaveOverAnEntryChangedElsewhereAsksFirst) {
    window.number_edit->setText(QStringLiteral("RE-1"));
    save();
    const QString file = archive() + "/" + *window.current_archive_id + "/rechnung.json";
    // Saving again unchanged elsewhere asks nothing.
    save();
    // A second running copy saves the same invoice meanwhile.
    QByteArray elsewhere = read_file(file);
    // The replacement has the same length, so the file keeps its size and the change shows only in
    // the content.
    elsewhere.replace("RE-1", "RE-2");
    write_file(file, elsewhere);

    window.number_edit->setText(QStringLiteral("RE-3"));
    editor.dialogs->answer_question(false);
    window.save_invoice_to_archive();
    EXPECT_EQ(editor.dialogs->last().title, QStringLiteral("Rechnung wurde geändert"));
    // Declining leaves the other copy's version on disk byte for byte, and the form keeps RE-3 for
    // the second attempt.
    EXPECT_EQ(read_file(file), elsewhere);

    // Two boxes follow each other here: the question whether to overwrite, then the message that
    // the invoice was saved.
    editor.dialogs->answer_question(true).expect_information();
    window.save_invoice_to_archive();
    EXPECT_EQ(load_archive_entry(file).invoice.field(QStringLiteral("invoice_number")),
              QStringLiteral("RE-3"));
    // What this form wrote itself is no change from elsewhere.
    save();
}

}  // namespace
}  // namespace tarvello
