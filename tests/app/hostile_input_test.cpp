// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "painted_invoice.h"
#include "tarvello/print/invoice_painter.h"

#include <QFile>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QtEndian>

#include <zlib.h>

namespace tarvello::testing {
namespace {

using HostileInput = PaintedInvoice;

// Appends one PNG chunk: length, type, data and checksum, with both numbers in big-endian order.
// The length counts the data alone, while the CRC covers type and data. An empty IEND chunk thus
// takes 12 bytes: a length of 0, four letters and the CRC. The type must have four characters.
void append_chunk(QByteArray &png, const char *type, const QByteArray &data) {
    const QByteArray body = QByteArray(type, 4) + data;
    uchar length[4];
    qToBigEndian<quint32>(static_cast<quint32>(data.size()), length);
    uchar crc[4];
    qToBigEndian<quint32>(
        static_cast<quint32>(::crc32(0, reinterpret_cast<const Bytef *>(body.data()),
                                     static_cast<uInt>(body.size()))),
        crc);
    png += QByteArray(reinterpret_cast<const char *>(length), 4) + body +
           QByteArray(reinterpret_cast<const char *>(crc), 4);
}

// A white grey-scale PNG of side × side pixels, deflated row by row, so that the
// test never holds the image itself.
QByteArray huge_png(int side) {
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(side, header.data());
    qToBigEndian<quint32>(side, header.data() + 4);
    header[8] = 8;  // bit depth; colour type 0 (grey), no interlace
    z_stream stream{};
    // Window bits of 15 wrap the stream in a zlib header and trailer, which PNG requires for its
    // image data; a negative value would give bare deflate data.
    deflateInit2(&stream, 1, Z_DEFLATED, 15, 8, Z_RLE);  // runs of one byte: fast
    // Each PNG row starts with a filter byte, hence side + 1. The same buffer serves for every
    // row, so a side of 20,000 needs 20,001 bytes here instead of about 400 million for the whole
    // image.
    QByteArray row(side + 1, '\xff');
    row[0] = 0;  // filter: none
    QByteArray deflated;
    QByteArray out(1 << 16, '\0');
    // Runs once more than there are rows: rounds 0 to side - 1 each feed one row, and the last
    // feeds nothing and only finishes the stream.
    for (int line = 0; line <= side; ++line) {
        const bool last = line == side;
        stream.next_in = reinterpret_cast<Bytef *>(row.data());
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        int status = Z_OK;
        // A full output buffer may mean that more is waiting, so deflate is called again until it
        // leaves room. The last round also goes on until Z_STREAM_END, without which the stream
        // would lack its end.
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out.data());
            stream.avail_out = static_cast<uInt>(out.size());
            status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            deflated.append(out.constData(), out.size() - static_cast<int>(stream.avail_out));
        } while (stream.avail_out == 0 || (last && status != Z_STREAM_END));
    }
    deflateEnd(&stream);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    append_chunk(png, "IHDR", header);
    append_chunk(png, "IDAT", deflated);
    append_chunk(png, "IEND", QByteArray());
    return png;
}

// Dropping empty parts keeps the final line break from counting as a line. A PDF without images
// gives 2 - 2 = 0, whereas empty output gives -2 and so does not pass for "no images".
int image_count(const QString &pdf) {
    // Two heading lines, then one line per image.
    return poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
               .split('\n', Qt::SkipEmptyParts)
               .size() -
           2;
}

// A4 is 595 × 842 points; the frame leaves 18 mm (51 points) on every side.
constexpr qreal kFrameLeft = 51.0;
// A4 is 595.28 points wide, which puts the right edge of the frame at 544.28.
constexpr qreal kFrameRight = 595.28 - 51.0;

TEST_F(HostileInput, LogoThatIsNoImageOrTooLargeToReadPaintsTheInvoiceWithoutIt) {
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    // The first file cannot be decoded at all. The second is a well-formed PNG that is small on
    // disk but holds 400 million pixels.
    const Case cases[] = {
        {"kein_bild.png", QByteArray("Dies ist kein Bild.")},
        {"riesig.png", huge_png(20000)},
    };
    for (const Case &c : cases) {
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        set_profile(QStringLiteral("logo_path"), path);
        set_rows({row("1", "Arbeit", "5,00", "", "5,00")});
        const QString pdf = paint();
        EXPECT_EQ(image_count(pdf), 0) << c.name;
        // The total shows that painting went on to the end of the invoice without the logo.
        EXPECT_TRUE(layout_text(pdf).contains(QStringLiteral("Gesamtbetrag"))) << c.name;
    }
    // A readable logo is drawn once, for comparison.
    QImage logo(400, 100, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    const QString path = folder.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(logo.save(path));
    set_profile(QStringLiteral("logo_path"), path);
    // Proves that image_count sees a painted logo, so the zeros above mean that it was left out.
    EXPECT_EQ(image_count(paint()), 1);
}

TEST_F(HostileInput, WordOfFiveThousandLettersStaysInsideItsColumn) {
    // The second row shows that the table carries on after the long word.
    set_rows({row("1", QString(5000, QLatin1Char('x')), "1,00", "", "1,00"),
              row("2", QStringLiteral("Danach"), "2,00", "", "2,00")});
    const QString pdf = paint();
    bool long_word_seen = false;
    for (const PlacedWord &word : placed_words(pdf)) {
        // Half a point of tolerance absorbs rounding in the reported boxes. Messages show only the
        // first 20 letters, as a piece of the long word may be very long.
        EXPECT_GE(word.box.left(), kFrameLeft - 0.5) << word.text.left(20).toStdString();
        EXPECT_LE(word.box.right(), kFrameRight + 0.5) << word.text.left(20).toStdString();
        // Compares with the edge of the paper, not with the frame.
        EXPECT_LT(word.box.bottom(), 842) << word.text.left(20).toStdString();
        long_word_seen = long_word_seen || word.text.startsWith(QStringLiteral("xxxxxxxxxx"));
    }
    // Guards against a vacuous pass: if no words were found, or the long one were dropped, the
    // loop would not complain.
    EXPECT_TRUE(long_word_seen);
    const QString text = layout_text(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Danach")));
    // The rows add up to 3,00 net, and 19 percent tax adds 0,57. In the pattern, " +" stands for
    // one or more spaces, as the layout decides the gap.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Gesamtbetrag +3,57 €"))));
}

// The painter alone: a table of 2,000 rows in the window costs far more than painting it.
TEST_F(HostileInput, TwoThousandPositionsGiveNumberedPagesAndTheFullSum) {
    InvoiceFields invoice;
    // At one cent each, 2,000 rows make 20,00 net, and every row left out of the sum would lower
    // it by a cent.
    invoice.rows.assign(2000, row("1", "Artikel", "0,01", "", "0,01"));
    const QString pdf = folder.filePath(QStringLiteral("lang.pdf"));
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(96);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    paint_invoice(printer, invoice, CompanyProfile(), default_tax_modes()[0]);
    const int pages = page_count(pdf);
    // The bounds allow 51 to 69 pages, about 29 to 39 rows a page on average, so small layout
    // changes do not break the test.
    EXPECT_GT(pages, 50);
    EXPECT_LT(pages, 70);
    // Only the last page is read: the sum must stand there, and its printed number must equal the
    // page count of the PDF.
    const QString last = layout_text(pdf, pages);
    EXPECT_TRUE(last.contains(QStringLiteral("Seite %1").arg(pages)));
    EXPECT_TRUE(last.contains(QRegularExpression(QStringLiteral("Nettobetrag +20,00 €"))));
}

}  // namespace
}  // namespace tarvello::testing
