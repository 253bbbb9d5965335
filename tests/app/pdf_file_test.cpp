// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "painted_invoice.h"

#include <QRegularExpression>

#include <stdexcept>

namespace tarvello::testing {
namespace {

using PdfFile = PaintedInvoice;

// The row mixes typographic quotes, umlauts and an italic cell so that more than plain letters has
// to find a font. The checks read the finished file with poppler's tools, so they hold for what
// was written and not for the paint calls.
TEST_F(PdfFile, IsAnA4PdfWithEveryFontEmbeddedAndXmpMetadata) {
    full_profile();
    set_rows({row("1", "Beratung — „Sonderzeichen“ äöüß", "10,00", "10", "9,00", "Kursiv")});
    const QString pdf = paint();

    const QString info = poppler(QStringLiteral("pdfinfo"), {pdf});
    // A4 is 210 × 297 mm; at 72 points per 25.4 mm that gives 595.28 × 841.89, so the height must
    // be reported rounded to 842 while the width may carry decimals.
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 842"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Metadata Stream:\\s+yes"))));

    // Below the two heading lines, one line per font; column "emb" must say yes.
    const QStringList fonts =
        poppler(QStringLiteral("pdffonts"), {pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
    // With an empty list the loop below would check nothing and the test would pass.
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString &font : fonts) {
        // "Arial", or Liberation Sans in its place where Arial is not installed.
        EXPECT_TRUE(font.contains(
            QRegularExpression(QStringLiteral("^([A-Z]{6}\\+)?(Arial|LiberationSans)"))))
            << font.toStdString();
        // The end of a line reads emb, sub, uni, then object number and generation; only emb is
        // held to yes, the other two may be either.
        EXPECT_TRUE(font.contains(
            QRegularExpression(QStringLiteral("\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$"))))
            << font.toStdString();
    }
}

TEST_F(PdfFile, UnwritablePlaceIsAGermanFailure) {
    // Nothing here creates the folder "fehlt"; the missing parent is what makes the place
    // unwritable.
    const QString path = folder.filePath(QStringLiteral("fehlt/rechnung.pdf"));
    try {
        window->_paint_invoice_to_pdf_file(path);
        FAIL() << "no failure";
    } catch (const std::runtime_error &failure) {
        // Only the start is compared, so a reason may follow the sentence.
        EXPECT_TRUE(QString::fromUtf8(failure.what())
                        .startsWith(QStringLiteral("Die Rechnung konnte nicht als PDF-Datei „") +
                                    path + QStringLiteral("“ gezeichnet werden.")))
            << failure.what();
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

}  // namespace
}  // namespace tarvello::testing
