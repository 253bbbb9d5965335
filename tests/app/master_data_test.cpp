// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "record_dialog_answer.h"
#include "scripted_dialogs.h"
#include "tarvello/app/line_items.h"
#include "tarvello/app/mainwindow.h"
#include "tarvello/store/settings_store.h"
#include "tarvello/zugferd_export/xrechnung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace tarvello {
namespace {

using testing::save_with;

// Exercises the customer and article lists, from the edit dialogs through the stored JSON to the
// tables and the pickers that fill an invoice. Each test starts with cleared settings and a new
// window whose dialogs are scripted; answers must be queued in the order in which the dialogs will
// appear. Records reach the settings either through the window's own add and edit calls or
// directly through store(), and in the second case a table shows them only after its refresh call
// or in a newly opened window.
class Master : public ::testing::Test {
protected:
    // The settings outlive a single test, so they are emptied before the window can read from
    // them.
    Master() {
        open_settings_store().clear();
        open_window();
    }

    // `at_start` announces the dialogs that the window's construction shows,
    // and those that opening a list's tab shows.
    void open_window(const std::function<void(testing::ScriptedDialogs &)> &at_start = {}) {
        // The old window goes first, and with it the dialogs it owns. From here until the
        // assignment below, the dialogs pointer must not be used.
        window.reset();
        auto scripted = std::make_unique<testing::ScriptedDialogs>();
        // The plain pointer is taken before ownership moves into the window, as the unique_ptr is
        // empty afterwards.
        dialogs = scripted.get();
        // Runs before the window is constructed, since a dialog shown during construction already
        // needs its announcement.
        if (at_start) {
            at_start(*dialogs);
        }
        window = std::make_unique<MainWindow>(std::move(scripted));
        window->build_all_tabs();
    }

    // Writes the text as it is, without any check, which lets tests plant damaged or older lists.
    // The tables are not told about it.
    void store(const QString &kind, const QString &json) {
        window->settings.setValue(kind + QStringLiteral("/records"), json);
        window->settings.sync();
    }
    // The raw text of a list, for comparing the exact form in which it was saved. It is empty when
    // the key does not exist.
    QString stored(const QString &kind) const {
        return window->settings.value(kind + QStringLiteral("/records")).toString();
    }
    static QString cell(const QTableView *table, int row, int col) {
        return table->model()->index(row, col).data().toString();
    }
    // The table's parent is the tab page, and that is how the tab is found without relying on its
    // position.
    void open_tab(const QTableView *table) {
        window->main_tabs->setCurrentIndex(window->main_tabs->indexOf(table->parentWidget()));
    }
    // Sets the current row, which is what editing and removing go by.
    static void select(QTableView *table, int row) {
        table->setCurrentIndex(table->model()->index(row, 0));
    }

    // Not owned: the object belongs to the window and is replaced together with it in open_window.
    testing::ScriptedDialogs *dialogs = nullptr;
    std::unique_ptr<MainWindow> window;
};

TEST_F(Master, TablesHaveTheirColumnsAndFitCustomerRows) {
    QStringList customer_headers;
    for (int column = 0; column < window->customers_table->model()->columnCount(); ++column) {
        customer_headers
            << window->customers_table->model()->headerData(column, Qt::Horizontal).toString();
    }
    EXPECT_EQ(customer_headers, (QStringList{"Kundenname", "Anschrift", "Steuernummer", "USt-IdNr.",
                                             "E-Mail", "Leitweg-ID"}));
    EXPECT_EQ(window->articles_table->model()->columnCount(), 4);
    EXPECT_EQ(window->articles_table->model()->headerData(3, Qt::Horizontal).toString(),
              QStringLiteral("Netto (Einzelpreis)"));
    EXPECT_EQ(window->customers_table->editTriggers(), QAbstractItemView::NoEditTriggers);

    // One customer with a single line and one with several, so that their rows need different
    // heights.
    dialogs->answer_exec(save_with({{"name", "A"}}));
    window->add_customer();
    dialogs->answer_exec(
        save_with({{"name", "B\nZweite Zeile\nDritte Zeile"}, {"address", "Weg 1\n12345 Ort"}}));
    window->add_customer();
    ASSERT_EQ(window->customers_table->model()->rowCount(), 2);
    EXPECT_EQ(cell(window->customers_table, 1, 1), QStringLiteral("Weg 1\n12345 Ort"));
    // Rows are fitted once the table is shown.
    const auto show_customers = [&] {
        window->show();
        open_tab(window->customers_table);
    };
    show_customers();
    EXPECT_GT(window->customers_table->rowHeight(1), window->customers_table->rowHeight(0));

    // Still fitted in a new window, which has its look and the columns their widths.
    open_window();
    show_customers();
    // sizeHintForRow is public in QAbstractItemView but protected in QTableView, hence the pointer
    // to the base class. It is taken after open_window, which has replaced the table.
    const QAbstractItemView *view = window->customers_table;
    for (int row = 0; row < 2; ++row) {
        EXPECT_GE(window->customers_table->rowHeight(row), view->sizeHintForRow(row)) << row;
    }
}

TEST_F(Master, CustomerIsStoredTrimmedAsOneJsonLineAndNeedsAName) {
    // A cancelled dialog must not even create the settings key.
    dialogs->answer_exec([](QDialog &) { return int(QDialog::Rejected); });
    window->add_customer();
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Kunde anlegen"));
    EXPECT_FALSE(window->settings.contains(QStringLiteral("customers/records")));

    // Blanks and line breaks are trimmed away, so this name counts as empty. The dialog is
    // accepted first and the warning follows, in the order queued.
    dialogs->answer_exec(save_with({{"name", "  \n "}, {"email", "a@b.de"}})).expect_warning();
    window->add_customer();
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Angabe fehlt"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Bitte einen Kundennamen eingeben."));
    EXPECT_FALSE(window->settings.contains(QStringLiteral("customers/records")));

    dialogs->answer_exec(
        save_with({{"name", " Bäckerei Öz\n"}, {"address", "Weg 1"}, {"email", " info@oez.de "}}));
    window->add_customer();
    // Pins the exact text: the order of the keys, a space after each colon and comma, umlauts
    // unescaped, and fields left blank kept as empty strings. Name and e-mail have lost their
    // surrounding blanks.
    EXPECT_EQ(stored("customers"),
              QString::fromUtf8("[{\"name\": \"Bäckerei Öz\", \"address\": \"Weg 1\", \"tax\": "
                                "\"\", \"vat_id\": \"\", \"email\": \"info@oez.de\", "
                                "\"payment\": \"\", \"buyer_reference\": \"\", "
                                "\"public_buyer\": \"\", \"iban\": \"\"}]"));
    EXPECT_EQ(cell(window->customers_table, 0, 4), QStringLiteral("info@oez.de"));
}

// An edited record is built anew from the dialog and not merged into the old one. Its neighbours
// and its place in the list stay the same.
TEST_F(Master, EditingReplacesTheWholeRecordInItsPlace) {
    store("customers", QStringLiteral("[{\"name\": \"A\"}, {\"name\": \"B\", \"legacy\": \"x\", "
                                      "\"address\": \"Alt\"}, {\"name\": \"C\"}]"));
    window->refresh_customer_table();
    window->edit_customer();  // no current row: nothing happens

    select(window->customers_table, 1);
    QString shown_address;
    // The callback reads the prefilled address before save_with changes the name and accepts, so
    // it sees what the user would see on opening.
    dialogs->answer_exec([&shown_address](QDialog &dialog) {
        shown_address =
            dialog.findChild<QPlainTextEdit *>(QStringLiteral("address"))->toPlainText();
        return save_with({{"name", "B2"}})(dialog);
    });
    window->edit_customer();
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Kunde bearbeiten"));
    EXPECT_EQ(shown_address, QStringLiteral("Alt"));
    const RecordList records = window->_load_records(QStringLiteral("customers"));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].value("name"), QStringLiteral("B2"));
    // The dialog has no field for this key, so it is lost on saving.
    EXPECT_FALSE(records[1].contains("legacy"));
    EXPECT_EQ(records[2].value("name"), QStringLiteral("C"));
}

// Covers both lists. A refused question leaves the record, and an accepted one takes out just the
// current row.
TEST_F(Master, RemovalAsksAndOnlyYesRemoves) {
    store("articles", QStringLiteral("[{\"name\": \"A\"}, {\"name\": \"B\"}]"));
    window->refresh_article_table();
    window->remove_article();  // no current row: no question

    select(window->articles_table, 0);
    dialogs->answer_question(false);
    window->remove_article();
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Artikel entfernen"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Diesen Artikel wirklich entfernen?"));
    EXPECT_EQ(window->articles_table->model()->rowCount(), 2);

    select(window->articles_table, 0);
    dialogs->answer_question(true);
    window->remove_article();
    ASSERT_EQ(window->articles_table->model()->rowCount(), 1);
    EXPECT_EQ(cell(window->articles_table, 0, 0), QStringLiteral("B"));
    // The remaining record is written back as it was, without the fields it lacks being filled in.
    EXPECT_EQ(stored("articles"), QStringLiteral("[{\"name\": \"B\"}]"));

    store("customers", QStringLiteral("[{\"name\": \"K\"}]"));
    window->refresh_customer_table();
    select(window->customers_table, 0);
    dialogs->answer_question(true);
    window->remove_customer();
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Diesen Kunden wirklich entfernen?"));
    // Removing the last record leaves an empty array, not an absent key.
    EXPECT_EQ(stored("customers"), QStringLiteral("[]"));
}

// A price is saved with two decimals and a comma, whatever form it was typed in: 12,5 becomes
// 12,50, and 10,005 is rounded up to 10,01. Zero is a valid price, while negative amounts, words
// and an empty field are refused.
TEST_F(Master, ArticlePricesAreStoredInMoneyForm) {
    const struct {
        const char *price;
        const char *stored;  // null: refused
    } cases[] = {
        {"12,5", "12,50"}, {"1.234,5", "1.234,50"}, {"10,005", "10,01"}, {"0", "0,00"},
        {" 7 ", "7,00"},   {"-1,00", nullptr},      {"abc", nullptr},    {"", nullptr},
    };
    for (const auto &c : cases) {
        // Each case starts from an empty list, so one record means accepted and none means
        // refused.
        window->settings.remove(QStringLiteral("articles/records"));
        window->refresh_article_table();
        dialogs->answer_exec(save_with({{"name", "Beratung"}, {"price", c.price}}));
        // The warning is announced only for prices that are to be refused.
        if (!c.stored) {
            dialogs->expect_warning();
        }
        window->add_article();
        const RecordList records = window->_load_records(QStringLiteral("articles"));
        if (!c.stored) {
            EXPECT_EQ(dialogs->last().title, QStringLiteral("Angaben prüfen")) << c.price;
            EXPECT_TRUE(records.empty()) << c.price;
            continue;
        }
        ASSERT_EQ(records.size(), 1u) << c.price;
        EXPECT_EQ(records[0].value("price"), QString::fromUtf8(c.stored)) << c.price;
        // The answer sets no unit, so this is the dialog's own default.
        EXPECT_EQ(records[0].value("unit"), QStringLiteral("Stück"));
    }
    // A blank name is refused even though the price is valid.
    dialogs->answer_exec(save_with({{"name", " "}, {"price", "5"}})).expect_warning();
    window->add_article();
    EXPECT_EQ(dialogs->last().text,
              QStringLiteral("Bitte Name, Einheit und einen gültigen Netto-Einzelpreis eingeben."));
}

TEST_F(Master, StoredUnitOutsideTheListIsOfferedLastAndSelected) {
    store("articles", QStringLiteral("[{\"name\": \"Std-Satz\", \"unit\": \"Std.\", "
                                     "\"price\": \"80,00\"}]"));
    window->refresh_article_table();
    select(window->articles_table, 0);
    QStringList units;
    QString selected;
    // Reads the offered units while the dialog is open and then cancels, so the stored article
    // stays unchanged.
    dialogs->answer_exec([&](QDialog &dialog) {
        auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("unit"));
        for (int i = 0; i < combo->count(); ++i) {
            units << combo->itemText(i);
        }
        selected = combo->currentText();
        return int(QDialog::Rejected);
    });
    window->edit_article();
    // 14 standard units plus the stored one. The entry for an own unit, which the item table
    // offers, is left out here. A foreign unit also goes last in this dialog, whereas the item
    // table puts it first.
    EXPECT_EQ(units.size(), 15);
    EXPECT_EQ(units.first(), QStringLiteral("Stück"));
    EXPECT_EQ(units.last(), QStringLiteral("Std."));
    EXPECT_FALSE(units.contains(OWN_UNIT_ENTRY));
    EXPECT_EQ(selected, QStringLiteral("Std."));
}

TEST_F(Master, DamagedStoredListGivesAnEmptyTabAndNoCustomers) {
    // An array cut short, an object where an array is expected, and text that is no JSON at all.
    for (const char *damaged : {"[{\"name\": \"A\"", "{\"name\": \"A\"}", "kaputt"}) {
        store("customers", QString::fromUtf8(damaged));
        // The warning is announced before the window exists but is used up only when the tab is
        // opened, as the call count below shows.
        open_window([](testing::ScriptedDialogs &script) { script.expect_warning(); });
        EXPECT_EQ(dialogs->calls().size(), 0u) << "the list is read when its tab is opened";
        open_tab(window->customers_table);
        EXPECT_EQ(dialogs->last().title, QStringLiteral("Beschädigte Kundenliste"));
        EXPECT_EQ(window->customers_table->model()->rowCount(), 0) << damaged;
        // The picker treats the damaged list as having no customers and shows its ordinary notice.
        dialogs->expect_information();
        window->pick_customer_for_invoice();
        EXPECT_EQ(dialogs->last().title, QStringLiteral("Keine Kunden"));
        EXPECT_EQ(dialogs->last().text,
                  QStringLiteral("Lege zuerst im Reiter 'Kunden' einen Kunden an."));
    }
    // Adding a customer works in spite of the damage: the list then holds the new record alone.
    dialogs->answer_exec(save_with({{"name", "Neu"}}));
    window->add_customer();
    EXPECT_EQ(window->_load_records(QStringLiteral("customers")).size(), 1u);
}

TEST_F(Master, CustomerPickerTakesTheFirstOfEqualNamesAndOverwritesTheBuyer) {
    // Two customers of the same name, one whose name has two lines and one with no name at all.
    store("customers",
          QStringLiteral("[{\"name\": \"Meyer\", \"address\": \"Erste 1\\nOrt\", \"tax\": \"11\", "
                         "\"vat_id\": \"DE1\", \"email\": \"m@x.de\", \"payment\": \"14 Tage\"}, "
                         "{\"name\": \"Meyer\", \"address\": \"Zweite 2\"}, "
                         "{\"name\": \"Nur\\nName\"}, {\"address\": \"ohne Namen\"}]"));
    // Both Meyers look alike in the picker. The address Erste 1 shows that the first one was
    // taken.
    dialogs->answer_item(QStringLiteral("Meyer"));
    window->pick_customer_for_invoice();
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Kunde auswählen"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Rechnungsempfänger:"));
    EXPECT_EQ(window->buyer_address_edit->text(), QStringLiteral("Erste 1\nOrt"));
    EXPECT_EQ(window->buyer_endpoint_edit->text(), QStringLiteral("m@x.de"));
    // The kind of electronic address is set along with it: an e-mail address here, and not
    // specified for the next customer, who has none.
    EXPECT_EQ(window->endpoint_scheme->currentText(), QStringLiteral("E-Mail-Adresse"));
    EXPECT_EQ(window->payment_terms_edit->text(), QStringLiteral("14 Tage"));

    dialogs->answer_item(QStringLiteral("Nur\nName"));
    window->pick_customer_for_invoice();
    EXPECT_EQ(window->buyer_name_edit->toPlainText(), QStringLiteral("Nur\nName"));
    // This customer has only a name, so the other buyer fields are emptied and nothing of Meyer
    // stays behind.
    for (QLineEdit *field : {window->buyer_address_edit, window->buyer_tax_edit,
                             window->buyer_vat_id_edit, window->buyer_endpoint_edit}) {
        EXPECT_TRUE(field->text().isEmpty());
    }
    EXPECT_EQ(window->endpoint_scheme->currentText(), QStringLiteral("Nicht angegeben"));
    // The payment terms are the exception: a customer without terms leaves those in the invoice
    // alone.
    EXPECT_EQ(window->payment_terms_edit->text(), QStringLiteral("14 Tage"));

    dialogs->answer_item(QStringLiteral("Kunde"));
    window->pick_customer_for_invoice();
    EXPECT_EQ(window->buyer_address_edit->text(), QStringLiteral("ohne Namen"));
    EXPECT_TRUE(window->buyer_name_edit->toPlainText().isEmpty());

    // A cancelled picker leaves the invoice as it was.
    dialogs->answer_item(std::nullopt);
    window->pick_customer_for_invoice();
    EXPECT_EQ(window->buyer_address_edit->text(), QStringLiteral("ohne Namen"));
}

// Follows a public buyer from the customer dialog through the stored list into the invoice, next
// to a record without the newer keys and a buyer marked as public without a Leitweg-ID.
TEST_F(Master, APublicBuyerBringsItsLeitwegIdMarkAndRefundAccountIntoTheInvoice) {
    // A customer of the older form, before Leitweg-ID, mark and account were kept.
    const QString older = QStringLiteral(
        "[{\"name\": \"Alt\", \"address\": \"Weg 1\", \"tax\": \"\", \"vat_id\": \"\", "
        "\"email\": \"alt@x.de\", \"payment\": \"\"}]");
    store("customers", older);
    window->refresh_customer_table();

    // A wrong Leitweg-ID brings the dialog back with what was typed; cancelled, nothing is stored.
    QString shown_again;
    // Four steps in order: the dialog is accepted, the warning appears, the dialog returns and is
    // then cancelled. The ID ends in check digits: 07 is refused here, while the same ID ending in
    // 06 is accepted below.
    dialogs
        ->answer_exec(save_with({{"name", "Stadtverwaltung Musterstadt"},
                                 {"buyer_reference", "04011000-1234512345-07"}}))
        .expect_warning()
        .answer_exec([&shown_again](QDialog &dialog) {
            shown_again = dialog.findChild<QPlainTextEdit *>(QStringLiteral("name"))->toPlainText();
            return int(QDialog::Rejected);
        });
    window->add_customer();
    EXPECT_EQ(shown_again, QStringLiteral("Stadtverwaltung Musterstadt"));
    // The last call is the reopened dialog, so the warning is the one before it.
    EXPECT_EQ(dialogs->calls().at(dialogs->calls().size() - 2).title,
              QStringLiteral("Angaben prüfen"));
    EXPECT_TRUE(dialogs->calls()
                    .at(dialogs->calls().size() - 2)
                    .text.contains(QStringLiteral("Prüfziffern")));
    EXPECT_EQ(stored("customers"), older);

    // The reference is typed with blanks around it and is stored and shown without them.
    dialogs->answer_exec(save_with({{"name", "Stadtverwaltung Musterstadt"},
                                    {"address", "Rathausplatz 1\n54321 Musterstadt"},
                                    {"buyer_reference", " 04011000-1234512345-06 "},
                                    {"public_buyer", "ja"},
                                    {"iban", "DE89 3704 0044 0532 0130 00"}}));
    window->add_customer();
    dialogs->answer_exec(save_with({{"name", "Landesamt"},
                                    {"email", "rechnung@landesamt.de"},
                                    {"buyer_reference", "Bestellung 4711"},
                                    {"public_buyer", "ja"}}));
    window->add_customer();
    // The older record stays as it was stored; the new ones carry the new keys last.
    EXPECT_TRUE(stored("customers").startsWith(older.chopped(1) + QStringLiteral(", ")));
    EXPECT_TRUE(
        stored("customers")
            .contains(QString::fromUtf8("\"payment\": \"\", \"buyer_reference\": "
                                        "\"04011000-1234512345-06\", \"public_buyer\": "
                                        "\"ja\", \"iban\": \"DE89 3704 0044 0532 0130 00\"}")));

    // The list shows the Leitweg-ID; the older record has none.
    EXPECT_EQ(cell(window->customers_table, 0, 5), QString());
    EXPECT_EQ(cell(window->customers_table, 1, 5), QStringLiteral("04011000-1234512345-06"));

    // Editing shows the mark set.
    select(window->customers_table, 1);
    bool shown_marked = false;
    dialogs->answer_exec([&shown_marked](QDialog &dialog) {
        shown_marked = dialog.findChild<QCheckBox *>(QStringLiteral("public_buyer"))->isChecked();
        return int(QDialog::Rejected);
    });
    window->edit_customer();
    EXPECT_TRUE(shown_marked);

    // Without an e-mail address the town hall is reached by its Leitweg-ID.
    dialogs->answer_item(QStringLiteral("Stadtverwaltung Musterstadt"));
    // The Leitweg-ID stands in as the electronic address, and its kind becomes the one for other
    // identifiers.
    window->pick_customer_for_invoice();
    EXPECT_EQ(window->buyer_reference_edit->text(), QStringLiteral("04011000-1234512345-06"));
    EXPECT_EQ(window->public_buyer_edit->text(), QStringLiteral("ja"));
    EXPECT_EQ(window->buyer_iban_edit->text(), QStringLiteral("DE89 3704 0044 0532 0130 00"));
    EXPECT_EQ(window->buyer_endpoint_edit->text(), QStringLiteral("04011000-1234512345-06"));
    EXPECT_EQ(window->endpoint_scheme->currentText(),
              QStringLiteral("Andere elektronische Kennung"));
    EXPECT_TRUE(zugferd_export::proposes_xrechnung(window->_read_form()));

    // The mark alone proposes the XRechnung, whatever the reference looks like.
    dialogs->answer_item(QStringLiteral("Landesamt"));
    // This reference is a plain order number, so the proposal rests on the mark. The customer's
    // e-mail address is used for the endpoint, and the account of the previous buyer is cleared.
    window->pick_customer_for_invoice();
    EXPECT_EQ(window->buyer_endpoint_edit->text(), QStringLiteral("rechnung@landesamt.de"));
    EXPECT_EQ(window->endpoint_scheme->currentText(), QStringLiteral("E-Mail-Adresse"));
    EXPECT_TRUE(window->buyer_iban_edit->text().isEmpty());
    EXPECT_TRUE(zugferd_export::proposes_xrechnung(window->_read_form()));

    // Picking the older customer must also clear the reference and the mark, or the invoice would
    // still be proposed as an XRechnung.
    dialogs->answer_item(QStringLiteral("Alt"));
    window->pick_customer_for_invoice();
    EXPECT_TRUE(window->buyer_reference_edit->text().isEmpty());
    EXPECT_TRUE(window->public_buyer_edit->text().isEmpty());
    EXPECT_FALSE(zugferd_export::proposes_xrechnung(window->_read_form()));
}

// The first article goes into the new invoice's empty position. By the second pick that position
// is in use, so a row is added.
TEST_F(Master, ArticlePickerFillsTheUntouchedPositionOrAddsOneWithItsExtraText) {
    window->show();
    QTableWidget *table = window->items_table;
    // Whether an editor is open over the row's description.
    const auto editing = [table](int row) {
        return table->indexWidget(table->model()->index(row, COL_DESCRIPTION)) != nullptr;
    };
    // Without stored articles the picker shows a notice instead of a choice.
    dialogs->expect_information();
    window->pick_article_for_invoice();
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Keine Artikel"));

    // The first two articles have the same name and price and so the same picker text. The third
    // has neither unit nor price.
    store("articles",
          QString::fromUtf8(
              "[{\"name\": \"Wartung\", \"unit\": \"Std.\", \"extra\": \"inkl. "
              "Anfahrt\\nund Material\", \"price\": \"1.200,50\"}, "
              "{\"name\": \"Wartung\", \"price\": \"1.200,50\"}, {\"name\": \"Ohne\"}]"));
    // The new invoice's one position, untouched, with its description being edited.
    ASSERT_EQ(window->items_table->rowCount(), 1);
    ASSERT_TRUE(editing(0));
    // The unit Std. and the extra text checked below belong to the first of the two equal entries,
    // so that one was taken.
    dialogs->answer_item(QString::fromUtf8("Wartung – 1.200,50 € netto"));
    window->pick_article_for_invoice();
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Artikel auswählen"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Artikel/Leistung:"));
    ASSERT_EQ(window->items_table->rowCount(), 1);
    // An editor left open would cover the filled-in description and could write its old text back
    // when it closes.
    EXPECT_FALSE(editing(0));
    const int row = 0;
    EXPECT_EQ(window->_table_cell_text(row, COL_DESCRIPTION),
              QStringLiteral("Wartung\ninkl. Anfahrt\nund Material"));
    // The cell shows the name and the extra text together; the extra text is also kept separately
    // under UserRole, where it can be read without the name.
    EXPECT_EQ(window->items_table->item(row, COL_DESCRIPTION)->data(Qt::UserRole).toString(),
              QStringLiteral("inkl. Anfahrt\nund Material"));
    EXPECT_EQ(window->_table_cell_text(row, COL_UNIT), QStringLiteral("Std."));
    EXPECT_EQ(window->_table_cell_text(row, COL_UNIT_PRICE), QStringLiteral("1.200,50"));
    EXPECT_EQ(window->_table_cell_text(row, COL_QUANTITY), QStringLiteral("1"));
    // The quantity of 1 times 1.200,50 fills the line total, and from there the net amount.
    EXPECT_EQ(window->_table_cell_text(row, COL_LINE_TOTAL), QStringLiteral("1.200,50"));
    EXPECT_EQ(window->net_edit->text(), QStringLiteral("1.200,50"));

    // Two blanks stand between the dash and the euro sign because the price between them is empty.
    dialogs->answer_item(QString::fromUtf8("Ohne –  € netto"));
    window->pick_article_for_invoice();
    ASSERT_EQ(window->items_table->rowCount(), 2);
    EXPECT_FALSE(editing(1));
    EXPECT_EQ(window->_table_cell_text(row + 1, COL_DESCRIPTION), QStringLiteral("Ohne"));
    // An article without extra text leaves this value empty, and the description is then just the
    // name.
    EXPECT_EQ(window->items_table->item(row + 1, COL_DESCRIPTION)->data(Qt::UserRole).toString(),
              QString());
    EXPECT_EQ(window->_table_cell_text(row + 1, COL_UNIT), QStringLiteral("Stück"));
    // A price that was never stored becomes 0,00 in the position, just as the unit falls back to
    // Stück.
    EXPECT_EQ(window->_table_cell_text(row + 1, COL_UNIT_PRICE), QStringLiteral("0,00"));
}

}  // namespace
}  // namespace tarvello
