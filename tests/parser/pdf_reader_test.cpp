// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/pdf_reader.h"
#include "tarvello/parser/extraction.h"

#include "ci_skip.h"
#include "painted_pdf.h"
#include "qstring_printer.h"
#include "raw_pdf.h"
#include "test_files.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvello::parser {
namespace {

using tarvello::testing::Page;
using tarvello::testing::painted_pdf;

// Each entry gives the place across, the place down and the text. Entries with the same second
// number form one printed line, though they are painted as separate pieces, so a label and its
// value meet only if the reader joins pieces by height. The information block at 28 to 38 lies
// above and to the right of the address at 45 to 60.
const Page kLetterPage = {
    {20, 20, "Korvex Service GbR · Hafenstraße 1 · 12345 Aurenstadt"},
    {120, 28, "Rechnungsnummer:"},
    {160, 28, "RE-2016-17"},
    {120, 33, "Rechnungsdatum:"},
    {160, 33, "05.03.2016"},
    {120, 38, "Leistungszeitraum:"},
    {160, 38, "01.03.2016 - 31.03.2016"},
    {20, 45, "Bau AG"},
    {20, 50, "Herr Max Muster"},
    {20, 55, "Lagerweg 3"},
    {20, 60, "54321 Ostrelin"},
    {20, 70, "Sehr geehrte Damen und Herren,"},
    {20, 80, "Pos."},
    {32, 80, "Menge"},
    {50, 80, "Beschreibung"},
    {130, 80, "Einzelpreis"},
    {165, 80, "Gesamtpreis"},
    {20, 87, "1"},
    {32, 87, "2 Std."},
    {50, 87, "Beratung"},
    {130, 87, "80,00 €"},
    {165, 87, "160,00 €"},
    {95, 285, "Seite 1 von 2"},
};
// Continues the table under a repeated head, so position 2 must be added to the item from the
// first page. The totals cover both pages: 160,00 + 50,00 = 210,00, and 19 % of that is 39,90,
// which makes 249,90.
const Page kSecondPage = {
    {20, 20, "Pos."},
    {32, 20, "Menge"},
    {50, 20, "Beschreibung"},
    {130, 20, "Einzelpreis"},
    {165, 20, "Gesamtpreis"},
    {20, 27, "2"},
    {32, 27, "1 Pauschal"},
    {50, 27, "Einrichtung"},
    {130, 27, "50,00 €"},
    {165, 27, "50,00 €"},
    {20, 40, "Gesamt Netto"},
    {165, 40, "210,00 €"},
    {20, 46, "zzgl. 19 % USt"},
    {165, 46, "39,90 €"},
    {20, 52, "Gesamtbetrag"},
    {165, 52, "249,90 €"},
    {20, 65, "Zahlbar innerhalb von 14 Tagen ohne Abzug."},
    {95, 285, "Seite 2 von 2"},
};

// The inherited TestFiles supplies the directory and the write() helper that the tests use to put
// bytes on disk and get a path back.
class PdfFiles : public ::testing::Test, protected tarvello::testing::TestFiles {
protected:
    // Returns the message of an ImportError, or "(read)" if the file was read after all, which
    // matches none of the expected messages. Exceptions of other types are not caught here and
    // make the test fail.
    QString german_error(const QString &path) {
        try {
            extract_invoice(path);
        } catch (const ImportError &error) {
            return QString::fromUtf8(error.what());
        }
        return QStringLiteral("(read)");
    }
};

TEST_F(PdfFiles, ReadsALetterLineByLineWithLabelsBesideTheirValues) {
    const Extraction result = extract_invoice(
        write(QStringLiteral("brief.pdf"), painted_pdf({kLetterPage, kSecondPage})));
    EXPECT_EQ(result.buyer_name, QStringLiteral("Bau AG"));
    // The contact person below the company name counts as part of the address, not as a second
    // name.
    EXPECT_EQ(result.buyer_address, QStringLiteral("Herr Max Muster, Lagerweg 3, 54321 Ostrelin"));
    EXPECT_EQ(result.invoice_number, QStringLiteral("RE-2016-17"));
    EXPECT_EQ(result.invoice_date, QStringLiteral("2016-03-05"));
    // The letter prints a period, and its first day becomes the service date.
    EXPECT_EQ(result.service_date, QStringLiteral("2016-03-01"));
    EXPECT_EQ(result.net_total, QStringLiteral("210,00"));
    EXPECT_EQ(result.vat_rate, QStringLiteral("19%"));
    EXPECT_EQ(result.vat_amount, QStringLiteral("39,90"));
    EXPECT_EQ(result.gross_total, QStringLiteral("249,90"));
    EXPECT_EQ(result.payment_terms, QStringLiteral("Zahlbar innerhalb von 14 Tagen ohne Abzug."));
    // Has to be an ASSERT, since the lines below index both items. The extracted text is printed
    // on failure because a wrong count mostly stems from how the lines were put together.
    ASSERT_EQ(result.items.size(), 2) << result.text.toStdString();
    EXPECT_EQ(result.items[0].description, QStringLiteral("Beratung"));
    EXPECT_EQ(result.items[0].unit, QStringLiteral("Std."));
    EXPECT_EQ(result.items[0].line_total, QStringLiteral("160,00"));
    EXPECT_EQ(result.items[1].description, QStringLiteral("Einrichtung"));
    EXPECT_EQ(result.items[1].unit, QStringLiteral("Pauschale"));
    EXPECT_EQ(result.notes.first(),
              QStringLiteral("Positionssumme stimmt mit dem erkannten Nettobetrag überein."));
}

TEST_F(PdfFiles, TextMatchesPdftotextLayout) {
    // The comparison needs the external tool, so its absence must be dealt with before anything is
    // run.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
        QUITTORA_SKIP_OR_FAIL_IN_CI("pdftotext is not installed");
    }
    const QString path =
        write(QStringLiteral("brief.pdf"), painted_pdf({kLetterPage, kSecondPage}));
    QProcess process;
    // The lone hyphen as the output name sends the text to standard output, and UTF-8 is set
    // explicitly because the result is decoded as such below.
    process.start(pdftotext, {QStringLiteral("-layout"), QStringLiteral("-enc"),
                              QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    // Waits at most 30 seconds. Going on after a timeout would compare with incomplete output.
    ASSERT_TRUE(process.waitForFinished(30000));
    QString expected = QString::fromUtf8(process.readAllStandardOutput());
    // pdftotext ends every page with a form feed; the import joins pages by a line feed.
    if (expected.endsWith(QLatin1Char('\f'))) {
        // Two pages give two form feeds but need just one separator, so the last is cut before the
        // others are turned into line feeds.
        expected.chop(1);
    }
    expected.replace(QLatin1Char('\f'), QLatin1Char('\n'));
    EXPECT_EQ(extract_invoice(path).text, expected);
}

TEST_F(PdfFiles, JoinsPagesWithOneLineFeedAlsoAroundAnEmptyPage) {
    const QString text =
        extract_invoice(
            write(QStringLiteral("drei.pdf"),
                  painted_pdf({{{20, 20, "Erste Seite"}}, {}, {{20, 20, "Dritte Seite"}}})))
            .text;
    // The text of a filled page ends in its own line feed and an empty page adds none. The three
    // line feeds in the middle are therefore the end of page one and the separators before and
    // after the empty page.
    EXPECT_EQ(text, QStringLiteral("Erste Seite\n\n\nDritte Seite\n"));
}

TEST_F(PdfFiles, ReportsProgressPerPageAndEndsWhenCancelled) {
    // The third page is empty on purpose: it adds no text but must still count as a page in the
    // progress.
    const QString path = write(QStringLiteral("drei.pdf"),
                               painted_pdf({{{20, 20, "Eins"}}, {{20, 20, "Zwei"}}, {}}));
    QList<std::pair<int, int>> reported;
    ExtractionControl control;
    // The callback stores into a local list by reference, so the control must not be used after
    // that list is gone.
    control.progress = [&](int done, int total) { reported.append({done, total}); };
    EXPECT_EQ(extract_invoice(path, control).text.simplified(), QStringLiteral("Eins Zwei"));
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(reported.last(), std::make_pair(3, 3));
    // Equal counts in a row are allowed, falling ones are not.
    for (qsizetype i = 1; i < reported.size(); ++i) {
        EXPECT_LE(reported[i - 1].first, reported[i].first);
    }

    // The same control is used again, now answering yes from the first query on, so the reader
    // must give up by throwing and not return a partial result.
    control.cancelled = [] { return true; };
    try {
        extract_invoice(path, control);
        // Reached only if nothing was thrown. Without it the test would pass when cancelling has
        // no effect.
        ADD_FAILURE() << "read although cancelled";
    } catch (const ExtractionCancelled &cancelled) {
        EXPECT_STREQ(cancelled.what(), "Das Einlesen wurde abgebrochen.");
    }
}

// A one-page PDF whose standard security handler does not accept the empty
// password, so it can only be read with the user's password.
QByteArray password_protected_pdf() {
    // The /O and /U entries of this security handler are 32 bytes long. The filler has the right
    // length, so the file fails on the password and not on its form.
    const QByteArray hash(32, '\x5a');
    // Objects are numbered from 1 in list order, as the references show, so the encryption
    // dictionary has to stay fourth for "/Encrypt 4 0 R" in the trailer to reach it.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>",
        "<< /Filter /Standard /V 1 /R 2 /P -4 /O <" + hash.toHex() + "> /U <" + hash.toHex() +
            "> >>",
    };
    const QByteArray id = "<" + QByteArray(16, '\x11').toHex() + ">";
    return ::tarvello::testing::raw_pdf(objects, " /Encrypt 4 0 R /ID [" + id + " " + id + "]");
}

TEST_F(PdfFiles, UnreadableFilesGiveAGermanErrorAndPdfsWithoutTextNone) {
    QByteArray png;
    QBuffer png_buffer(&png);
    png_buffer.open(QIODevice::WriteOnly);
    QImage(8, 8, QImage::Format_RGB32).save(&png_buffer, "PNG");
    // The first nine bytes of a real PDF keep its "%PDF-" mark, so this file gets past a look at
    // its start and fails later, while the PNG already lacks the mark.
    QByteArray damaged = painted_pdf({kLetterPage}).left(9);
    // The filler is computed and not random, so the damage is the same on each run. Its values run
    // from 0 to 250.
    for (int i = 0; i < 4000; ++i) {
        damaged.append(char((i * 7919) % 251));
    }
    struct Broken {
        const char *name;
        QByteArray data;
    };
    // An empty file, a different format and a damaged body all lead to the same message, with just
    // the file name changing.
    const Broken files[] = {{"leer.pdf", {}}, {"bild.pdf", png}, {"kaputt.pdf", damaged}};
    for (const Broken &file : files) {
        EXPECT_EQ(german_error(write(QString::fromUtf8(file.name), file.data)),
                  QStringLiteral("Die Datei „%1“ ist keine lesbare PDF-Datei oder ist beschädigt.")
                      .arg(QString::fromUtf8(file.name)));
    }
    EXPECT_EQ(
        german_error(write(QStringLiteral("geheim.pdf"), password_protected_pdf())),
        QStringLiteral(
            "Die PDF-Datei „geheim.pdf“ ist kennwortgeschützt und kann nicht gelesen werden."));
    EXPECT_EQ(german_error(dir.filePath(QStringLiteral("fehlt.pdf"))),
              QStringLiteral("Die Datei „fehlt.pdf“ konnte nicht geöffnet werden."));
    // A sparse file just over 2 GiB: refused by its size, never read into memory.
    QFile huge(dir.filePath(QStringLiteral("riesig.pdf")));
    // The cast comes before the shift because 1 << 31 does not fit into a 32-bit int.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(1) << 31));
    huge.close();
    EXPECT_EQ(german_error(huge.fileName()),
              QStringLiteral("Die Datei „riesig.pdf“ ist zu groß, um gelesen zu werden."));
    // Just under the size bound: no "%PDF-" at its start, so refused unread.
    QFile zeros(dir.filePath(QStringLiteral("nullen.pdf")));
    // One byte less than the file refused for its size, so the two together fix the bound at
    // exactly 2 GiB.
    ASSERT_TRUE(zeros.open(QIODevice::WriteOnly) && zeros.resize((qint64(1) << 31) - 1));
    zeros.close();
    EXPECT_EQ(german_error(zeros.fileName()),
              QStringLiteral("Die Datei „nullen.pdf“ ist keine lesbare PDF-Datei oder ist "
                             "beschädigt."));

    // A PDF whose pages hold no text is not an error. It is read normally, and the notes tell the
    // user why the fields are empty.
    const Extraction scan =
        extract_invoice(write(QStringLiteral("scan.pdf"), painted_pdf({{}, {}})));
    // Trimmed because joining the two empty pages still leaves a line feed.
    EXPECT_EQ(scan.text.trimmed(), QString());
    EXPECT_EQ(scan.notes,
              (QStringList{QStringLiteral("Das PDF enthält keinen auslesbaren Text. OCR ist in "
                                          "dieser Version nicht enthalten."),
                           QStringLiteral("Keine Rechnungspositionen sicher erkannt.")}));
}

}  // namespace
}  // namespace tarvello::parser
