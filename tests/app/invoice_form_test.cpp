// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_window.h"
#include "stored_data.h"
#include "tarvello/app/line_items.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace tarvello {
namespace {

using testing::EditorWindow;
using testing::StoredCompany;

// Collects four of the seller fields in a fixed order, so that their state before and after a
// switch of the seller source can be compared in one step.
QStringList seller_fields(const MainWindow &window) {
    return {window.seller_name_edit->text(), window.seller_address_edit->text(),
            window.seller_tax_edit->text(), window.seller_vat_id_edit->text()};
}

// Fixes the state right after construction, without a call to new_invoice. The seller fields are
// the exception to the empty form, since they are filled from the stored company data.
TEST(InvoiceForm, StartsAsAnEmptyNewInvoice) {
    const StoredCompany company;
    EditorWindow editor;
    MainWindow &window = editor.window;
    // The accessible name is printed on failure, because the loop alone would not tell which field
    // still held text.
    for (QLineEdit *field :
         {window.number_edit, window.service_date_edit, window.buyer_address_edit,
          window.buyer_tax_edit, window.buyer_vat_id_edit, window.payment_terms_edit,
          window.due_date_edit, window.buyer_endpoint_edit}) {
        EXPECT_TRUE(field->text().isEmpty()) << field->accessibleName().toStdString();
    }
    EXPECT_TRUE(window.buyer_name_edit->toPlainText().isEmpty());
    EXPECT_EQ(window.date_edit->date(), QDate::currentDate());
    EXPECT_EQ(window.tax_mode_combo->currentText(), QStringLiteral("19 % Umsatzsteuer"));
    EXPECT_EQ(window.vat_rate_edit->text(), QStringLiteral("19"));
    EXPECT_EQ(window.items_table->rowCount(), 1);
    EXPECT_EQ(editor.totals(), (QStringList{"0,00", "0,00", "0,00"}));
    EXPECT_EQ(window.seller_name_edit->text(), QStringLiteral("Muster GmbH"));
    EXPECT_EQ(window.seller_tax_edit->text(), QStringLiteral("12/345/67890"));
    EXPECT_EQ(window.seller_source_combo->currentText(),
              QStringLiteral("Gespeicherte Firmendaten"));
    EXPECT_EQ(window.file_label->text(), QStringLiteral("Neue Rechnung – keine Quelldatei"));
    EXPECT_FALSE(window.export_zugferd_btn->isEnabled());
    EXPECT_TRUE(window.is_new_invoice);
    // The path is an optional, so this asks whether there is a source file at all, not whether its
    // name is empty.
    EXPECT_FALSE(window.pdf_path);
    EXPECT_EQ(window._total_source, QStringLiteral("net"));
}

// The field table also lists fields that are never shown. They hold data such as the seller's
// details and must stay in the table, because the form is read through it.
TEST(InvoiceForm, FieldTableInOrderWithHiddenDataFields) {
    EditorWindow editor;
    MainWindow &window = editor.window;
    QStringList keys;
    for (const auto &[key, widget] : window._project_fields()) {
        keys << key;
        // Stops the test on a missing widget, since the next line dereferences the pointer.
        ASSERT_NE(widget, nullptr) << key.toStdString();
        EXPECT_FALSE(widget->accessibleName().isEmpty()) << key.toStdString();
    }
    // The complete list is compared, so adding, removing or moving a field makes this fail.
    // _read_form returns its fields in the same order.
    EXPECT_EQ(keys, (QStringList{"invoice_number",
                                 "invoice_date",
                                 "service_date",
                                 "net",
                                 "vat_rate",
                                 "vat",
                                 "gross",
                                 "buyer_endpoint",
                                 "seller_name",
                                 "seller_address",
                                 "seller_tax",
                                 "seller_vat_id",
                                 "buyer_name",
                                 "buyer_address",
                                 "buyer_tax",
                                 "buyer_vat_id",
                                 "payment_terms",
                                 "due_date",
                                 "preceding_invoice_number",
                                 "preceding_invoice_date",
                                 "seller_iban",
                                 "seller_bic",
                                 "seller_bank",
                                 "buyer_reference",
                                 "seller_contact",
                                 "seller_phone",
                                 "seller_email",
                                 "seller_endpoint",
                                 "buyer_iban",
                                 "public_buyer"}));
    // Children of a window that was never shown count as invisible. Without this call the
    // expectations for the hidden fields would hold whatever their state, and number_edit below
    // would fail.
    window.show();
    for (QLineEdit *hidden :
         {window.vat_rate_edit, window.seller_name_edit, window.seller_address_edit,
          window.seller_tax_edit, window.seller_vat_id_edit, window.seller_iban_edit,
          window.seller_bic_edit, window.seller_bank_edit, window.seller_contact_edit,
          window.seller_phone_edit, window.seller_email_edit, window.seller_endpoint_edit,
          window.public_buyer_edit}) {
        EXPECT_FALSE(hidden->isVisible());
        // indexOf returns -1 for a widget the layout does not hold. The hidden fields have a
        // parent that owns them but take up no place in its layout.
        EXPECT_EQ(hidden->parentWidget()->layout()->indexOf(hidden), -1);
    }
    EXPECT_TRUE(window.number_edit->isVisible());
    EXPECT_EQ(window.number_edit->accessibleName(), QStringLiteral("Rechnungsnummer"));
    EXPECT_EQ(window.buyer_name_edit->accessibleName(), QStringLiteral("Rechnungsempfänger"));
    EXPECT_EQ(window.total_edit->accessibleName(), QStringLiteral("Gesamtbetrag (€)"));

    QStringList schemes, targets, target_keys;
    for (int index = 0; index < window.endpoint_scheme->count(); ++index) {
        schemes << window.endpoint_scheme->itemText(index);
    }
    for (int index = 0; index < window.mapping_target->count(); ++index) {
        targets << window.mapping_target->itemText(index);
        target_keys << window.mapping_target->itemData(index).toString();
    }
    // The order matters as well as the texts, because entries are selected by index: index 2 is
    // the Peppol-ID, which the reset test below relies on.
    EXPECT_EQ(schemes, (QStringList{"Nicht angegeben", "E-Mail-Adresse", "Peppol-ID",
                                    "Andere elektronische Kennung"}));
    // The item data of each target is a key of the field table above, so the chosen entry leads to
    // a form field without going through its German label.
    EXPECT_EQ(target_keys,
              (QStringList{"payment_terms", "due_date", "invoice_number", "invoice_date",
                           "service_date", "buyer_name", "buyer_address"}));
    EXPECT_EQ(targets.last(), QStringLiteral("Anschrift Empfänger"));
}

TEST(InvoiceForm, ButtonsAreNamedAndTabFollowsThePage) {
    EditorWindow editor;
    MainWindow &window = editor.window;
    // Searches the first tab with all its nested widgets. The calendar button is left out of the
    // comparison because its accessible name need not match its text.
    for (QPushButton *button : window.main_tabs->widget(0)->findChildren<QPushButton *>()) {
        if (button != window.service_date_calendar_btn) {
            EXPECT_EQ(button->accessibleName(), button->text());
        }
    }
    // Ctrl+O belongs to the menu entry that clicks it.
    EXPECT_TRUE(window.upload_invoice_btn->toolTip().endsWith(QStringLiteral("(Strg+O)")));
    EXPECT_EQ(window.export_zugferd_btn->objectName(), QStringLiteral("primary"));

    // Selected stops in the order in which the page is meant to be read. Other widgets may lie
    // between two of them, so the list need not name every field.
    const QList<QWidget *> page_order = {
        window.upload_invoice_btn, window.buyer_name_edit, window.due_date_edit,
        window.number_edit,        window.date_edit,       window.service_date_calendar_btn,
        window.endpoint_scheme,    window.add_item_btn,    window.items_table,
        window.net_edit,           window.tax_mode_combo,  window.total_edit,
        window.export_zugferd_btn, window.text_preview,    window.assign_line_btn,
    };
    // Not reset inside the loop: each search goes on from where the one before it ended.
    QWidget *stop = window.upload_invoice_btn;
    for (qsizetype index = 1; index < page_order.size(); ++index) {
        int steps = 0;
        // The focus chain is a ring, so a widget that is not in it would keep this loop running
        // for ever. After 200 steps it gives up and the expectation below reports the index.
        while (stop != page_order[index] && steps++ < 200) {
            stop = stop->nextInFocusChain();
        }
        EXPECT_EQ(stop, page_order[index]) << index;
    }
}

// Moves the window away from its fresh state in many places, then calls new_invoice once. What
// belongs to the invoice must be back at its start value, while the endpoint scheme and the
// mapping target must keep the user's choice.
TEST(InvoiceForm, NewInvoiceResetsTheInvoiceButNotTheChoicesAround) {
    EditorWindow editor;
    MainWindow &window = editor.window;
    window.is_new_invoice = false;
    window.pdf_path = QStringLiteral("/tmp/alt.pdf");
    window.current_archive_id = QStringLiteral("2024-001");
    window.number_edit->setText(QStringLiteral("R-7"));
    window.buyer_name_edit->setPlainText(QStringLiteral("Kunde\nAbteilung"));
    window.buyer_endpoint_edit->setText(QStringLiteral("0204:991-1234"));
    // Both combo boxes get an index other than the first, so that a reset to 0 would be noticed.
    window.endpoint_scheme->setCurrentIndex(2);
    window.mapping_target->setCurrentIndex(4);
    window.text_preview->setPlainText(QStringLiteral("gelesen"));
    window.date_edit->setDate(QDate(2020, 1, 1));
    // Another tax mode is chosen so that the reset has to bring back both the first entry and its
    // rate of 19.
    window.tax_mode_combo->setCurrentIndex(1);
    window.seller_source_combo->setCurrentIndex(0);
    window.add_item_row();
    window.export_zugferd_btn->setEnabled(true);
    // Leaves the first tab, since new_invoice is expected to return to it.
    window.main_tabs->setCurrentIndex(window.main_tabs->count() - 1);

    window.new_invoice();
    EXPECT_TRUE(window.is_new_invoice);
    EXPECT_FALSE(window.pdf_path);
    EXPECT_FALSE(window.current_archive_id);
    EXPECT_TRUE(window.number_edit->text().isEmpty());
    EXPECT_TRUE(window.buyer_name_edit->toPlainText().isEmpty());
    EXPECT_TRUE(window.buyer_endpoint_edit->text().isEmpty());
    EXPECT_TRUE(window.text_preview->toPlainText().isEmpty());
    // The identifier itself was cleared two lines up, but its kind stays selected.
    EXPECT_EQ(window.endpoint_scheme->currentText(), QStringLiteral("Peppol-ID"));
    EXPECT_EQ(window.mapping_target->currentIndex(), 4);
    EXPECT_EQ(window.date_edit->date(), QDate::currentDate());
    EXPECT_EQ(window.tax_mode_combo->currentIndex(), 0);
    EXPECT_EQ(window.vat_rate_edit->text(), QStringLiteral("19"));
    // Index 1 is the stored company data. The test switched to index 0 above, so the reset does
    // not keep this choice.
    EXPECT_EQ(window.seller_source_combo->currentIndex(), 1);
    EXPECT_EQ(window.items_table->rowCount(), 1);
    EXPECT_EQ(window.main_tabs->currentIndex(), 0);
    EXPECT_FALSE(window.export_zugferd_btn->isEnabled());
    EXPECT_EQ(editor.totals(), (QStringList{"0,00", "0,00", "0,00"}));
    EXPECT_EQ(window.status->text(),
              QStringLiteral("Neue Rechnung angelegt. Firmendaten wurden übernommen; bitte "
                             "Empfänger, Rechnungsdaten und Positionen ergänzen."));
}

// Index 0 of the seller source empties the seller fields and index 1 fills them again from the
// stored company data. Neither switch asks the user anything.
TEST(InvoiceForm, SellerSourceEmptiesAndRefillsTheSellerFields) {
    const StoredCompany company;
    EditorWindow editor;
    MainWindow &window = editor.window;
    const QStringList stored = seller_fields(window);
    // Makes sure the fields held stored data to begin with; otherwise the comparison after
    // refilling could match two sets of empty fields.
    ASSERT_EQ(stored.front(), QStringLiteral("Muster GmbH"));
    window.seller_source_combo->setCurrentIndex(0);
    EXPECT_EQ(seller_fields(window), (QStringList{"", "", "", ""}));
    window.seller_source_combo->setCurrentIndex(1);
    EXPECT_EQ(seller_fields(window), stored);
    EXPECT_TRUE(editor.dialogs->calls().empty());
}

// The calendar opens on the date already typed if that text is one real date, otherwise on today.
// Accepting writes the selected day as TT.MM.JJJJ, and cancelling leaves the typed text alone.
TEST(InvoiceForm, ServiceDatePicker) {
    struct Case {
        const char *typed;
        QDate opens_on;
        bool ok;
        // A null result stands for today's date, which is not known when the table is written.
        const char *result;
    };
    const QDate today = QDate::currentDate();
    const QString today_text = today.toString(QStringLiteral("dd.MM.yyyy"));
    // "5.3.2024" opens on 5 March 2024 and is written back as "05.03.2024" on acceptance, but
    // stays "5.3.2024" on cancelling. A period, an impossible day or slashes instead of dots open
    // on today, and accepting then replaces them.
    const Case cases[] = {
        {"5.3.2024", QDate(2024, 3, 5), true, "05.03.2024"},
        {" 31.12.2023 ", QDate(2023, 12, 31), true, "31.12.2023"},
        {"01.03.2024 - 31.03.2024", today, true, nullptr},
        {"30.02.2024", today, true, nullptr},
        {"05/03/2024", today, true, nullptr},
        {"5.3.2024", QDate(2024, 3, 5), false, "5.3.2024"},
    };
    for (const Case &c : cases) {
        // A fresh editor for each case, so that neither text nor a prepared dialog answer carries
        // over from the one before.
        EditorWindow editor;
        editor.window.service_date_edit->setText(QString::fromUtf8(c.typed));
        QDate shown;
        QString title;
        // Has to be set before the click, because the dialog runs inside it. The handler copies
        // title and selected day while the dialog exists, and its return value decides between
        // accepting and cancelling.
        editor.dialogs->answer_exec([&](QDialog &dialog) {
            title = dialog.windowTitle();
            shown = dialog.findChild<QCalendarWidget *>()->selectedDate();
            return c.ok ? QDialog::Accepted : QDialog::Rejected;
        });
        editor.window.service_date_calendar_btn->click();
        EXPECT_EQ(title, QStringLiteral("Leistungsdatum auswählen"));
        EXPECT_EQ(shown, c.opens_on) << c.typed;
        EXPECT_EQ(editor.window.service_date_edit->text(),
                  c.result ? QString::fromUtf8(c.result) : today_text)
            << c.typed;
    }
}

// Setting a text on the date field has no way to report failure here; a refused text simply leaves
// the former date in place.
TEST(InvoiceForm, InvoiceDateTakesOnlyRealDates) {
    EditorWindow editor;
    // The known starting date against which each refusal is measured. It differs from every date
    // tried below.
    editor.window.date_edit->setDate(QDate(2024, 1, 15));
    // Years the date field cannot show would be moved to its first day, a date nobody wrote.
    for (const char *refused :
         {"", "30.02.2024", "31.02.2024", "2024-03-01", "01.03.1700", "01.03.-2024"}) {
        editor.window._set_widget_text(editor.window.date_edit, QString::fromLatin1(refused));
        EXPECT_EQ(editor.window.date_edit->date(), QDate(2024, 1, 15)) << refused;
    }
    // Spaces around the date do not matter; the accepted date also shows that the refusals before
    // it were due to their texts.
    editor.window._set_widget_text(editor.window.date_edit, QStringLiteral(" 01.03.2024 "));
    EXPECT_EQ(editor.window.date_edit->date(), QDate(2024, 3, 1));
}

}  // namespace
}  // namespace tarvello
