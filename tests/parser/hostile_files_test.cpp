// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Files made to exhaust or freeze the import: each gives a German error or a
// clean result within the worker's bounds, which are small here.
#include "tarvello/parser/extraction.h"
#include "tarvello/parser/worker_read.h"

#include "office_files.h"
#include "qstring_printer.h"
#include "raw_pdf.h"
#include "test_files.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace tarvello::parser {
namespace {

using namespace testing;
using namespace std::chrono_literals;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves a huge range of addresses for its shadow memory, so a process under
// such a limit could not start. Cases that rely on memory running out are left out in that build.
constexpr bool kMemoryCapped = false;  // the worker runs without an address-space limit
#else
constexpr bool kMemoryCapped = true;
#endif

// 256 MiB, 1.5 seconds and 16 MiB. The cast comes before the shift, so the sizes are computed in
// 64 bits. Tests that need tighter bounds change a copy.
const ReadLimits kSmall{qint64(256) << 20, 1500ms, qint64(16) << 20};

// A PDF of `pages` pages that all show the one content stream `content`,
// stored deflated.
QByteArray pdf_sharing_content(int pages, const QByteArray &content) {
    // Repeated operators shrink to very little at level 9, so the files stay small on disk and
    // cost time or memory only when they are read.
    const QByteArray deflated = qCompress(content, 9).mid(4);  // zlib stream without Qt's length
    QByteArray kids;
    // Objects 1 to 3 are the catalog, the page tree and the stream, so pages start at 4. Two pages
    // give "4 0 R 5 0 R ".
    for (int i = 0; i < pages; ++i) {
        kids += QByteArray::number(4 + i) + " 0 R ";
    }
    // The place in this list is the object number that the references use, so an object added in
    // front would break them. The stream length is that of the deflated bytes, not of the content.
    QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>",
        "<< /Length " + QByteArray::number(deflated.size()) + " /Filter /FlateDecode >>\nstream\n" +
            deflated + "\nendstream",
    };
    // Each page points to object 3, so a reader has to run the same stream once per page. 45 MB of
    // operators on 16 pages make 720 MB of work from one stored copy.
    for (int i = 0; i < pages; ++i) {
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 3 0 R >>");
    }
    return ::tarvello::testing::raw_pdf(objects);
}

// Gives the tests a temporary folder with helpers to write files, and turns each import into one
// string to compare.
class HostileFiles : public ::testing::Test, protected ::tarvello::testing::TestFiles {
protected:
    // The prefix keeps a successful read apart from an error message, and a document without text
    // gives just "(read) ". The text is cut to 40 characters to keep failure output short. Errors
    // of other types are caught too, so their message shows up in the comparison.
    QString outcome(const QString &path, const ExtractionControl &control = {},
                    const ReadLimits &limits = kSmall) {
        try {
            const Extraction result =
                extract_invoice_file(QFile::encodeName(path), control, limits);
            return QStringLiteral("(read) ") + result.text.left(40);
        } catch (const std::exception &error) {
            return QString::fromUtf8(error.what());
        }
    }
};

TEST_F(HostileFiles, PdfsThatExhaustPopplerEndAsTooComplex) {
    // Each made to run for far longer than the bound allows (pdftotext takes
    // 6 s for the bomb, a minute for the shared stream).
    ReadLimits limits = kSmall;
    // The bound is cut to a third so that the cases end quickly.
    limits.time = 500ms;
    // This matrix is the identity: it changes nothing on the page, so the reader works without
    // producing text. Three million lines of 15 bytes make 45 MB.
    const QByteArray busy = QByteArray("1 0 0 1 0 0 cm\n").repeated(3000000);
    struct Case {
        const char *name;
        QByteArray pdf;
        bool needs_memory_cap;
    };
    // "q" saves the graphics state and is never undone here, so the first file fills memory with
    // four million saved states and needs the memory cap to end. The other two just take time: one
    // through its 16 pages, one through twice the operators on a single page.
    const Case cases[] = {
        {"verschachtelt.pdf", pdf_sharing_content(1, QByteArray("q ").repeated(4000000)), true},
        {"geteilt.pdf", pdf_sharing_content(16, busy), false},
        {"bombe.pdf", pdf_sharing_content(1, busy + busy), false},
    };
    for (const Case &c : cases) {
        if (c.needs_memory_cap && !kMemoryCapped) {
            continue;
        }
        const QString name = QString::fromUtf8(c.name);
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(outcome(write(name, c.pdf), {}, limits),
                  QStringLiteral("„%1“ ist zu komplex, um gelesen zu werden.").arg(name));
        // Far above the 500 ms bound to leave room for slow machines, yet low enough to notice a
        // worker that is not stopped. The time includes writing the file.
        EXPECT_LT(timer.elapsed(), 10000) << c.name;
    }
}

TEST_F(HostileFiles, CancellingEndsTheWorkerAtOnce) {
    const QString path =
        write(QStringLiteral("lang.pdf"),
              pdf_sharing_content(16, QByteArray("1 0 0 1 0 0 cm\n").repeated(3000000)));
    int asked = 0;
    ExtractionControl control;
    // Answers no three times and yes on the fourth call. The count of 4 below shows that nobody
    // asks again after the yes. The fourth question has to come within the 1.5 seconds of kSmall,
    // or the error would be the one for a file that is too complex.
    control.cancelled = [&asked] { return ++asked > 3; };
    EXPECT_EQ(outcome(path, control), QStringLiteral("Das Einlesen wurde abgebrochen."));
    EXPECT_EQ(asked, 4);
}

// The text refers to the entity x, which only the given document type can define. A reader that
// resolved entities would have to follow whatever that declaration says.
QByteArray word_part(const QByteArray &doctype) {
    return "<?xml version=\"1.0\"?>" + doctype +
           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
           "<w:body><w:p><w:r><w:t>Text &x;</w:t></w:r></w:p></w:body></w:document>";
}

// The four files with a document type expect the same message, whatever their entities do: the
// declaration itself is refused. The other cases are about the archive around the XML.
TEST_F(HostileFiles, ZipAndXmlAttacksGiveGermanErrorsOrCleanResults) {
    const QString doctype_refused = QStringLiteral(
        "Die Datei „%1“ ist beschädigt: Der Teil „word/document.xml“ enthält eine "
        "Dokumenttyp-Deklaration.");
    // Ten characters in a, and each of the ten levels from b to k repeats the one before ten
    // times. Expanding k would give 10 to the power of 11 characters.
    QByteArray laughs = "<!DOCTYPE w:document [<!ENTITY a \"hahahahaha\">";
    for (char level = 'b'; level <= 'k'; ++level) {
        // The repetition applies to the whole reference, so level b becomes "&a;" ten times. The
        // cast is needed because level - 1 is an int.
        laughs += QByteArray("<!ENTITY ") + level + " \"" +
                  QByteArray("&").append(char(level - 1)).append(';').repeated(10) + "\">";
    }
    laughs += "<!ENTITY x \"&k;\">]>";
    const QByteArray external = "<!DOCTYPE w:document [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>";
    // The two entities name each other, so expanding them would have no end.
    const QByteArray looped = "<!DOCTYPE w:document [<!ENTITY x \"&y;\"><!ENTITY y \"&x;\">]>";
    const QByteArray network = "<!DOCTYPE w:document SYSTEM \"http://192.0.2.1/dtd\">";
    const QByteArray zeros(10 << 20, '\0');
    // The finished archive is read back because two cases need its raw bytes, once whole and once
    // cut in half. A zip keeps its directory at the end, so the half has lost it and counts as
    // damaged, not as too complex.
    const QString bomb_path = dir.filePath(QStringLiteral("bombe.docx"));
    write_zip(bomb_path, {{QStringLiteral("word/document.xml"), zeros}});
    QFile bomb(bomb_path);
    ASSERT_TRUE(bomb.open(QIODevice::ReadOnly));
    const QByteArray bomb_bytes = bomb.readAll();

    struct Case {
        const char *name;
        ZipEntries entries;  // or raw bytes when empty
        QByteArray raw;
        QString expected;
    };
    // The last two rows show that a missing main part is treated differently: the Word file reads
    // as empty, the Excel file gives an error.
    const Case cases[] = {
        {"lachen.docx", {{"word/document.xml", word_part(laughs)}}, {}, doctype_refused},
        {"extern.docx", {{"word/document.xml", word_part(external)}}, {}, doctype_refused},
        {"schleife.docx", {{"word/document.xml", word_part(looped)}}, {}, doctype_refused},
        {"netz.docx", {{"word/document.xml", word_part(network)}}, {}, doctype_refused},
        {"bombe.docx",
         {},
         bomb_bytes,
         QStringLiteral("„bombe.docx“ ist zu komplex, um gelesen zu werden.")},
        {"kurz.docx",
         {},
         bomb_bytes.left(bomb_bytes.size() / 2),
         QStringLiteral("Die Datei „kurz.docx“ ist kein lesbares Office-Dokument oder ist "
                        "beschädigt.")},
        // A name is only a name: nothing is written anywhere, the document part is missing.
        {"pfad.docx",
         {{"../word/document.xml", word_file("<w:p/>").first().second}},
         {},
         QStringLiteral("(read) ")},
        {"pfad.xlsx",
         {{"../xl/workbook.xml", "<workbook/>"}},
         {},
         QStringLiteral("Die Datei „pfad.xlsx“ ist keine lesbare Excel-Datei oder ist "
                        "beschädigt.")},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        QString path = dir.filePath(name);
        // Rows without entries are written byte for byte, the others are packed into an archive
        // here.
        if (c.entries.isEmpty()) {
            path = write(name, c.raw);
        } else {
            write_zip(path, c.entries);
        }
        EXPECT_EQ(outcome(path), c.expected.arg(name)) << c.name;
    }
}

// Well-formed files that need more memory than a reader has: never "damaged".
TEST_F(HostileFiles, RunningOutOfMemoryIsTooComplexNeverDamaged) {
    // Without the limit the files would not run out of memory, so the expected error could not
    // come.
    if (!kMemoryCapped) {
        GTEST_SKIP() << "the reader runs without an address-space limit";
    }
    ReadLimits limits = kSmall;
    // Half of the usual bound, so that 200000 rows or paragraphs are enough to exceed it.
    limits.memory_bytes = qint64(128) << 20;
    QString rows;
    for (int row = 1; row <= 200000; ++row) {
        const QString number = QString::number(row);
        // Each row has three cells with their own references, such as A7, B7 and C7, which makes
        // 600000 cells in the sheet.
        rows += sheet_row(row, {number_cell("A" + number, number), number_cell("B" + number, "1"),
                                number_cell("C" + number, "2")});
    }
    const QString sheet = dir.filePath(QStringLiteral("gross.xlsx"));
    write_zip(sheet, excel_file({{QStringLiteral("Rechnung"), rows}}));
    QString paragraphs;
    for (int paragraph = 0; paragraph < 200000; ++paragraph) {
        paragraphs += word_paragraph(QStringLiteral("Zeile"));
    }
    const QString document = dir.filePath(QStringLiteral("gross.docx"));
    write_zip(document, word_file(paragraphs));
    for (const QString &path : {sheet, document}) {
        const QString name = QFileInfo(path).fileName();
        EXPECT_EQ(outcome(path, {}, limits),
                  QStringLiteral("„%1“ ist zu komplex, um gelesen zu werden.").arg(name));
    }
}

TEST_F(HostileFiles, AFileNameThatIsNoUtf8OpensAndReadsInMessages) {
    // The byte E4 is "ä" in Latin-1, but in UTF-8 it would have to be followed by two more bytes
    // of the same character. The dot ends the hex escape, so the literal needs no split.
    const QByteArray name = QByteArray("rechnung-\xE4.docx");
    // Joined as bytes, because a QString cannot carry the single byte through unchanged.
    const QByteArray path = QFile::encodeName(dir.path()) + "/" + name;
    const QString written = dir.filePath(QStringLiteral("fixture.docx"));
    write_zip(written, word_file(word_paragraph(QStringLiteral("Rechnung Nr. 42"))));
    // The helper that writes archives takes a QString, so the file is written under a plain name
    // first and then renamed through the system call.
    ASSERT_EQ(::rename(QFile::encodeName(written).constData(), path.constData()), 0);
    // The temporary folder cannot remove a name that is no UTF-8; the test does.
    const struct Unlink {
        QByteArray path;
        // Runs when the test body ends, also after an exception, and so before the fixture removes
        // its folder.
        ~Unlink() { ::unlink(path.constData()); }
    } remove_afterwards{path};
    // The path goes in as bytes and must reach the file unchanged, so a detour through QString
    // would make this fail.
    EXPECT_EQ(extract_invoice_file(path, {}).text, QStringLiteral("Rechnung Nr. 42"));
    try {
        // No file has this name. The message has to be valid text all the same, so the odd byte
        // appears in it as the replacement character.
        extract_invoice_file(path + ".pdf", {});
        ADD_FAILURE() << "a missing file was read";
    } catch (const ImportError &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("Die Datei „rechnung-\uFFFD.docx.pdf“ konnte nicht geöffnet "
                                 "werden."));
    }
}

}  // namespace
}  // namespace tarvello::parser
