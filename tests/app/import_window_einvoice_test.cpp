// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Received e-invoices in the window: the files taken, the status line, the
// read-out, the broken rules beside the form and the archive's source copy.
#include "import_window_fixture.h"
#include "stored_data.h"

#include "tarvello/app/einvoice_readout.h"
#include "tarvello/app/line_items.h"
#include "tarvello/store/archive_entry.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace tarvello::testing {
namespace {

// Imports official e-invoice samples, some with one string swapped, through the window and checks
// what the window then shows and stores. The bytes from sample() go through write() into the
// test's folder, and choose() or drop() hands that path to the window. The checks then read the
// form, the status line, the findings label and the text preview. The archive test builds its own
// window for each sample and compares the saved copy byte for byte, while the profile test calls
// the parser directly without a window.
QByteArray sample(const char *name) {
    return read_file(QStringLiteral(QUITTORA_EINVOICE_SAMPLES "/") + QString::fromLatin1(name));
}

// The official sample with `from` replaced by `to`.
QByteArray changed_sample(const char *name, const QByteArray &from, const QByteArray &to) {
    QByteArray xml = sample(name);
    // A text that is absent would leave the sample as it was, and the test would go on with the
    // plain invoice; this check names the text that was not found. The replacement below then
    // changes every occurrence, not just the first.
    EXPECT_TRUE(xml.contains(from)) << from.toStdString();
    return xml.replace(from, to);
}

class EInvoiceWindow : public ImportWindow {
protected:
    QString status() const { return editor.window.status->text(); }
    bool findings_shown() const {
        // isVisibleTo() asks whether the label would show if the window did, so the answer holds
        // without the window being on screen.
        return editor.window.einvoice_findings_label->isVisibleTo(&editor.window);
    }
};

TEST_F(EInvoiceWindow, ADroppedXmlFileIsRead) {
    const QString xml = write(QStringLiteral("rechnung.xml"), sample("EN16931_Einfach.cii.xml"));
    // drop() gives up silently when the window refuses the drag, so the number below appears only
    // if the XML file was both accepted and read.
    drop(&editor.window, files({xml}));
    EXPECT_EQ(field("invoice_number"), QStringLiteral("471102"));
}

TEST_F(EInvoiceWindow, NamesTheKindAndProfileOfTheFileInTheStatusLine) {
    // Three things make up the title: ZUGFeRD stands for XML carried in a PDF, CII and UBL are the
    // two XML syntaxes, and the profile comes from the guideline identifier. The last two cases
    // swap only that identifier and keep the invoice, so a changed title can come from nothing
    // else.
    const std::pair<QString, QByteArray> cases[] = {
        {QStringLiteral("E-Rechnung eingelesen (ZUGFeRD, Profil EN 16931)"),
         sample("EN16931_Einfach.pdf")},
        {QStringLiteral("E-Rechnung eingelesen (CII, Profil EN 16931)"),
         sample("EN16931_Einfach.cii.xml")},
        {QStringLiteral("E-Rechnung eingelesen (UBL, Profil EN 16931)"),
         sample("EN16931_Einfach.ubl.xml")},
        {QStringLiteral("XRechnung (CII) eingelesen"), sample("XRECHNUNG_Einfach.cii.xml")},
        {QStringLiteral("XRechnung (UBL) eingelesen"),
         changed_sample("EN16931_Einfach.ubl.xml", "urn:fdc:peppol.eu:2017:poacc:billing:3.0",
                        "urn:xeinkauf.de:kosit:xrechnung_3.0")},
        {QStringLiteral("E-Rechnung eingelesen (CII, Profil BASIC WL)"),
         changed_sample("EN16931_Einfach.cii.xml", "<ram:ID>urn:cen.eu:en16931:2017</ram:ID>",
                        "<ram:ID>urn:factur-x.eu:1p0:basicwl</ram:ID>")},
    };
    int n = 0;
    for (const auto &[title, bytes] : cases) {
        // The content picks the suffix, and the counter gives each case its own file name, such as
        // e1.pdf and e2.xml.
        const bool pdf = bytes.startsWith("%PDF");
        choose(write(QStringLiteral("e%1.%2").arg(++n).arg(pdf ? "pdf" : "xml"), bytes));
        // Only the start is compared, because notes on the invoice may follow the message in the
        // same line.
        EXPECT_TRUE(status().startsWith(title + QStringLiteral(". Rechnungsdaten und Positionen "
                                                               "können bearbeitet werden.")))
            << status().toStdString();
        EXPECT_FALSE(findings_shown()) << title.toStdString();
        // Every case bears the same number, so it is the title, different in each case, that tells
        // one reading from the next in the shared window.
        EXPECT_EQ(field("invoice_number"), QStringLiteral("471102")) << title.toStdString();
    }
}

TEST_F(EInvoiceWindow, FillsTheFormFromTheTermsAndShowsThemAllInGerman) {
    choose(write(QStringLiteral("einfach.xml"), sample("EN16931_Einfach.cii.xml")));
    EXPECT_EQ(field("seller_name"), QStringLiteral("Lieferant GmbH"));
    EXPECT_EQ(field("seller_vat_id"), QStringLiteral("DE123456789"));
    EXPECT_EQ(field("seller_tax"), QStringLiteral("201/113/40209"));
    EXPECT_EQ(field("buyer_name"), QStringLiteral("Kunden AG Mitte"));
    EXPECT_EQ(editor.window.seller_source_combo->currentIndex(), 0);
    // Each line total is quantity times price: 20 × 9,90 = 198,00 and 50 × 5,50 = 275,00. The form
    // drops the zeros of the file's 20,0000 and shows the unit code H87 as Stück, while the
    // read-out further down keeps both as the file has them.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("1|20|Stück|Trennblätter A4|9,90|0 %|198,00"),
                                   QStringLiteral("2|50|Stück|Joghurt Banane|5,50|0 %|275,00")}));
    // The positions at 19 % and 7 %: the invoice is taxed as its first, the second has its own.
    const InvoiceFields form = editor.window._read_form();
    EXPECT_EQ(form.tax_mode_index, TAX_STANDARD);
    EXPECT_EQ(form.rows.at(1).tax_mode, std::optional<int>(TAX_REDUCED));
    // Each position is taxed at its own rate: 19 % of 198,00 is 37,62 and 7 % of 275,00 is 19,25,
    // so 473,00 + 56,87 = 529,87. With the first position's rate for both it would be 562,87.
    EXPECT_EQ(editor.window.total_edit->text(), QStringLiteral("529,87"));

    const QString readout = editor.window.text_preview->toPlainText();
    // The pieces span several lines on purpose, so they also fix the order of the terms, the blank
    // line before a group and the indentation: two spaces for the terms of a position, four for
    // those of the group inside it.
    for (const char *line :
         {"Rechnung\nBT-1 Rechnungsnummer: 471102\nBT-2 Rechnungsdatum: 05.03.2018\n"
          "BT-3 Rechnungsart: 380 (Rechnung)\nBT-5 Währung: EUR",
          "\n\nBG-4 Verkäufer\nBT-27 Name des Verkäufers: Lieferant GmbH\n",
          "\n\nBG-5 Anschrift des Verkäufers\n", "BT-37 Ort: München\n",
          "BT-112 Rechnungsbetrag mit Umsatzsteuer: 529,87\n",
          "\n\nBG-25 Rechnungsposition 1\n  BT-126 Positionsnummer: 1\n  BT-129 Menge: 20,0000\n"
          "  BT-130 Einheit: H87 (Stück)\n",
          "  BG-30 Umsatzsteuer der Position\n    BT-151 Umsatzsteuerkategorie der Position: S "
          "(Normalsatz)\n    BT-152 Umsatzsteuersatz der Position: 19,00 %"}) {
        EXPECT_TRUE(readout.contains(QString::fromUtf8(line))) << line << "\n"
                                                               << readout.toStdString();
    }
    // The preview holds the translated terms, not the file's XML, so no tag may turn up in it.
    EXPECT_FALSE(readout.contains(QLatin1Char('<')));
}

TEST_F(EInvoiceWindow, ShowsEachBrokenRuleBesideTheStillReadInvoice) {
    const QString broken =
        write(QStringLiteral("falsch.xml"),
              changed_sample("EN16931_Einfach.cii.xml", "<ram:GrandTotalAmount>529.87",
                             "<ram:GrandTotalAmount>530.87"));
    // BR-CO-15 wants the total with tax to equal the net plus the tax. Here 473,00 + 56,87 =
    // 529,87 stands against a stated 530,87, one euro too much.
    choose(broken);
    ASSERT_TRUE(findings_shown());
    const QString text = editor.window.einvoice_findings_label->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Die E-Rechnung enthält Fehler:\n• BR-CO-15")))
        << text.toStdString();
    EXPECT_EQ(field("invoice_number"), QStringLiteral("471102"));
    // The file's amounts stand; the status line says what the positions give (under the
    // calculation warning they raise).
    EXPECT_EQ(editor.window.total_edit->text(), QStringLiteral("530,87"));
    EXPECT_TRUE(editor.window._base_status_message->contains(
        QStringLiteral("Im Formular stehen die Beträge der E-Rechnung: Gesamtbetrag 530,87 € (aus "
                       "den Positionen: 529,87 €).")));
    // The status line keeps to the reading; the findings stand in their place only.
    EXPECT_FALSE(status().contains(QStringLiteral("BR-CO-15"))) << status().toStdString();

    // A faultless file has to take away the findings of the one before it.
    choose(write(QStringLiteral("richtig.xml"), sample("EN16931_Einfach.cii.xml")));
    EXPECT_FALSE(findings_shown());
    // The broken file is read again so that the label is showing when the new invoice begins;
    // otherwise it would be hidden already and the last check would prove nothing.
    choose(broken);
    editor.window.new_invoice();
    EXPECT_FALSE(findings_shown());
}

TEST_F(EInvoiceWindow, NotesWhatTheFormCannotHold) {
    // Only the currency code changes. The amounts stay as they are in the file, which is why the
    // window has to say that it does not convert them.
    choose(write(QStringLiteral("dollar.xml"),
                 changed_sample("EN16931_Einfach.cii.xml",
                                "<ram:InvoiceCurrencyCode>EUR</ram:InvoiceCurrencyCode>",
                                "<ram:InvoiceCurrencyCode>USD</ram:InvoiceCurrencyCode>")));
    EXPECT_TRUE(status().contains(QStringLiteral(
        "Die E-Rechnung ist in der Währung USD ausgestellt. Das Formular rechnet in Euro: Die "
        "Beträge sind unverändert übernommen und gelten dort als Euro-Beträge.")))
        << status().toStdString();
    // The sample's seller identifier and the buyer's have no field.
    EXPECT_TRUE(status().contains(QStringLiteral("Im Formular ist kein Platz für: ")))
        << status().toStdString();
    // Looking for the introduction and one term separately leaves the rest of the list open, so
    // another term without a field does not break the test.
    EXPECT_TRUE(status().contains(QStringLiteral("BT-29 Kennung des Verkäufers")))
        << status().toStdString();
}

TEST_F(EInvoiceWindow, AnInvoiceWithoutPositionsKeepsItsTotals) {
    QByteArray xml = sample("EN16931_Einfach.cii.xml");
    const qsizetype first = xml.indexOf("<ram:IncludedSupplyChainTradeLineItem>");
    const QByteArray end = "</ram:IncludedSupplyChainTradeLineItem>";
    // The end lies behind the last closing tag, so the cut from the first opening tag takes out
    // all positions in one piece and leaves well-formed XML.
    const qsizetype last = xml.lastIndexOf(end) + end.size();
    xml.remove(first, last - first);
    // EN 16931 requires at least one position, whereas the MINIMUM profile carries none, so the
    // identifier has to change along with the content.
    xml.replace("<ram:ID>urn:cen.eu:en16931:2017</ram:ID>",
                "<ram:ID>urn:factur-x.eu:1p0:minimum</ram:ID>");
    choose(write(QStringLiteral("minimum.xml"), xml));
    // The placeholder fills the first of the seven cells; the six bars stand between it and six
    // empty ones.
    EXPECT_EQ(rows(), QStringList{NO_ITEMS_PLACEHOLDER + QStringLiteral("||||||")});
    // With no rows to add up, the net can only be the file's own amount, the 198,00 + 275,00 of
    // the removed positions.
    EXPECT_EQ(editor.window.net_edit->text(), QStringLiteral("473,00"));
    EXPECT_EQ(editor.window.total_edit->text(), QStringLiteral("529,87"));
}

class EInvoiceArchive : public StoredDataTest, protected TestFiles {};

TEST_F(EInvoiceArchive, SavingKeepsTheReceivedFileAsTheSourceCopy) {
    for (const char *name : {"XRECHNUNG_Einfach.cii.xml", "EN16931_Einfach.pdf"}) {
        EditorWindow editor;
        const QString file = write(QString::fromLatin1(name), sample(name));
        editor.dialogs->answer_open_file(file);
        editor.window.upload_invoice_btn->click();
        // Both samples bear the same number.
        editor.window.number_edit->setText(QString::fromLatin1(name));
        // The box opens inside the save, so its answer has to be lined up beforehand.
        editor.dialogs->expect_information();
        editor.window.save_invoice_to_archive();
        // The folder below is built from this id, so the test stops here if nothing was saved and
        // shows the text of the last dialog instead.
        ASSERT_TRUE(editor.window.current_archive_id) << editor.dialogs->last().text.toStdString();
        const QString folder = archive() + QLatin1Char('/') + *editor.window.current_archive_id;
        // suffix() returns only what follows the last dot, so the copy of
        // XRECHNUNG_Einfach.cii.xml ends in .xml, without the .cii.
        const QString copy = folder + QLatin1Char('/') + ARCHIVE_SOURCE_NAME + QLatin1Char('.') +
                             QFileInfo(file).suffix();
        EXPECT_EQ(read_file(copy), sample(name)) << name;
    }
}

TEST(EInvoiceProfile, IsNamedByItsGuidelineIdentifier) {
    // An identifier built on EN 16931 is named by the part added to it: with factur-x's basic at
    // the end it is BASIC, although it begins like the plain EN 16931 one. The Peppol addition has
    // no name of its own and stays EN 16931, basicwl must not be taken for basic, and an unknown
    // identifier gives an empty name.
    const std::pair<const char *, const char *> profiles[] = {
        {"urn:factur-x.eu:1p0:minimum", "MINIMUM"},
        {"urn:factur-x.eu:1p0:basicwl", "BASIC WL"},
        {"urn:cen.eu:en16931:2017#compliant#urn:factur-x.eu:1p0:basic", "BASIC"},
        {"urn:cen.eu:en16931:2017", "EN 16931"},
        {"urn:cen.eu:en16931:2017#conformant#urn:factur-x.eu:1p0:extended", "EXTENDED"},
        {"urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0", "XRechnung"},
        {"urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0#conformant#urn:"
         "xeinkauf.de:kosit:extension:xrechnung_3.0",
         "XRechnung"},
        {"urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0", "EN 16931"},
        {"urn:example:eigenes-profil", ""},
    };
    for (const auto &[id, profile] : profiles) {
        EXPECT_EQ(parser::profile_name(QString::fromLatin1(id)), QString::fromLatin1(profile))
            << id;
    }
}

}  // namespace
}  // namespace tarvello::testing
