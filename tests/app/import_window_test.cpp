// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "import_window_fixture.h"
#include "painted_pdf.h"
#include "tarvello/app/app_main.h"
#include "tarvello/app/line_items.h"
#include "tarvello/parser/extraction.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace tarvello::testing {
namespace {

// Takes PDF invoices into the main window by drop, upload button and command line and checks the
// form, the table, the status line and the window's own state afterwards. The fixture writes a
// one-page PDF from the given lines, and the click or drop that starts a read returns only when
// the read has ended, so the checks can follow directly. Answers to dialogs have to be lined up
// before that step, since the dialogs open inside it. The last two tests leave importing aside and
// assign text selected in the preview to form fields. This constant is the first line of the
// message after a successful PDF import.
const QString kImported =
    QStringLiteral("PDF lokal eingelesen. Rechnungsdaten und Positionen können bearbeitet werden.");

TEST_F(ImportWindow, OffersADropOnlyForLocalInvoiceFiles) {
    MainWindow &window = editor.window;
    struct Drag {
        QWidget *target;
        QStringList urls;
        bool accepted;
    };
    // The test creates none of these files; the URL alone decides. It has to be local and end in a
    // known suffix, whatever its case, and one such file among several is enough. An empty list is
    // refused, and so is a web address, even one ending in .pdf.
    const Drag drags[] = {
        {&window, {QStringLiteral("/tmp/notiz.txt")}, false},
        {&window, {QStringLiteral("https://example.org/rechnung.pdf")}, false},
        {&window, {}, false},
        {&window, {QStringLiteral("/tmp/RECHNUNG.PDF")}, true},
        {&window, {QStringLiteral("/tmp/notiz.txt"), QStringLiteral("/tmp/angebot.Docx")}, true},
        {&window, {QStringLiteral("/tmp/liste.xlsx")}, true},
        {&window, {QStringLiteral("/tmp/xrechnung.XML")}, true},
        // Fields take dropped text themselves; an invoice file still goes to the window.
        {window.number_edit, {QStringLiteral("/tmp/rechnung.pdf")}, true},
        {window.text_preview->viewport(), {QStringLiteral("/tmp/rechnung.pdf")}, true},
    };
    for (const Drag &drag : drags) {
        // files() turns a text containing "://" into a URL as it stands and any other into a local
        // file, which is how the web address gets into the same table.
        EXPECT_EQ(drag_accepted(drag.target, files(drag.urls)), drag.accepted)
            << drag.urls.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(ImportWindow, ADropImportsTheFirstInvoiceFileEvenOverAField) {
    const QString first =
        pdf(QStringLiteral("erste.pdf"), {QStringLiteral("Rechnungsnummer: A-1")});
    const QString second =
        pdf(QStringLiteral("zweite.pdf"), {QStringLiteral("Rechnungsnummer: B-2")});
    // The text file is listed first but is passed over for its suffix, so it need not exist. The
    // second PDF is ignored because the window holds one invoice at a time.
    drop(editor.window.number_edit,
         files({dir.filePath(QStringLiteral("notiz.txt")), first, second}));
    EXPECT_EQ(field("invoice_number"), QStringLiteral("A-1"));
    EXPECT_EQ(editor.window.file_label->text(), QStringLiteral("erste.pdf"));
    EXPECT_EQ(editor.window.pdf_path, first);

    // The window refuses this drag, so no drop event follows and the earlier import has to stand.
    drop(&editor.window, files({QStringLiteral("/tmp/notiz.txt")}));
    EXPECT_EQ(editor.window.pdf_path, first);
}

TEST_F(ImportWindow, TheFileNamedOnTheCommandLineIsReadLikeAChosenOne) {
    const QString path =
        pdf(QStringLiteral("Rechnung 7.pdf"), {QStringLiteral("Rechnungsnummer: C-7")});
    // A start without arguments must leave the new invoice alone and open no dialog.
    import_file_argument(editor.window, {});
    EXPECT_FALSE(editor.window.pdf_path.has_value());

    const QString started_in = QDir::currentPath();
    // The argument is a bare file name, which is looked up in the current folder, so the test has
    // to move there first.
    QDir::setCurrent(dir.path());
    import_file_argument(editor.window,
                         {QStringLiteral("Rechnung 7.pdf"), QStringLiteral("zweite.pdf")});
    // The current folder belongs to the whole process, so it is put back at once, before later
    // steps or tests depend on it.
    QDir::setCurrent(started_in);
    EXPECT_EQ(field("invoice_number"), QStringLiteral("C-7"));
    // The window has to keep the full path, because the relative name stops working as soon as the
    // current folder changes.
    EXPECT_EQ(editor.window.pdf_path, path);
    EXPECT_EQ(editor.window.file_label->text(), QStringLiteral("Rechnung 7.pdf"));
    EXPECT_TRUE(editor.window.status->text().startsWith(kImported));

    // A missing file is reported like one that was chosen and could not be read, and the text
    // names the file without its folder.
    editor.dialogs->expect_critical();
    import_file_argument(editor.window, {dir.filePath(QStringLiteral("fehlt.pdf"))});
    EXPECT_EQ(editor.dialogs->last().title, QStringLiteral("Rechnung konnte nicht gelesen werden"));
    EXPECT_EQ(editor.dialogs->last().text,
              QStringLiteral("Die Datei konnte nicht eingelesen werden.\n\nDetails: Die Datei "
                             "„fehlt.pdf“ konnte nicht geöffnet werden."));
}

TEST_F(ImportWindow, TheFileDialogAsksForAnInvoiceAndCancellingChangesNothing) {
    // Qt's file dialog returns an empty path when the user cancels, and that is what this answer
    // imitates.
    choose(QString());
    const ScriptedDialogs::Call &call = editor.dialogs->last();
    EXPECT_EQ(call.title, QStringLiteral("Rechnung auswählen"));
    EXPECT_EQ(call.text, QDir::homePath());  // no folder used before
    // Filters are separated by two semicolons and the first is the one preselected, so all four
    // kinds of file are visible without switching.
    EXPECT_EQ(call.filter,
              QStringLiteral("Rechnungen (*.pdf *.docx *.xlsx *.xml);;PDF-Dateien (*.pdf);;"
                             "Word-Dateien (*.docx);;Excel-Dateien (*.xlsx);;"
                             "E-Rechnungen (XRechnung, ZUGFeRD) (*.xml)"));
    EXPECT_FALSE(editor.window.pdf_path.has_value());
    EXPECT_TRUE(editor.window.is_new_invoice);
    EXPECT_EQ(editor.window.file_label->text(), QStringLiteral("Neue Rechnung – keine Quelldatei"));
}

// One document and what the window makes of it. The last two members default to empty, so a case
// names them only if the amounts raise a warning or the positions disagree with the stated net.
struct ImportCase {
    const char *name;
    QStringList lines;
    std::vector<std::pair<const char *, QString>> fields;  // key, text the form shows
    QStringList rows;                                      // cells joined by "|"
    QString warning = {};  // the calculation warning shown instead of the import message
    QString kept = {};     // the window's note that the document's amounts stay
};

TEST_F(ImportWindow, WritesTheReadInvoiceIntoTheForm) {
    const QString placeholder = NO_ITEMS_PLACEHOLDER + QStringLiteral("||||||");
    // Totals are recalculated where a row can be calculated: 2 × 80,00 gives 160,00 instead of the
    // printed 150,00, and with 50,00 the net is 210,00, the tax 39,90 and the gross 249,90. The
    // small prices show why decimals count: 2000 × 0,034 = 68,00, but 2000 × 0,03 would be 60,00.
    // A deduction enters the sum with its sign, 1.000,00 − 500,00 = 500,00. In the last case
    // 100,00 + 19,00 is 119,00, not the stated 150,00.
    const ImportCase cases[] = {
        {"no items: the document's amounts in money form",
         {QStringLiteral("Rechnungsnummer: RE-100"), QStringLiteral("Rechnungsdatum: 05.03.2016"),
          QStringLiteral("Leistungsdatum: 01.03.2016"), QStringLiteral("Nettobetrag: 1000,00"),
          QStringLiteral("zzgl. 19 % USt 190,00"), QStringLiteral("Gesamtbetrag: 1190,00")},
         {{"invoice_number", QStringLiteral("RE-100")},
          {"invoice_date", QStringLiteral("05.03.2016")},
          {"service_date", QStringLiteral("2016-03-01")},
          {"net", QStringLiteral("1.000,00")},
          {"vat_rate", QStringLiteral("19%")},
          {"vat", QStringLiteral("190,00")},
          {"gross", QStringLiteral("1.190,00")}},
         {placeholder}},
        {"readable items: line totals and net computed from them",
         {QStringLiteral("Pos. Menge Beschreibung Einzelpreis Gesamtpreis"),
          QStringLiteral("1 2 Std. Beratung 80,00 € 150,00 €"),
          QStringLiteral("2 1 Pauschal Einrichtung 50,00 € 50,00 €"),
          QStringLiteral("zzgl. 19 % USt 39,90 €")},
         {{"net", QStringLiteral("210,00")},
          {"vat", QStringLiteral("39,90")},
          {"gross", QStringLiteral("249,90")}},
         {QStringLiteral("1|2|Std.|Beratung|80,00||160,00"),
          QStringLiteral("2|1|Pauschale|Einrichtung|50,00||50,00")}},
        // Positions that do not add up to the net the document states never
        // replace its amounts: they stay, and the status line says so.
        {"positions off the document's net keep the document's amounts",
         {QStringLiteral("Pos. Menge Beschreibung Einzelpreis Gesamtpreis"),
          QStringLiteral("1 2 Std. Beratung 80,00 € 150,00 €"),
          QStringLiteral("2 1 Pauschal Einrichtung 50,00 € 50,00 €"),
          QStringLiteral("Gesamt Netto 200,00 €"), QStringLiteral("zzgl. 19 % USt 38,00 €"),
          QStringLiteral("Gesamtbetrag 238,00 €")},
         {{"net", QStringLiteral("200,00")},
          {"vat", QStringLiteral("38,00")},
          {"gross", QStringLiteral("238,00")}},
         {QStringLiteral("1|2|Std.|Beratung|80,00||160,00"),
          QStringLiteral("2|1|Pauschale|Einrichtung|50,00||50,00")},
         QStringLiteral("Prüfhinweis: Positionssumme 210,00 € weicht vom Nettobetrag 200,00 € ab. "
                        "Bitte Angaben prüfen."),
         QStringLiteral("Die Positionen ergeben zusammen 210,00 €, das Dokument nennt als "
                        "Nettobetrag 200,00 €. Netto, Umsatzsteuer und Gesamtbetrag sind die des "
                        "Dokuments; bitte die Positionen mit dem Original vergleichen.")},
        {"three-decimal prices keep their decimals",
         {QStringLiteral("Pos. Artikel Menge Preis Gesamt"),
          QStringLiteral("1 Schrauben 2000 Stk 0,034 € 68,00 €"),
          QStringLiteral("2 Muttern 150 Stk 0,845 € 126,75 €")},
         {{"net", QStringLiteral("194,75")}},
         {QStringLiteral("1|2000|Stk|Schrauben|0,034||68,00"),
          QStringLiteral("2|150|Stk|Muttern|0,845||126,75")}},
        {"an adjustment item is marked",
         {QStringLiteral("Pos."), QStringLiteral("1. Umsetzung 1.000,00 € 1.000,00 €"),
          QStringLiteral("2. Anzahlung vom 01.02.2016 -500,00 € -500,00 €")},
         {{"net", QStringLiteral("500,00")}},
         {QStringLiteral("1||Stück|Umsetzung|1.000,00||1.000,00"),
          QStringLiteral("2||Stück|[Abzug] Anzahlung vom 01.02.2016|-500,00||-500,00")}},
        {"read prices and totals in money form, the net their sum",
         {QStringLiteral("Pos."), QStringLiteral("1. Umsetzung 1500,00 € 1500,00 €"),
          QStringLiteral("2. Wartung 20,00 € 20,00 €")},
         {{"net", QStringLiteral("1.520,00")}},
         {QStringLiteral("1||Stück|Umsetzung|1.500,00||1.500,00"),
          QStringLiteral("2||Stück|Wartung|20,00||20,00")}},
        {"labelled fallbacks and the seller's numbers",
         {QStringLiteral("Rechnungsnummer: RE-7"), QStringLiteral("fällig am: 15.04.2016"),
          QStringLiteral("Zahlbar: per Lastschrift"), QStringLiteral("Steuernummer: 12/345/67890"),
          QStringLiteral("USt-IdNr.: DE123456789")},
         {{"due_date", QStringLiteral("15.04.2016")},
          {"payment_terms", QStringLiteral("per Lastschrift")},
          {"seller_tax", QStringLiteral("12/345/67890")},
          {"seller_vat_id", QStringLiteral("DE123456789")}},
         {placeholder}},
        {"both of the seller's numbers on one footer line; the first of each counts",
         {QStringLiteral("Steuernummer: 43/123/45678   USt-IdNr.: DE298765432"),
          QStringLiteral("Umsatzsteuer-ID DE111 Steuernummer 11/222")},
         {{"seller_tax", QStringLiteral("43/123/45678")},
          {"seller_vat_id", QStringLiteral("DE298765432")}},
         {placeholder}},
        {"a due date the import reads comes in ISO form",
         {QStringLiteral("fällig am 15.04.2016")},
         {{"due_date", QStringLiteral("2016-04-15")}, {"invoice_number", QString()}},
         {placeholder}},
        {"amounts that do not add up give the warning instead of the import message",
         {QStringLiteral("Nettobetrag: 100,00"), QStringLiteral("zzgl. 19 % USt 19,00"),
          QStringLiteral("Gesamtbetrag: 150,00")},
         {{"net", QStringLiteral("100,00")}, {"gross", QStringLiteral("150,00")}},
         {placeholder},
         QStringLiteral("Prüfhinweis: Netto + Umsatzsteuer stimmt nicht mit dem Gesamtbetrag "
                        "überein. Bitte Angaben prüfen.")},
    };
    for (const ImportCase &c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow &window = editor.window;
        // Every case runs in the same window, so the state an import has to reset is set again
        // each time: a link to an archived invoice, an enabled export and the second tab. Without
        // this only the first pass would test the reset.
        window.current_archive_id = QStringLiteral("archiv-1");
        window.export_zugferd_btn->setEnabled(true);
        window.main_tabs->setCurrentIndex(1);
        const QString path = pdf(QStringLiteral("rechnung.pdf"), c.lines);
        choose(path);
        // Stops if a lined-up answer was not used, since the checks below would then look at a
        // form that this case did not fill.
        ASSERT_TRUE(editor.dialogs->all_answered());
        for (const auto &[key, text] : c.fields) {
            EXPECT_EQ(field(key), text) << key;
        }
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(window.pdf_path, path);
        EXPECT_FALSE(window.is_new_invoice);
        // The imported file is not the archived invoice that was open, so keeping the id would tie
        // the new data to the old entry.
        EXPECT_FALSE(window.current_archive_id.has_value());
        EXPECT_FALSE(window.export_zugferd_btn->isEnabled());
        EXPECT_EQ(window.main_tabs->currentIndex(), 0);
        EXPECT_EQ(window.file_label->text(), QStringLiteral("rechnung.pdf"));
        // The same file is read once more without the window, so the expected preview text and
        // notes come from the parser and need not be repeated in each case.
        const parser::Extraction read = parser::extract_invoice(path);
        EXPECT_EQ(window.text_preview->toPlainText(), read.text);
        // The order is fixed: the import message, the reader's notes, then the window's note on
        // the amounts it kept, each on its own line.
        QStringList notes = QStringList{kImported} + read.notes;
        if (!c.kept.isEmpty()) {
            notes << c.kept;
        }
        const QString message = notes.join(QLatin1Char('\n'));
        EXPECT_EQ(window._base_status_message, message);
        // A calculation warning takes the place of the message in the label, while the base
        // message checked above still holds the full text underneath.
        EXPECT_EQ(window.status->text(), c.warning.isEmpty() ? message : c.warning);
    }
}

TEST_F(ImportWindow, NoItemsLeaveOnePlaceholderAcrossTheTableThatANewPositionReplaces) {
    choose(pdf(QStringLiteral("leer.pdf"), {QStringLiteral("Gesamtbetrag: 119,00")}));
    QTableWidget *table = editor.window.items_table;
    ASSERT_EQ(table->rowCount(), 1);
    // The placeholder is one cell stretched over the whole row, which is why the unit and tax
    // columns below hold no item at all.
    EXPECT_EQ(table->columnSpan(0, 0), ITEM_TABLE_COLUMN_COUNT);
    EXPECT_EQ(table->item(0, COL_UNIT), nullptr);
    EXPECT_EQ(table->item(0, COL_TAX_MODE), nullptr);
    editor.window.add_item_row();
    // The new position takes the place of the placeholder, so the count stays at one and the
    // numbering starts at 1.
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(editor.cell(0, COL_POSITION), QStringLiteral("1"));
    // The span has to be undone as well, or the first cell would go on covering the other columns
    // of the new position.
    EXPECT_EQ(table->columnSpan(0, 0), 1);
}

TEST_F(ImportWindow, ARateWithoutItsOwnModeShowsTaxExemptionButCalculatesWithTheRate) {
    choose(pdf(QStringLiteral("sechzehn.pdf"),
               {QStringLiteral("Nettobetrag: 100,00"), QStringLiteral("zzgl. 16 % USt 16,00"),
                QStringLiteral("Gesamtbetrag: 116,00")}));
    // No entry in the list stands for 16 %, so the combo shows the exemption although tax is due.
    // The checks on the totals make sure that the shown entry does not set the rate to zero.
    EXPECT_EQ(editor.window.tax_mode_combo->currentText(),
              QStringLiteral("Steuerfreie Leistung nach § 4 UStG"));
    EXPECT_EQ(editor.totals(), (QStringList{QStringLiteral("100,00"), QStringLiteral("16,00"),
                                            QStringLiteral("116,00")}));
    // Changing the net forces a new calculation, which has to use the rate that was read: 16 % of
    // 200,00 is 32,00, together 232,00. Without this step the totals could simply be the
    // document's own amounts.
    EditorWindow::type_into(editor.window.net_edit, QStringLiteral("200"));
    EXPECT_EQ(editor.totals(), (QStringList{QStringLiteral("200,00"), QStringLiteral("32,00"),
                                            QStringLiteral("232,00")}));
}

TEST_F(ImportWindow, ASecondImportKeepsNothingOfTheFirst) {
    choose(
        pdf(QStringLiteral("erste.pdf"),
            {QStringLiteral("Korvex Service GbR · Hafenstraße 1 · 12345 Aurenstadt"), QString(),
             QStringLiteral("Bau AG"), QStringLiteral("Lagerweg 3"),
             QStringLiteral("54321 Ostrelin"), QString(), QStringLiteral("Rechnungsnummer: RE-1"),
             QStringLiteral("Leistungsdatum: 01.03.2016"),
             QStringLiteral("Zahlbar innerhalb von 14 Tagen ohne Abzug."),
             QStringLiteral("fällig am 15.04.2016")}));
    // These two stop the test if the first invoice did not fill the form, because empty fields
    // after the second import would then say nothing.
    ASSERT_EQ(field("buyer_name"), QStringLiteral("Bau AG"));
    ASSERT_EQ(field("payment_terms"), QStringLiteral("Zahlbar innerhalb von 14 Tagen ohne Abzug."));
    // The second invoice states only its number, so whatever else stands in the fields checked
    // below could only come from the first.
    choose(pdf(QStringLiteral("zweite.pdf"), {QStringLiteral("Rechnungsnummer: RE-2")}));
    // Another invoice's recipient must not go out with this one.
    for (const char *key :
         {"buyer_name", "buyer_address", "service_date", "payment_terms", "due_date"}) {
        EXPECT_EQ(field(key), QString()) << key;
    }
    EXPECT_EQ(field("invoice_number"), QStringLiteral("RE-2"));
}

TEST_F(ImportWindow, AFileThatCannotBeReadShowsTheFailureBoxAndLeavesTheForm) {
    struct Unreadable {
        const char *name;
        QByteArray data;
        const char *details;
    };
    // The first file has the right suffix but broken content, the second holds a readable invoice
    // line under a suffix that is not supported. Each has its own explanation in the box.
    const Unreadable files[] = {
        {"kaputt.pdf", QByteArray("%PDF-1.4 kaputt"),
         "Die Datei „kaputt.pdf“ ist keine lesbare PDF-Datei oder ist beschädigt."},
        {"notiz.txt", QByteArray("Rechnungsnummer: X-1"),
         "Unterstützt werden PDF-, DOCX-, XLSX- und XML-Dateien."},
    };
    for (const Unreadable &file : files) {
        SCOPED_TRACE(file.name);
        MainWindow &window = editor.window;
        window.number_edit->setText(QStringLiteral("ALT-1"));
        window.current_archive_id = QStringLiteral("archiv-1");
        window.export_zugferd_btn->setEnabled(true);
        // The pass before left this false, so it is set again to show that a failed read clears it
        // too.
        window.is_new_invoice = true;
        // Taken after the number has been changed and before the read, so it is the state the
        // failure has to leave in place.
        const QStringList before = rows();
        const QString path = write(QString::fromUtf8(file.name), file.data);
        // The changed number is given up; the failed read still leaves it.
        editor.dialogs->answer_open_file(path).answer_choice(1).expect_critical();
        window.upload_invoice_btn->click();
        EXPECT_EQ(editor.dialogs->last().title,
                  QStringLiteral("Rechnung konnte nicht gelesen werden"));
        EXPECT_EQ(editor.dialogs->last().text,
                  QStringLiteral("Die Datei konnte nicht eingelesen werden.\n\nDetails: ") +
                      QString::fromUtf8(file.details));
        EXPECT_EQ(field("invoice_number"), QStringLiteral("ALT-1"));
        EXPECT_EQ(rows(), before);
        // A failed read leaves the window half changed: the number and the rows stay, but the
        // path, the label, the archive link and the export already belong to the new file.
        // Cancelling a read, tested next, leaves all of these as they were.
        EXPECT_EQ(window.pdf_path, path);
        EXPECT_EQ(window.file_label->text(), QString::fromUtf8(file.name));
        EXPECT_FALSE(window.current_archive_id.has_value());
        EXPECT_FALSE(window.export_zugferd_btn->isEnabled());
        EXPECT_FALSE(window.is_new_invoice);
    }
}

TEST_F(ImportWindow, AbbrechenEndsTheReadAndLeavesTheWindowAsItWas) {
    MainWindow &window = editor.window;
    window.number_edit->setText(QStringLiteral("ALT-1"));
    window.current_archive_id = QStringLiteral("archiv-1");
    window.export_zugferd_btn->setEnabled(true);
    // A copy of the form, taken before the click, to compare with the state after cancelling.
    const InvoiceFields before = window._read_form();
    const QStringList rows_before = rows();
    const QString label = window.file_label->text();
    const QString path = pdf(QStringLiteral("neu.pdf"), {QStringLiteral("Rechnungsnummer: NEU-1")});
    const QString other = pdf(QStringLiteral("andere.pdf"), {QStringLiteral("Rechnungsnummer: X")});
    // A failed assertion in the timer's function only leaves that function, and a timer that never
    // fired would go unnoticed. The flag tells the test body that the function found a read in
    // progress.
    bool read_was_running = false;
    // Runs inside the read: the window keeps handling its events meanwhile.
    QTimer::singleShot(0, &window, [&] {
        // The timer was started before the click, so it fires as soon as events are handled, and
        // this pointer is set only while a read is under way.
        QProgressDialog *progress = window.import_progress;
        ASSERT_NE(progress, nullptr);
        read_was_running = true;
        // Window modality keeps the user from editing the form while the read may still replace
        // its content.
        EXPECT_EQ(progress->windowModality(), Qt::WindowModal);
        // Qt shows the dialog only if the work is expected to take longer than this, so a read
        // done within half a second does not make it flash up.
        EXPECT_EQ(progress->minimumDuration(), 500);
        // A second file must not start another read inside the one that is running.
        EXPECT_FALSE(drag_accepted(&window, files({other})));
        QPushButton *cancel = progress->findChild<QPushButton *>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QStringLiteral("Abbrechen"));
        // Ends the read from inside it; the click on the upload button in the test body returns
        // only afterwards.
        cancel->click();
    });
    editor.dialogs->answer_open_file(path).answer_choice(1);  // "Verwerfen", then the read
    window.upload_invoice_btn->click();
    EXPECT_TRUE(read_was_running);
    // The dialog belongs to a single read. A pointer left behind would make the window look busy.
    EXPECT_EQ(window.import_progress, nullptr);
    EXPECT_EQ(window._read_form().fields, before.fields);
    EXPECT_EQ(rows(), rows_before);
    // Unlike a failed read, a cancelled one does not take over the path of the chosen file, and
    // the invoice still counts as new and keeps its archive link.
    EXPECT_EQ(window.pdf_path, std::nullopt);
    EXPECT_TRUE(window.is_new_invoice);
    EXPECT_EQ(window.current_archive_id, QStringLiteral("archiv-1"));
    EXPECT_TRUE(window.export_zugferd_btn->isEnabled());
    EXPECT_EQ(window.file_label->text(), label);
    EXPECT_EQ(window.status->text(),
              QStringLiteral("Einlesen abgebrochen. Die Rechnung im Formular ist unverändert."));
}

TEST_F(ImportWindow, AssignsTheSelectedTextToTheChosenField) {
    MainWindow &window = editor.window;
    window.text_preview->setPlainText(QStringLiteral(
        "Bau AG\nLagerweg 3\n  RE-77  \nDatum 15.04.2016\nkurz 15.04.16\n54321 Ostrelin"));
    struct Assignment {
        const char *selection;
        const char *target;
        const char *key;
        const char *expected;
    };
    // Line breaks in a selection become spaces and the ends are trimmed, but spaces inside stay:
    // the break plus the two spaces before RE-77 give three. Only the invoice date has to be a
    // date the window can read; 15.04.16 with its short year is not, so the field keeps its old
    // value. The service and due date take any text.
    const Assignment assignments[] = {
        {"15.04.2016", "Rechnungsdatum", "invoice_date", "15.04.2016"},
        {"15.04.16", "Rechnungsdatum", "invoice_date", "01.01.2020"},
        {"Bau AG\nLagerweg 3", "Anschrift Empfänger", "buyer_address", "Bau AG Lagerweg 3"},
        {"Bau AG\nLagerweg 3", "Rechnungsempfänger", "buyer_name", "Bau AG Lagerweg 3"},
        {"Lagerweg 3\n  RE-77  ", "Rechnungsnummer", "invoice_number", "Lagerweg 3   RE-77"},
        {"  RE-77  ", "Zahlungsbedingungen", "payment_terms", "RE-77"},
        {"54321 Ostrelin", "Leistungsdatum / Zeitraum", "service_date", "54321 Ostrelin"},
        {"Ostrelin", "Fälligkeitsdatum", "due_date", "Ostrelin"},
    };
    for (const Assignment &a : assignments) {
        SCOPED_TRACE(a.selection);
        // A known starting date makes an assignment that was not taken up visible as 01.01.2020,
        // whatever the pass before left in the field.
        window.date_edit->setDate(QDate(2020, 1, 1));
        const QString text = window.text_preview->toPlainText();
        const QString selection = QString::fromUtf8(a.selection);
        QTextCursor cursor(window.text_preview->document());
        // Moving the cursor without KeepAnchor sets both ends of the selection; the second move
        // leaves the anchor behind and so marks the text. A line break counts as one character in
        // the plain text and in the document, so the index can serve as a position.
        cursor.setPosition(int(text.indexOf(selection)));
        cursor.setPosition(int(text.indexOf(selection) + selection.size()),
                           QTextCursor::KeepAnchor);
        window.text_preview->setTextCursor(cursor);
        window.mapping_target->setCurrentText(QString::fromUtf8(a.target));
        const std::optional<QString> base = window._base_status_message;
        window.assign_line_btn->click();
        EXPECT_EQ(field(a.key), QString::fromUtf8(a.expected));
        // The message appears even where the date was not taken over, hence its request to check
        // the content.
        EXPECT_EQ(window.status->text(),
                  QStringLiteral("Textzeile manuell dem Feld ‚%1‘ zugeordnet. Bitte Inhalt prüfen.")
                      .arg(QString::fromUtf8(a.target)));
        // The assignment is announced in the label only. The stored message still describes the
        // import, so the window does not lose it.
        EXPECT_EQ(window._base_status_message, base);
    }
}

TEST_F(ImportWindow, AssigningWithNothingSelectedOnlyShowsTheInformationBox) {
    MainWindow &window = editor.window;
    window.text_preview->setPlainText(QStringLiteral("Bau AG\n   \nLagerweg 3"));
    QTextCursor blank(window.text_preview->document());
    // "Bau AG" and its line break take up positions 0 to 6, so 7 to 10 marks exactly the three
    // spaces of the second line.
    blank.setPosition(7);
    blank.setPosition(10, QTextCursor::KeepAnchor);
    // A bare cursor without a selection and a selection of nothing but spaces must end alike,
    // since trimming leaves no text to assign in either case.
    for (const QTextCursor &cursor : {QTextCursor(window.text_preview->document()), blank}) {
        window.text_preview->setTextCursor(cursor);
        const InvoiceFields before = window._read_form();
        const QString status = window.status->text();
        editor.dialogs->expect_information();
        window.assign_line_btn->click();
        EXPECT_EQ(editor.dialogs->last().title, QStringLiteral("Keine Textzeile markiert"));
        EXPECT_EQ(editor.dialogs->last().text,
                  QStringLiteral("Bitte markiere zuerst eine Zeile im ausgelesenen Inhalt."));
        // Neither the form nor the status line may change, as the box has already told the user
        // what is missing.
        EXPECT_EQ(window._read_form().fields, before.fields);
        EXPECT_EQ(window.status->text(), status);
    }
}

}  // namespace
}  // namespace tarvello::testing
