// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_window.h"
#include "stored_data.h"
#include "tarvello/store/archive_store.h"
#include "tarvello/store/settings_store.h"
#include "valid_invoice.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tarvello {
namespace {

using testing::EditorWindow;

// Each test works with one window and an archive it fills itself. window refers into editor, so
// editor has to stay declared before it.
class InvoiceNumbers : public testing::StoredDataTest {
protected:
    // new_invoice comes first because it drops the current archive id; without it a second call
    // would save over the entry just written. Only the success message is prepared, so the number
    // must not be taken yet.
    void save_as(const QString &number) {
        window.new_invoice();
        window.number_edit->setText(number);
        editor.dialogs->expect_information();
        window.save_invoice_to_archive();
    }
    int entries() const { return int(read_archive_listing(archive()).size()); }

    EditorWindow editor;
    MainWindow &window = editor.window;
};

TEST_F(InvoiceNumbers, ANewInvoiceProposesTheNextNumberOfTheArchive) {
    const QString year = QString::number(QDate::currentDate().year());
    struct Case {
        const char *name;
        QStringList saved;  // in the order of saving
        QString pattern;
        QString proposed;
    };
    // Without a pattern the highest number counts, not the last one saved: 0001, 0005, 0003 leads
    // to 0006. With a pattern only numbers of the current year count: 0007 of this year leads to
    // 0008 although 2020 reached 0099, and a year without entries starts at 0001.
    const Case cases[] = {
        {"empty archive", {}, "", ""},
        {"counts on", {"RE-2024-0041", "RE-2024-0042"}, "", "RE-2024-0043"},
        {"past a gap", {"RE-2024-0001", "RE-2024-0005", "RE-2024-0003"}, "", "RE-2024-0006"},
        {"pattern of this year",
         {"RE-" + year + "-0007", "RE-2020-0099"},
         "RE-{JJJJ}-{NNNN}",
         "RE-" + year + "-0008"},
        {"pattern, first of the year",
         {"RE-2020-0099"},
         "RE-{JJJJ}-{NNNN}",
         "RE-" + year + "-0001"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one window and one archive folder, so entries of the previous case would
        // otherwise raise the proposed number.
        QDir(archive()).removeRecursively();
        QSettings store = open_settings_store();
        store.setValue(QStringLiteral("company/invoice_number_pattern"), c.pattern);
        // Writes the pattern out at once, so that it is in place when new_invoice looks for it.
        store.sync();
        for (const QString &number : c.saved) {
            save_as(number);
        }
        // The proposal is made while the new invoice is set up, so this call has to come after all
        // the saving.
        window.new_invoice();
        EXPECT_EQ(window.number_edit->text(), c.proposed);
        // A proposal is no change of the user's: closing asks nothing.
        EXPECT_FALSE(window._form_changed());
    }
}

TEST_F(InvoiceNumbers, ANumberAnotherEntryCarriesIsUsedOnlyAfterAsking) {
    save_as(QStringLiteral("RE-1"));
    // Kept as a copy, because new_invoice clears the id that the last expectation compares with.
    const QString first = *window.current_archive_id;
    // Saving the same entry again is no second use.
    editor.dialogs->expect_information();
    window.save_invoice_to_archive();
    EXPECT_EQ(entries(), 1);

    window.new_invoice();
    // The spaces must not make this a different number; the question below names it as "RE-1".
    window.number_edit->setText(QStringLiteral(" RE-1 "));
    editor.dialogs->answer_question(false);
    window.save_invoice_to_archive();
    EXPECT_EQ(editor.dialogs->last().title, QStringLiteral("Rechnungsnummer bereits vergeben"));
    EXPECT_TRUE(editor.dialogs->last().text.startsWith(
        QStringLiteral("Die Rechnungsnummer „RE-1“ ist bereits vergeben")));
    // Declining stops the save completely: no entry is added and the invoice still has no archive
    // id.
    EXPECT_EQ(entries(), 1);
    EXPECT_FALSE(window.current_archive_id.has_value());

    // Two dialogs follow each other here: the question, then the message that the invoice was
    // saved.
    editor.dialogs->answer_question(true).expect_information();
    window.save_invoice_to_archive();
    EXPECT_EQ(entries(), 2);
    // The agreed second use gets an entry of its own and does not replace the first one.
    EXPECT_NE(window.current_archive_id, first);
}

TEST_F(InvoiceNumbers, TheExportAsksBeforeUsingATakenNumber) {
    const testing::StoredCompany company;
    save_as(QStringLiteral("RE-1"));
    window.new_invoice();
    testing::fill_valid_invoice(editor);  // number RE-1
    // The check passes although the number is taken. The question belongs to the export, not to
    // the check.
    editor.dialogs->expect_information();
    window.check_btn->click();
    ASSERT_TRUE(window.export_zugferd_btn->isEnabled());
    editor.dialogs->answer_question(false);
    window.export_zugferd_btn->click();
    EXPECT_EQ(editor.dialogs->last().title, QStringLiteral("Rechnungsnummer bereits vergeben"));

    // Agreeing leads on to the choice of a file. That this dialog is the last one recorded shows
    // that the export went past the question.
    editor.dialogs->answer_question(true).answer_save_file(QString());
    window.export_zugferd_btn->click();
    EXPECT_EQ(editor.dialogs->last().kind, QStringLiteral("saveFileName"));
}

}  // namespace
}  // namespace tarvello
