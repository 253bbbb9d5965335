// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_window.h"
#include "painted_pdf.h"
#include "stored_data.h"
#include "tarvello/app/line_items.h"
#include "tarvello/store/archive_store.h"
#include "test_files.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>

namespace tarvello {
namespace {

using testing::EditorWindow;

// The values 0, 1 and 2 are the positions of the buttons in the question, "Speichern",
// "Verwerfen", "Abbrechen", and are passed on as such. The order must match the button list
// checked below.
enum Answer { Save, Discard, Cancel };

class UnsavedWork : public testing::StoredDataTest, protected testing::TestFiles {
public:  // the paths of the table below reach in
    // Writes a PDF with these lines of text and returns its path, ready to be given as the answer
    // to the open-file dialog.
    QString invoice_pdf(const QString &name, const QStringList &lines) {
        return write(name, testing::lines_pdf(lines));
    }
    void save() {
        // The confirmation has to be scripted before the call, because it is asked for while the
        // save is running.
        editor.dialogs->expect_information();
        window.save_invoice_to_archive();
    }
    // Reads the numbers back from the archive on disk and not from the window's table. They are
    // sorted so that comparisons do not depend on the order of the listing.
    QStringList archived_numbers() const {
        QStringList numbers;
        for (const ListedEntry &listed : read_archive_listing(archive())) {
            numbers << listed.entry.invoice.field(QStringLiteral("invoice_number"));
        }
        numbers.sort();
        return numbers;
    }
    // Finds a button of the archive page, the second tab, by its exact caption. If there is none,
    // the failure is recorded and null returned.
    QPushButton *archive_button(const QString &text) const {
        for (QPushButton *button : window.main_tabs->widget(1)->findChildren<QPushButton *>()) {
            if (button->text() == text) {
                return button;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }

    EditorWindow editor;
    // Refers to the editor's own window, so the editor must be declared first.
    MainWindow &window = editor.window;
};

TEST_F(UnsavedWork, EachPathAsksOverAChangedFormAndFollowsTheAnswer) {
    // Each path: what the user does (the dialogs it needs before the question
    // are scripted by `before`) and whether it then took place.
    struct Path {
        const char *name;
        std::function<void(UnsavedWork &)> before;
        std::function<void(UnsavedWork &)> act;
        std::function<bool(UnsavedWork &)> happened;
    };
    // Each check looks at something that changes only if the action took place: the window is
    // gone, the buyer is empty, the number is that of the saved invoice, or the file label names
    // the import.
    const Path paths[] = {
        {"close", [](UnsavedWork &) {},
         [](UnsavedWork &t) {
             // The window has to be visible first, or its being hidden afterwards would prove
             // nothing.
             t.window.show();
             t.window.close();
         },
         [](UnsavedWork &t) { return !t.window.isVisible(); }},
        {"new invoice", [](UnsavedWork &) {},
         [](UnsavedWork &t) {
             t.archive_button(QStringLiteral("Neue Rechnung erstellen"))->click();
         },
         [](UnsavedWork &t) { return t.window.buyer_name_edit->toPlainText().isEmpty(); }},
        {"reopen", [](UnsavedWork &t) { t.window.archive_table->selectRow(0); },
         [](UnsavedWork &t) { t.window.open_selected_archive_invoice(); },
         [](UnsavedWork &t) { return t.window.number_edit->text() == QStringLiteral("RE-1"); }},
        {"import",
         [](UnsavedWork &t) {
             // The import asks for its file before the question about unsaved changes, so this
             // answer is queued ahead of the choice.
             t.editor.dialogs->answer_open_file(
                 t.invoice_pdf(QStringLiteral("neu.pdf"), {QStringLiteral("Rechnung")}));
         },
         [](UnsavedWork &t) { t.window.upload_invoice_btn->click(); },
         [](UnsavedWork &t) { return t.window.file_label->text() == QStringLiteral("neu.pdf"); }},
    };
    for (const Path &path : paths) {
        for (const Answer answer : {Save, Discard, Cancel}) {
            SCOPED_TRACE(std::string(path.name) + " / answer " + std::to_string(answer));
            // Every round starts with an empty archive, then saves RE-1 and leaves a changed,
            // unsaved RE-2 in the form. The two numbers show later which of them was written.
            QDir(archive()).removeRecursively();
            window.new_invoice();
            window.number_edit->setText(QStringLiteral("RE-1"));
            save();
            window.new_invoice();
            window.number_edit->setText(QStringLiteral("RE-2"));
            window.buyer_name_edit->setPlainText(QStringLiteral("Kunde A"));

            path.before(*this);
            editor.dialogs->answer_choice(answer);
            // Answering "Speichern" brings up the confirmation of the save as a further dialog,
            // which needs its own scripted answer.
            if (answer == Save) {
                editor.dialogs->expect_information();
            }
            path.act(*this);
            // An answer left over would mean that the question never came, so this is checked
            // before the calls are read.
            ASSERT_TRUE(editor.dialogs->all_answered());
            // The question is the last call, or the last but one after "Speichern", where the
            // confirmation follows it.
            const auto &asked = editor.dialogs->calls().at(editor.dialogs->calls().size() -
                                                           (answer == Save ? 2 : 1));
            EXPECT_EQ(asked.kind, QStringLiteral("choice"));
            EXPECT_EQ(asked.title, QStringLiteral("Ungespeicherte Änderungen"));
            EXPECT_EQ(asked.buttons, (QStringList{"Speichern", "Verwerfen", "Abbrechen"}));
            EXPECT_EQ(path.happened(*this), answer != Cancel);
            // RE-2 reaches the archive only through "Speichern"; RE-1 was saved beforehand and
            // must remain in each case.
            EXPECT_EQ(archived_numbers(),
                      answer == Save ? (QStringList{"RE-1", "RE-2"}) : QStringList{"RE-1"});
            if (answer == Cancel) {
                EXPECT_EQ(window.buyer_name_edit->toPlainText(), QStringLiteral("Kunde A"));
            }
        }
    }
}

// No choice is scripted anywhere in this test, so each close has to go through without the
// question.
TEST_F(UnsavedWork, AnUntouchedSavedOrOpenedFormAsksNothing) {
    window.show();
    window.close();  // the fresh form
    EXPECT_FALSE(window.isVisible());

    window.buyer_name_edit->setPlainText(QStringLiteral("Kunde A"));
    save();
    window.show();
    window.close();  // saved just now
    EXPECT_FALSE(window.isVisible());

    // The single invoice saved above is in row 0. Loading it fills the form, which must not count
    // as a change by the user.
    window.archive_table->selectRow(0);
    window.open_selected_archive_invoice();
    window.show();
    window.close();  // opened just now
    EXPECT_FALSE(window.isVisible());
}

TEST_F(UnsavedWork, AFailedSaveKeepsTheFormAndTheWindow) {
    window.buyer_name_edit->setPlainText(QStringLiteral("Kunde A"));
    window.show();
    // The archive folder cannot be made where a file stands.
    QDir().mkpath(app_data());
    QDir(archive()).removeRecursively();
    testing::write_file(archive(), "kein Ordner");
    // The dialogs come in this order: the question, answered with "Speichern", then the error
    // message of the failed save. The close has to be given up after that, or the unsaved form
    // would be lost.
    editor.dialogs->answer_choice(Save).expect_critical();
    window.close();
    EXPECT_TRUE(window.isVisible());
    // Clears the path again, so that the file does not go on standing where the archive folder
    // belongs.
    QFile::remove(archive());
}

TEST_F(UnsavedWork, AnImportStartsFromTheNewInvoiceWithoutTheFormersFields) {
    // The company has to be stored before its profile is applied; the import further down needs it
    // again to fill in the seller.
    testing::StoredCompany company;
    window.apply_company_profile();
    window.number_edit->setText(QStringLiteral("ALT-1"));
    window.buyer_name_edit->setPlainText(QStringLiteral("Alter Kunde"));
    for (QLineEdit *field :
         {window.buyer_address_edit, window.buyer_tax_edit, window.buyer_vat_id_edit,
          window.payment_terms_edit, window.due_date_edit, window.service_date_edit,
          window.buyer_endpoint_edit}) {
        // Every one of these fields gets a text that the imported PDF does not supply, so anything
        // found in them afterwards is left over from the former invoice.
        field->setText(QStringLiteral("alt"));
    }
    window.tax_mode_combo->setCurrentIndex(1);
    editor.edit_cell(0, COL_DESCRIPTION, QStringLiteral("Alte Position"));
    editor.edit_cell(0, COL_UNIT_PRICE, QStringLiteral("10,00"));
    window._set_status(QStringLiteral("ZUGFeRD-Datei erstellt: /alt.pdf"));
    // The file is asked for first and the question follows, so the answers are queued in that
    // order. The PDF holds no more than a heading and an invoice number.
    editor.dialogs->answer_open_file(
        invoice_pdf(QStringLiteral("neu.pdf"),
                    {QStringLiteral("Rechnung"), QStringLiteral("Rechnungsnummer: NEU-7")}));
    editor.dialogs->answer_choice(Discard);
    window.upload_invoice_btn->click();

    const InvoiceFields form = window._read_form();
    EXPECT_EQ(form.field(QStringLiteral("invoice_number")), QStringLiteral("NEU-7"));
    // The PDF names none of these, so they have to be empty and not "alt" or "Alter Kunde".
    for (const char *key : {"service_date", "buyer_endpoint", "buyer_name", "buyer_address",
                            "buyer_tax", "buyer_vat_id", "payment_terms", "due_date"}) {
        EXPECT_EQ(form.field(QString::fromLatin1(key)), QString()) << key;
    }
    // The seller is not in the PDF either, but it comes from the company profile, which a new
    // invoice keeps.
    EXPECT_EQ(form.field(QStringLiteral("seller_name")), QStringLiteral("Muster GmbH"));
    for (const InvoiceRow &row : form.rows) {
        EXPECT_FALSE(row.cells.join(QString()).contains(QStringLiteral("Alte Position")));
    }
    // The message may be unset, which counts as empty here. A remembered "alt.pdf" would reappear
    // as soon as warnings clear and point to the wrong invoice.
    EXPECT_FALSE(
        window._base_status_message.value_or(QString()).contains(QStringLiteral("alt.pdf")));

    // A new invoice also drops the message that the import itself may have left behind.
    window.new_invoice();
    EXPECT_EQ(window._base_status_message.value_or(QString()), QString());
}

}  // namespace
}  // namespace tarvello
