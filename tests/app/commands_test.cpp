// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_window.h"
#include "outside_tools.h"
#include "stored_data.h"
#include "tarvello/app/line_items.h"
#include "valid_invoice.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace tarvello {
namespace {

using testing::EditorWindow;

// Drives the main window through its menu, its shortcuts, printing and mail, and checks what the
// user would see. A test queues the answer on editor.dialogs before it triggers a command that
// opens a dialog, then reads last() for the dialog shown, or the status label where the result is
// a message. Shortcuts need an active window with a focused widget, so the fixture shows and
// activates the window first. Tests that need a complete invoice create a StoredCompany, call
// new_invoice() and then fill_valid_invoice(), in that order.
class Commands : public testing::StoredDataTest, protected testing::TestFiles {
protected:
    // QApplication::focusWidget() is null while no window of the application is active, and the
    // tests send their keys to it. Waiting for activation before setFocus() gives those keys a
    // receiver.
    Commands() {
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        window.number_edit->setFocus();
    }
    // Takes the first entry of the menu bar, so the invoice menu has to stay in front of the
    // others.
    QMenu *invoice_menu() const { return window.menuBar()->actions().front()->menu(); }

    EditorWindow editor;
    // Members are initialised in the order of their declaration, so editor must stand above the
    // reference bound to its window.
    MainWindow &window = editor.window;
};

TEST_F(Commands, TheInvoiceMenuShowsEveryCommandWithItsKeys) {
    QStringList entries;
    for (const QAction *action : invoice_menu()->actions()) {
        // A separator has no text or keys and would add a bare "|" to the list.
        if (!action->isSeparator()) {
            // PortableText keeps the names of the keys independent of platform and language. A
            // command without a shortcut ends in the bar, as "Angaben prüfen|" does.
            entries << action->text() + QLatin1Char('|') +
                           action->shortcut().toString(QKeySequence::PortableText);
        }
    }
    EXPECT_EQ(entries,
              (QStringList{"Neue Rechnung|Ctrl+N", "Datei hochladen …|Ctrl+O",
                           "Rechnung speichern|Ctrl+S", "PDF-Vorschau|Ctrl+Shift+P",
                           "Drucken …|Ctrl+P", "Angaben prüfen|", "E-Rechnung erstellen|Ctrl+E",
                           "Per E-Mail senden …|", "Beenden|Ctrl+Q"}));
}

TEST_F(Commands, EveryShortcutStartsItsCommand) {
    struct Case {
        const char *keys;
        // Queues the dialog answers for this command; it has to run before the keys are sent.
        std::function<void(testing::ScriptedDialogs &)> script;
        QString kind;   // the dialog that shows it started
        QString title;  // and its title
    };
    const Case cases[] = {
        {"Ctrl+N", [](auto &d) { d.answer_choice(1); }, "choice", "Ungespeicherte Änderungen"},
        {"Ctrl+O", [](auto &d) { d.answer_open_file(QString()); }, "openFileName",
         "Rechnung auswählen"},
        {"Ctrl+S", [](auto &d) { d.expect_information(); }, "information", "Rechnung gespeichert"},
        {"Ctrl+P", [](auto &d) { d.answer_exec([](QDialog &) { return QDialog::Rejected; }); },
         "exec", "Drucken"},
        {"Ctrl+Shift+P",
         [](auto &d) { d.answer_exec([](QDialog &) { return QDialog::Rejected; }); }, "exec",
         "PDF-Vorschau"},
        {"F1", [](auto &d) { d.expect_information(); }, "information", "Anleitung"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        // Typed again for each case, so that the form holds unsaved text; Ctrl+N shows its
        // question only because of it.
        window.buyer_name_edit->setPlainText(QStringLiteral("Kunde A"));
        c.script(*editor.dialogs);
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(QString::fromLatin1(c.keys)));
        // Stops the test when a shortcut opened nothing, since last() would then describe the
        // dialog of an earlier case.
        ASSERT_TRUE(editor.dialogs->all_answered());
        EXPECT_EQ(editor.dialogs->last().kind, c.kind);
        EXPECT_TRUE(editor.dialogs->last().title.startsWith(c.title))
            << editor.dialogs->last().title.toStdString();
    }

    // Ctrl+E before a passed check says why nothing happens.
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(QStringLiteral("Ctrl+E")));
    EXPECT_EQ(window.status->text(),
              QStringLiteral("E-Rechnung erstellen: Zuerst „Angaben prüfen“."));

    // Ctrl+Q has to close the window without a dialog, and none is queued for it, so the text
    // typed in the loop is discarded first.
    window.new_invoice();
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(Commands, CtrlEExportsOnceTheCheckHasPassed) {
    const testing::StoredCompany company;
    window.new_invoice();
    testing::fill_valid_invoice(editor);
    editor.dialogs->expect_information();
    window.check_btn->click();
    // An empty name is what a cancelled file dialog returns. Being asked for the file is proof
    // enough that the export started.
    editor.dialogs->answer_save_file(QString());
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(QStringLiteral("Ctrl+E")));
    EXPECT_EQ(editor.dialogs->last().kind, QStringLiteral("saveFileName"));
}

TEST_F(Commands, PrintingPaintsTheInvoiceOntoTheChosenPrinter) {
    const testing::StoredCompany company;
    window.new_invoice();
    testing::fill_valid_invoice(editor);
    const QString target = dir.filePath(QStringLiteral("gedruckt.pdf"));
    // Runs in place of the user while the print dialog is open. A file name ending in .pdf makes
    // QPrinter write a PDF there instead of printing on a device.
    editor.dialogs->answer_exec([&](QDialog &dialog) {
        auto *print = qobject_cast<QPrintDialog *>(&dialog);
        EXPECT_NE(print, nullptr);
        print->printer()->setOutputFileName(target);
        return int(QDialog::Accepted);
    });
    window.print_invoice();
    // The "-" makes pdftotext write to standard output, where run_tool() picks up the text.
    const QString text = QString::fromUtf8(
        testing::run_tool(QStringLiteral("pdftotext"), {target, QStringLiteral("-")}).output);
    EXPECT_TRUE(text.contains(QStringLiteral("Beratung"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("RE-1")));
    EXPECT_EQ(window.status->text(), QStringLiteral("Rechnung an den Drucker gesendet."));
}

TEST_F(Commands, MailHandsTheEInvoiceToTheMailProgramOrSaysWhyNot) {
    const testing::StoredCompany company;
    testing::store_xrechnung_seller();
    window.apply_company_profile();
    window.new_invoice();
    testing::fill_valid_invoice(editor);
    // Writes each argument on a line of its own into a file named after the script, so mail1
    // leaves mail1.txt. The quoted "$@" keeps "Rechnung RE-1" together as one argument.
    const QByteArray recording = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.txt\"\n";
    struct Case {
        const char *name;
        QByteArray script;  // empty: no such program
        QString endpoint;
        bool handed_over;
        QString recipient;  // the last argument when handed over
        bool town_hall;     // a public buyer, who gets the XRechnung
        QString attachment;
        QString status;
    };
    const QString zugferd = QStringLiteral("RE-1_ZUGFeRD.pdf");
    const QString zugferd_status =
        QStringLiteral("E-Mail mit der E-Rechnung „RE-1_ZUGFeRD.pdf“ vorbereitet.");
    const Case cases[] = {
        {"recipient", recording, "kunde@example.org", true, "kunde@example.org", false, zugferd,
         zugferd_status},
        {"no recipient for an option", recording, "--utf8@x.de", true, "", false, zugferd,
         zugferd_status},
        {"no mail program set up", "#!/bin/sh\nexit 3\n", "", false, "", false, zugferd, ""},
        {"no program at all", "", "", false, "", false, zugferd, ""},
        {"public buyer", recording, "rechnung@musterstadt.de", true, "rechnung@musterstadt.de",
         true, "RE-1_XRechnung.xml", "E-Mail mit der XRechnung „RE-1_XRechnung.xml“ vorbereitet."},
    };
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new name for each case keeps a recording from being taken for that of another case.
        // Without a script the path names a file that does not exist.
        const QString program = dir.filePath(QStringLiteral("mail%1").arg(++number));
        if (!c.script.isEmpty()) {
            write(QFileInfo(program).fileName(), c.script);
            // The script can only be started with the execute permission, which a newly written
            // file lacks.
            QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        window.mail_program = program;
        if (c.town_hall) {
            testing::address_to_town_hall(window);
        }
        // Set after address_to_town_hall(), so that the address of the case is the one in the
        // form.
        window.buyer_endpoint_edit->setText(c.endpoint);
        // The wait below ends on a status text, so a message left by the case before would end it
        // too early.
        window.status->clear();
        if (!c.handed_over) {
            editor.dialogs->expect_warning();
        }
        window.send_invoice_by_email();
        // The result may arrive only through the event loop, which qWaitFor() keeps running. A
        // hand-over is finished when the status has a text, a failure when the warning has been
        // answered.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return editor.dialogs->all_answered() &&
                   (!c.handed_over || !window.status->text().isEmpty());
        }));
        if (!c.handed_over) {
            EXPECT_EQ(editor.dialogs->last().title, QStringLiteral("Kein E-Mail-Programm"));
            EXPECT_TRUE(editor.dialogs->last().text.contains(
                QStringLiteral("hänge die E-Rechnung von Hand an eine E-Mail an")));
            continue;
        }
        const QStringList arguments =
            QString::fromUtf8(testing::read_file(program + QStringLiteral(".txt")))
                .split('\n', Qt::SkipEmptyParts);
        // Guards at(3) below: option, subject, option and file are the four arguments passed even
        // without a recipient.
        ASSERT_GE(arguments.size(), 4);
        EXPECT_EQ(arguments.mid(0, 3), (QStringList{"--subject", "Rechnung RE-1", "--attach"}));
        const QString attachment = arguments.at(3);
        EXPECT_EQ(QFileInfo(attachment).fileName(), c.attachment);
        const QByteArray written = testing::read_file(attachment);
        EXPECT_TRUE(written.startsWith(c.town_hall ? "<?xml" : "%PDF"));
        EXPECT_EQ(written.contains("urn:xeinkauf.de:kosit:xrechnung_3.0"), c.town_hall);
        // With four arguments there is no recipient, and the null string used instead compares
        // equal to the empty one of the case.
        EXPECT_EQ(arguments.size() > 4 ? arguments.at(4) : QString(), c.recipient);
        EXPECT_EQ(window.status->text(), c.status);
        // The attachment is still on disk after the hand-over, so its directory is removed here.
        QDir(QFileInfo(attachment).absolutePath()).removeRecursively();
    }
}

TEST_F(Commands, TabLeavesEveryMultiLineField) {
    // By default a QPlainTextEdit takes Tab as text, which would trap keyboard users in the field.
    for (const QPlainTextEdit *field : window.findChildren<QPlainTextEdit *>()) {
        EXPECT_TRUE(field->tabChangesFocus()) << field->accessibleName().toStdString();
    }
    window.buyer_name_edit->setFocus();
    QTest::keyClick(window.buyer_name_edit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window.buyer_address_edit);
    // Qt reports Shift+Tab as Key_Backtab, not as Key_Tab with a modifier.
    QTest::keyClick(window.buyer_address_edit, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), window.buyer_name_edit);
    // The field is still empty, so neither key left a tab character behind.
    EXPECT_EQ(window.buyer_name_edit->toPlainText(), QString());
}

}  // namespace
}  // namespace tarvello
