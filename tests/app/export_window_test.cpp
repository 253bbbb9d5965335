// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ci_skip.h"
#include "editor_window.h"
#include "invoice_maps.h"
#include "outside_tools.h"
#include "pdfa_check.h"
#include "raw_pdf.h"
#include "valid_invoice.h"
#include "xml_query.h"

#include "tarvello/app/line_items.h"
#include "tarvello/store/settings_store.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <qpdf/QPDF.hh>

#include <gtest/gtest.h>

#include <functional>

namespace tarvello {
namespace {

using testing::attachment_names;
using testing::detached_file;
using testing::EditorWindow;
using testing::run_tool;

// Compared in full after a ZUGFeRD export; the XRechnung test looks at the title and the status
// line instead.
const QString SUCCESS_TEXT = QStringLiteral(
    "Die ZUGFeRD-Datei wurde erstellt. Bitte prüfen Sie sie vor dem Versand mit einem geeigneten "
    "Validator und gleichen Sie PDF und XML inhaltlich ab.");

// Each test has its own temporary location, so that the export's working
// folders can be counted, and its own folder for the files it writes.
class ExportWindow : public ::testing::Test {
protected:
    // Both temporary folders are members and exist before this runs, so they lie in the ordinary
    // temporary location. `files_` is therefore not inside `temp_`, and what a test writes there
    // is not mistaken for a working folder.
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid() && files_.isValid());
        saved_tmpdir_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temp_.path()));
    }
    void TearDown() override { qputenv("TMPDIR", saved_tmpdir_); }

    // An empty list after an export means its working folder was removed. Because `temp_` belongs
    // to this test alone, folders of other running programs do not appear here.
    QStringList working_folders() const {
        return QDir(temp_.path()).entryList({QStringLiteral("erechnung_*")}, QDir::Dirs);
    }
    QString file(const QString &name) const { return files_.filePath(name); }

    // Runs the check that unlocks the export button. The ASSERT leaves this helper only: the
    // calling test records the failure but goes on with its next line.
    static void pass_check(EditorWindow &editor) {
        editor.dialogs->expect_information();
        editor.window.check_btn->click();
        ASSERT_TRUE(editor.window.export_zugferd_btn->isEnabled());
    }
    // Presses "E-Rechnung erstellen", answering the save dialog with `target`.
    static void export_to(EditorWindow &editor, const QString &target, bool succeeds = true) {
        // The file name is queued before the message box because the export asks in that order.
        // `succeeds` selects which box the script expects, information or critical.
        editor.dialogs->answer_save_file(target);
        if (succeeds) {
            editor.dialogs->expect_information();
        } else {
            editor.dialogs->expect_critical();
        }
        editor.window.export_zugferd_btn->click();
    }

    QTemporaryDir temp_;
    QTemporaryDir files_;
    QByteArray saved_tmpdir_;
};

// An imported invoice whose one font, Helvetica, is not embedded.
void write_type1_pdf(const QString &path) {
    // Kept in a variable because the stream's /Length below must be exactly the number of its
    // bytes.
    const QByteArray content = "BT /F1 14 Tf 72 760 Td (Rechnung 17 - Beratung) Tj ET";
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The references follow the order of this list: 1 catalog, 2 page tree, 3 page, 4 content, 5
    // font. A new object belongs at the end, or the numbers in "2 0 R" to "5 0 R" must be changed
    // with it.
    out.write(testing::raw_pdf(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R "
         ">> >> /Contents 4 0 R >>",
         "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
             "\nendstream",
         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}));
}

// The call of the save dialog among the recorded calls.
testing::ScriptedDialogs::Call save_call(const EditorWindow &editor) {
    // Returns the first save dialog, so after a second export in the same window it still
    // describes the first one. Without any such call the result is an empty Call, and the
    // comparisons in the tests fail on it.
    for (const auto &call : editor.dialogs->calls()) {
        if (call.kind == QStringLiteral("saveFileName")) {
            return call;
        }
    }
    return {};
}

// The same form is checked twice. Only the buyer reference changes in between, so the different
// result comes from the format that the reference selects.
TEST_F(ExportWindow, ALeitwegIdMakesCheckAndProposalThoseOfTheXRechnung) {
    // Declared before the editor, so it exists when the window is built and is destroyed after it.
    const testing::StoredCompany company;
    EditorWindow editor;
    fill_valid_invoice(editor);
    MainWindow &window = editor.window;
    pass_check(editor);
    window.buyer_reference_edit->setText(QStringLiteral("04011000-1234512345-06"));
    // The stored company has no contact: the German rules would reject the file, so the
    // check that passed a moment ago for the ZUGFeRD fails for the XRechnung.
    editor.dialogs->expect_warning();
    window.check_btn->click();
    EXPECT_EQ(editor.dialogs->last().title, QStringLiteral("Angaben prüfen"));
    EXPECT_TRUE(editor.dialogs->last().text.startsWith(
        QStringLiteral("Die XRechnung wurde noch nicht erstellt:")));
    EXPECT_TRUE(editor.dialogs->last().text.contains(
        QStringLiteral("Ansprechpartner des Rechnungsstellers fehlt.")));
    EXPECT_FALSE(window.export_zugferd_btn->isEnabled());

    // The export checks the rules of the chosen format again before writing.
    const QString target = file(QStringLiteral("RE-1_XRechnung.xml"));
    // This failure shows after the file name was chosen, so both dialogs are scripted. A missing
    // invoice number, in a later test, is reported before any save dialog.
    editor.dialogs->answer_save_file(target);
    editor.dialogs->expect_warning();
    // Called directly because the failed check has disabled the button, and click() does nothing
    // on a disabled button.
    window.export_zugferd();
    EXPECT_EQ(save_call(editor).filter,
              QStringLiteral("ZUGFeRD (PDF mit XML) (*.pdf);;XRechnung (XML) (*.xml)"));
    // The proposal joins the invoice number, the suffix of the format and its extension: RE-1,
    // _XRechnung, .xml.
    EXPECT_EQ(save_call(editor).text, QDir::home().filePath(QStringLiteral("RE-1_XRechnung.xml")));
    EXPECT_EQ(editor.dialogs->last().title, QStringLiteral("Angaben fehlen oder sind unklar"));
    EXPECT_TRUE(editor.dialogs->last().text.contains(
        QStringLiteral("Ansprechpartner des Rechnungsstellers fehlt.")));
    // The name was chosen, yet the rules are applied before anything is written under it.
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(ExportWindow, WritesTheXRechnungOfATownHallAsAnXmlFile) {
    const testing::StoredCompany company;
    // Comes before the window is built, so that the window starts with these seller details
    // already stored.
    testing::store_xrechnung_seller();
    EditorWindow editor;
    fill_valid_invoice(editor);
    MainWindow &window = editor.window;
    testing::address_to_town_hall(window);
    pass_check(editor);
    EXPECT_EQ(
        window.status->text(),
        QStringLiteral("XRechnung-Vorprüfung erfolgreich. E-Rechnungsexport freigeschaltet."));
    const QString target = file(QStringLiteral("RE-1_XRechnung.xml"));
    export_to(editor, target);

    EXPECT_EQ(editor.dialogs->last().title, QStringLiteral("XRechnung erstellt"));
    EXPECT_EQ(window.status->text(), QStringLiteral("XRechnung erstellt: ") + target);
    EXPECT_EQ(working_folders(), QStringList());
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray xml = written.readAll();
    EXPECT_EQ(testing::xpath_values(xml, QStringLiteral("//ram:BuyerReference")),
              QStringList{QStringLiteral("991-33333TEST-33")});
    // The path asks for the scheme as well as the value: the right address under another schemeID
    // would give an empty list and fail.
    EXPECT_EQ(testing::xpath_values(
                  xml, QStringLiteral("//ram:SellerTradeParty/ram:URIUniversalCommunication/"
                                      "ram:URIID[@schemeID='EM']")),
              QStringList{QStringLiteral("buero@muster-gmbh.de")});
    EXPECT_EQ(
        testing::xpath_values(xml, QStringLiteral("//ram:DefinedTradeContact/ram:PersonName")),
        QStringList{QStringLiteral("Erika Muster")});
    // Removing a group in QSettings removes the keys below it too, so no company detail stays
    // behind for the tests that follow.
    open_settings_store().remove(QStringLiteral("company"));
}

// Follows a form without a source file from the save dialog to the written PDF, then reads back
// both of its halves: the attached XML and the visible page.
TEST_F(ExportWindow, PaintsANewInvoiceIntoAnEInvoiceAndRemovesItsWorkingFolder) {
    const testing::StoredCompany company;
    EditorWindow editor;
    fill_valid_invoice(editor);
    pass_check(editor);
    const QString target = file(QStringLiteral("RE-1"));  // typed without extension
    export_to(editor, target);

    EXPECT_EQ(save_call(editor).title, QStringLiteral("E-Rechnung erstellen"));
    EXPECT_EQ(save_call(editor).text, QDir::home().filePath(QStringLiteral("RE-1_ZUGFeRD.pdf")));
    EXPECT_EQ(editor.dialogs->last().title, QStringLiteral("ZUGFeRD-Datei erstellt"));
    EXPECT_EQ(editor.dialogs->last().text, SUCCESS_TEXT);
    // The typed name has no extension, so ".pdf" is appended, and the status line names the file
    // that was really written.
    EXPECT_EQ(editor.window.status->text(),
              QStringLiteral("ZUGFeRD-Datei erstellt: ") + target + QStringLiteral(".pdf"));
    EXPECT_TRUE(editor.window.export_zugferd_btn->isEnabled());
    // The export does not adopt its own result as the source: the form stays a new invoice with no
    // PDF path, and a later export paints the pages again.
    EXPECT_TRUE(editor.window.is_new_invoice);
    EXPECT_FALSE(editor.window.pdf_path.has_value());
    EXPECT_EQ(working_folders(), QStringList());
    // Nothing may be left under the name as typed; the file is at RE-1.pdf.
    EXPECT_FALSE(QFile::exists(target));

    const QString written = target + QStringLiteral(".pdf");
    const QByteArray xml = detached_file(written, QStringLiteral("factur-x.xml"));
    EXPECT_EQ(testing::xpath_values(xml, QStringLiteral("//rsm:ExchangedDocument/ram:ID")),
              QStringList{QStringLiteral("RE-1")});
    // The buyer's name has two lines in the form, and the line break has to survive inside the one
    // XML element.
    EXPECT_EQ(testing::xpath_values(xml, QStringLiteral("//ram:BuyerTradeParty/ram:Name")),
              QStringList{QStringLiteral("Kunde AG\nEinkauf")});
    // pdftotext reads the page content and not the attachment, so finding the position's text
    // shows that it was drawn. The argument "-" sends the text to standard output.
    const QString text = QString::fromUtf8(
        run_tool(QStringLiteral("pdftotext"), {written, QStringLiteral("-")}).output);
    EXPECT_TRUE(text.contains(QStringLiteral("Beratung")))
        << "the visible part is not the painted invoice";
}

// Looks at single properties that PDF/A asks for: the output intent with its colour profile,
// embedded fonts and the XMP metadata. qpdf checks the file structure at the end.
TEST_F(ExportWindow, PaintedEInvoicesKeepTheirPdfATraits) {
    const testing::StoredCompany company;
    EditorWindow editor;
    fill_valid_invoice(editor);
    pass_check(editor);
    const QString target = file(QStringLiteral("Rechnung.pdf"));
    export_to(editor, target);

    QPDF pdf;
    pdf.processFile(QFile::encodeName(target).constData());
    QPDFObjectHandle intents = pdf.getRoot().getKey("/OutputIntents");
    // Stops the test here if the array is missing, because the next lines take its first entry.
    ASSERT_TRUE(intents.isArray() && intents.getArrayNItems() >= 1);
    // PDF/A uses this one subtype for all its parts, so it is right for PDF/A-3 despite the 1; the
    // part itself is checked in the metadata below.
    EXPECT_EQ(intents.getArrayItem(0).getKey("/S").getName(), "/GTS_PDFA1");
    EXPECT_TRUE(intents.getArrayItem(0).getKey("/DestOutputProfile").isStream());

    // pdffonts prints two heading lines before the fonts, which mid(2) drops.
    const QStringList fonts =
        QString::fromUtf8(run_tool(QStringLiteral("pdffonts"), {target}).output)
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .mid(2);
    // Without a single font the loop below would check nothing and still pass.
    EXPECT_FALSE(fonts.isEmpty());
    for (const QString &line : fonts) {
        const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 7) << line.toStdString();
        // Counted from the end because a font type may contain a space. A line ends in emb, sub,
        // uni and the two numbers of the object ID, so "X CID TrueType Identity-H yes yes yes 12
        // 0" has 9 columns and "emb" is at 9 - 5 = 4.
        EXPECT_EQ(columns.at(columns.size() - 5), QStringLiteral("yes"))
            << "not embedded: " << line.toStdString();
    }
    QPDFObjectHandle metadata = pdf.getRoot().getKey("/Metadata");
    const std::shared_ptr<Buffer> data = metadata.getStreamData(qpdf_dl_generalized);
    // Copies the bytes with their length, since the stream data does not promise a terminating
    // zero.
    const QByteArray xmp(reinterpret_cast<const char *>(data->getBuffer()),
                         qsizetype(data->getSize()));
    EXPECT_EQ(testing::xpath_values(xmp, QStringLiteral("//pdfaid:part")),
              QStringList{QStringLiteral("3")});
    EXPECT_EQ(testing::xpath_values(xmp, QStringLiteral("//fx:ConformanceLevel")),
              QStringList{QStringLiteral("EN 16931")});
    // qpdf returns 0 only without errors and without warnings, so a file it merely warns about
    // fails here too.
    EXPECT_EQ(run_tool(QStringLiteral("qpdf"), {QStringLiteral("--check"), target}).exit_code, 0);
}

// Covers the path where the pages come from an existing PDF: they keep their text and their
// number, and the invoice XML is added to them.
TEST_F(ExportWindow, UsesAnImportedPdfUnchangedAndProposesATargetBesideIt) {
    const testing::StoredCompany company;
    EditorWindow editor;
    fill_valid_invoice(editor);
    const QString source = file(QStringLiteral("Rechnung-17.PDF"));
    testing::write_plain_pdf(source, 2, QStringLiteral("Importiert"));
    // The two values are set together, as they describe one state: a form that came from a file.
    // The import dialog is not part of this test.
    editor.window.pdf_path = source;
    editor.window.is_new_invoice = false;
    pass_check(editor);
    // The capital extension already counts as one, so no second ".pdf" is appended.
    const QString target = file(QStringLiteral("Ausgabe.PDF"));  // kept as typed
    export_to(editor, target);

    // The proposal uses the folder and the base name of the source, not the invoice number and not
    // the home folder.
    EXPECT_EQ(save_call(editor).text, file(QStringLiteral("Rechnung-17_ZUGFeRD.pdf")));
    EXPECT_EQ(editor.window.status->text(), QStringLiteral("ZUGFeRD-Datei erstellt: ") + target);
    EXPECT_EQ(attachment_names(target), QStringList{QStringLiteral("factur-x.xml")});
    // Both texts come from the same tool, so comparing them needs no knowledge of what the plain
    // PDF contains.
    EXPECT_EQ(run_tool(QStringLiteral("pdftotext"), {target, QStringLiteral("-")}).output,
              run_tool(QStringLiteral("pdftotext"), {source, QStringLiteral("-")}).output);
    EXPECT_EQ(run_tool(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), target})
                  .output.trimmed(),
              "2");
    EXPECT_EQ(working_folders(), QStringList());
    // The source stays the source. The second export below therefore starts again from the PDF
    // without an attachment and not from its own output.
    EXPECT_EQ(editor.window.pdf_path, source);
    EXPECT_FALSE(editor.window.is_new_invoice);

    // Once more over the same file: still one invoice attachment.
    export_to(editor, target);
    EXPECT_EQ(attachment_names(target), QStringList{QStringLiteral("factur-x.xml")});
}

// A source that is not a PDF cannot lend its pages, so they are painted and the proposal takes the
// invoice number. The second case has slashes, which would read as folders in a path and become
// hyphens.
TEST_F(ExportWindow, PaintsAnImportedOfficeDocumentAndNamesTheProposalAfterTheNumber) {
    const struct {
        QString number;
        QString proposal;
    } cases[] = {
        {QStringLiteral("2024-17"), QStringLiteral("2024-17_ZUGFeRD.pdf")},
        {QStringLiteral("RE/2024/17"), QStringLiteral("RE-2024-17_ZUGFeRD.pdf")},
    };
    const testing::StoredCompany company;
    // First in the home folder, then in the folder of the last export.
    QString folder = QDir::homePath();
    for (const auto &c : cases) {
        EditorWindow editor;
        fill_valid_invoice(editor);
        editor.window.number_edit->setText(c.number);
        // The test never creates this file; the path alone makes the form an imported one, and the
        // export has to manage without reading it.
        editor.window.pdf_path = file(QStringLiteral("Rechnung.docx"));
        editor.window.is_new_invoice = false;
        pass_check(editor);
        const QString target = file(QStringLiteral("docx.pdf"));
        export_to(editor, target);
        EXPECT_EQ(save_call(editor).text, QDir(folder).filePath(c.proposal));
        // The next round has a new window, so the folder it proposes must have been remembered
        // outside the window.
        folder = QFileInfo(target).absolutePath();
        EXPECT_TRUE(QString::fromUtf8(
                        run_tool(QStringLiteral("pdftotext"), {target, QStringLiteral("-")}).output)
                        .contains(QStringLiteral("Beratung")));
        EXPECT_EQ(working_folders(), QStringList());
    }
}

TEST_F(ExportWindow, StopsWithoutAMessageWhenTheDialogIsCancelled) {
    const testing::StoredCompany company;
    EditorWindow editor;
    fill_valid_invoice(editor);
    pass_check(editor);
    const QString status = editor.window.status->text();
    // An empty file name is how a cancelled dialog answers.
    editor.dialogs->answer_save_file(QString());
    editor.window.export_zugferd_btn->click();
    // With the save dialog as the last recorded call, no message box followed it.
    EXPECT_EQ(editor.dialogs->last().kind, QStringLiteral("saveFileName"));
    EXPECT_EQ(editor.window.status->text(), status);
    EXPECT_EQ(working_folders(), QStringList());
}

// The number is removed after a passed check, so the export has to validate the form again and
// cannot rely on the earlier result.
TEST_F(ExportWindow, AFormThatNoLongerPassesWarnsAndLocksTheExportWithoutADialog) {
    const testing::StoredCompany company;
    EditorWindow editor;
    fill_valid_invoice(editor);
    pass_check(editor);
    editor.window.number_edit->clear();
    // Only a warning is scripted, with no answer for a save dialog, because the form is rejected
    // before a file name is asked for.
    editor.dialogs->expect_warning();
    editor.window.export_zugferd();
    EXPECT_EQ(editor.dialogs->last().title, QStringLiteral("Angaben fehlen oder sind unklar"));
    EXPECT_EQ(editor.dialogs->last().text,
              QStringLiteral(
                  "Der ZUGFeRD-Export wurde noch nicht erstellt:\n\n• Rechnungsnummer fehlt."));
    EXPECT_FALSE(editor.window.export_zugferd_btn->isEnabled());
}

TEST_F(ExportWindow, AFolderThatCannotBeWrittenGivesTheCriticalBoxAndLeavesNothing) {
    const testing::StoredCompany company;
    EditorWindow editor;
    fill_valid_invoice(editor);
    // An empty regular file takes the name that the target path uses as its folder, so creating
    // that folder must fail.
    QFile blocker(file(QStringLiteral("kein-ordner")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    pass_check(editor);
    const QString status = editor.window.status->text();
    // A regular file where the folder should be stops even a root user.
    export_to(editor, file(QStringLiteral("kein-ordner/Rechnung.pdf")), false);

    // The whole text is compared, including the folder's path, so the user learns which folder
    // could not be made.
    EXPECT_EQ(editor.dialogs->last().title, QStringLiteral("ZUGFeRD-Export fehlgeschlagen"));
    EXPECT_EQ(editor.dialogs->last().text,
              QStringLiteral("Die Datei konnte nicht erstellt werden.\n\nDetails: Der Ordner „%1“ "
                             "kann nicht angelegt werden.")
                  .arg(file(QStringLiteral("kein-ordner"))));
    EXPECT_EQ(editor.window.status->text(), status);
    EXPECT_EQ(working_folders(), QStringList());
    // The blocker is the only entry left, which rules out a half-written or temporary file beside
    // it.
    EXPECT_EQ(QDir(files_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("kein-ordner")});
}

// Each case is exported and checked by itself with qpdf, the PDF/A findings and the schema. The
// validators that take several files run once after the loop over all the results.
TEST_F(ExportWindow, EveryExportOfTheFormPassesTheOutsideChecks) {
    const QString xsd = testing::schema_folder();
    // The tools and the schema are looked up first, before any case spends time on an export.
    if (xsd.isEmpty() || !testing::tool_installed(QStringLiteral("xmllint")) ||
        !testing::tool_installed(QStringLiteral("qpdf"))) {
        QUITTORA_SKIP_OR_FAIL_IN_CI(
            "xmllint, qpdf or the Factur-X XSD files are missing (scripts/install-deps --test)");
    }
    const testing::StoredCompany company;
    const QString imported = file(QStringLiteral("Eingang.pdf"));
    testing::write_plain_pdf(imported);
    const QString unembedded = file(QStringLiteral("Schreibmaschine.pdf"));
    write_type1_pdf(unembedded);
    const QString logo = file(QStringLiteral("logo.png"));
    // An alpha of 200 out of 255 makes the logo partly transparent, so the export has to cope with
    // an alpha channel as well.
    QImage picture(400, 100, QImage::Format_ARGB32);
    picture.fill(QColor(20, 60, 140, 200));
    ASSERT_TRUE(picture.save(logo));
    // Each change is applied to a valid form in a new window. The labels do more than name the
    // case: "logo" and "contact" in them switch on extra checks in the loop, so renaming a case
    // can silently drop its check.
    const struct {
        const char *label;
        std::function<void(EditorWindow &)> change;
    } cases[] = {
        {"one position at 19 %", [](EditorWindow &) {}},
        {"7 %, decimal quantity, discount, second row",
         [](EditorWindow &editor) {
             editor.window.tax_mode_combo->setCurrentIndex(1);
             editor.edit_cell(0, COL_QUANTITY, QStringLiteral("1,5"));
             editor.edit_cell(0, COL_DISCOUNT, QStringLiteral("10"));
             editor.window.add_item_row();
             // The ampersand, the angle brackets and the umlauts must be escaped or encoded
             // properly, or the XML would not parse or would not match the text.
             editor.edit_cell(1, COL_DESCRIPTION, QStringLiteral("Müller & Söhne <Zubehör>"));
             editor.edit_cell(1, COL_QUANTITY, QStringLiteral("3"));
             editor.edit_cell(1, COL_UNIT_PRICE, QStringLiteral("33,33"));
         }},
        {"buyer tax number and VAT id, no terms, due date",
         [](EditorWindow &editor) {
             editor.window.buyer_tax_edit->setText(QStringLiteral("143/456/78901"));
             editor.window.buyer_vat_id_edit->setText(QStringLiteral("DE987654321"));
             editor.window.payment_terms_edit->clear();
             editor.window.due_date_edit->setText(QStringLiteral("30.04.2024"));
         }},
        {"imported PDF",
         [&imported](EditorWindow &editor) {
             editor.window.pdf_path = imported;
             editor.window.is_new_invoice = false;
         }},
        {"imported PDF whose font is not embedded",
         [&unembedded](EditorWindow &editor) {
             editor.window.pdf_path = unembedded;
             editor.window.is_new_invoice = false;
         }},
        {"painted with the company logo",
         [&logo](EditorWindow &) {
             // This goes to the settings store and not to the form, and nothing in the loop takes
             // it back. The path is therefore still stored for the case after this one; a case
             // that needs pages without a logo belongs before it.
             open_settings_store().setValue(QStringLiteral("company/logo_path"), logo);
         }},
        {"seller contact and both electronic addresses",
         [](EditorWindow &editor) {
             MainWindow &window = editor.window;
             window.seller_contact_edit->setText(QStringLiteral("Erika Muster"));
             window.seller_phone_edit->setText(QStringLiteral("030 123456"));
             window.seller_email_edit->setText(QStringLiteral("buero@muster-gmbh.de"));
             window.seller_endpoint_edit->setText(QStringLiteral("buero@muster-gmbh.de"));
             // The prefix carries the scheme: the XML is expected to hold 4000001123452 with
             // schemeID 0088, without the colon.
             window.buyer_endpoint_edit->setText(QStringLiteral("0088:4000001123452"));
             window.endpoint_scheme->setCurrentIndex(2);
         }},
    };
    const QString xml_folder = file(QStringLiteral("xml"));
    // The XML files get a folder of their own, because the rule check further down is given a
    // whole folder and its results are counted.
    QDir().mkpath(xml_folder);
    int index = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EditorWindow editor;
        fill_valid_invoice(editor);
        c.change(editor);
        pass_check(editor);
        // The counter is raised before use, so the files start at export-1.pdf. The XML name below
        // reuses the same value, which pairs export-3.pdf with export-3.xml.
        const QString target = file(QStringLiteral("export-%1.pdf").arg(++index));
        export_to(editor, target);
        EXPECT_EQ(run_tool(QStringLiteral("qpdf"), {QStringLiteral("--check"), target}).exit_code,
                  0);
        EXPECT_EQ(testing::pdfa3_findings(target), QStringList());
        if (QByteArray(c.label).contains("logo")) {
            QFile written(target);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            // Searching the raw bytes works because the dictionary of an image stream stays
            // readable in the file; only the data after it is compressed.
            EXPECT_TRUE(written.readAll().contains("/Subtype /Image")) << "no logo was painted";
        }
        const QString xml = QStringLiteral("%1/export-%2.xml").arg(xml_folder).arg(index);
        QFile out(xml);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        const QByteArray written_xml = detached_file(target, QStringLiteral("factur-x.xml"));
        out.write(written_xml);
        // Closed before xmllint starts, as buffered bytes might otherwise not be on disk when the
        // other process reads the file.
        out.close();
        if (QByteArray(c.label).contains("contact")) {
            EXPECT_EQ(testing::xpath_values(written_xml, QStringLiteral("//ram:DefinedTradeContact/"
                                                                        "ram:PersonName")),
                      QStringList{QStringLiteral("Erika Muster")});
            EXPECT_EQ(
                testing::xpath_values(written_xml, QStringLiteral("//ram:BuyerTradeParty/"
                                                                  "ram:URIUniversalCommunication/"
                                                                  "ram:URIID[@schemeID='0088']")),
                QStringList{QStringLiteral("4000001123452")});
        }
        const testing::ToolRun lint = run_tool(
            QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                        xsd + QStringLiteral("/Factur-X_1.07.3_EN16931.xsd"), xml});
        EXPECT_EQ(lint.exit_code, 0) << lint.errors.constData();
    }
    QStringList exported;
    // Rebuilds the names from the counter, which now equals the number of cases, so both ends of
    // the range are included.
    for (int i = 1; i <= index; ++i) {
        exported << file(QStringLiteral("export-%1.pdf").arg(i));
    }
    const testing::EInvoiceCheck outside = testing::run_einvoice_check(exported);
    if (!outside.not_run_because.isEmpty()) {
        QUITTORA_SKIP_OR_FAIL_IN_CI(outside.not_run_because.toStdString());
    }
    EXPECT_EQ(outside.run.exit_code, 0) << outside.run.output.constData();
    const testing::SchematronResult rules = testing::run_en16931_rules(xml_folder);
    if (!rules.not_run_because.isEmpty()) {
        QUITTORA_SKIP_OR_FAIL_IN_CI(
            "EN 16931 rules not run: " << rules.not_run_because.toStdString());
    }
    // One result per exported file is required. A file the rules never looked at would otherwise
    // go unnoticed, since the loop below visits only those that are present.
    EXPECT_EQ(rules.fatal_by_file.size(), index);
    for (auto it = rules.fatal_by_file.cbegin(); it != rules.fatal_by_file.cend(); ++it) {
        EXPECT_EQ(it.value(), QStringList()) << it.key().toStdString();
    }
}

// Runs the same export twice with a font that cannot be embedded, once declining the painted pages
// and once accepting them.
TEST_F(ExportWindow, AnImportedPdfThatCannotBecomePdfAOffersThePaintedPagesOrNothing) {
    const testing::StoredCompany company;
    const QString source = file(QStringLiteral("Schreibmaschine.pdf"));
    write_type1_pdf(source);
    // Without Ghostscript on the path the font cannot be embedded.
    struct RestoredPath {
        // The old PATH is read when the object is made and put back by its destructor, so it
        // returns even when an ASSERT leaves the test early.
        QByteArray value = qgetenv("PATH");
        ~RestoredPath() { qputenv("PATH", value); }
    } restored;
    // The temporary folder holds no programs, so a search of the path finds no Ghostscript there.
    qputenv("PATH", QFile::encodeName(temp_.path()));
    const QString question =
        QStringLiteral(
            "Die PDF-Datei „%1“ kann nicht in PDF/A-3 umgewandelt werden: die Schrift „Helvetica“ "
            "ist "
            "nicht eingebettet, und Ghostscript, das sie umwandeln könnte, ist nicht "
            "installiert.\n\n"
            "Soll die E-Rechnung stattdessen mit Rechnungsseiten erstellt werden, die Quittora "
            "selbst zeichnet?")
            .arg(source);
    // Cancelling comes first because both rounds use the same target: after the painted round the
    // file would exist and the check that cancelling writes nothing could not hold.
    for (const bool painted : {false, true}) {
        SCOPED_TRACE(painted ? "painted pages chosen" : "cancelled");
        EditorWindow editor;
        fill_valid_invoice(editor);
        editor.window.pdf_path = source;
        editor.window.is_new_invoice = false;
        pass_check(editor);
        const QString status = editor.window.status->text();
        const QString target = file(QStringLiteral("Ausgabe.pdf"));
        // The question follows the save dialog, and its answer decides the rest: true leads to one
        // more information box, false ends the export without a message.
        editor.dialogs->answer_save_file(target).answer_question(painted);
        if (painted) {
            editor.dialogs->expect_information();
        }
        editor.window.export_zugferd_btn->click();

        const auto &calls = editor.dialogs->calls();
        // The calls are, in order, the information box of the check, the save dialog and the
        // question, hence index 2. Fewer than three would make that access invalid, so the test
        // stops first.
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls[2].kind, QStringLiteral("question"));
        EXPECT_EQ(calls[2].title, QStringLiteral("PDF/A-3 nicht möglich"));
        EXPECT_EQ(calls[2].text.toStdString(), question.toStdString());
        EXPECT_EQ(working_folders(), QStringList());
        EXPECT_EQ(QFile::exists(target), painted);
        if (painted) {
            EXPECT_EQ(testing::pdfa3_findings(target), QStringList());
            // Given with its full path, since PATH points to the temporary folder here and the
            // bare name would not be found.
            EXPECT_TRUE(QString::fromUtf8(run_tool(QStringLiteral("/usr/bin/pdftotext"),
                                                   {target, QStringLiteral("-")})
                                              .output)
                            .contains(QStringLiteral("Beratung")));
        } else {
            // After a cancelled question the status line still shows the result of the check.
            EXPECT_EQ(editor.window.status->text(), status);
        }
    }
}

}  // namespace
}  // namespace tarvello
