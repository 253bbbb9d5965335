// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/text_helpers.h"
#include "tarvello/parser/extraction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "qstring_printer.h"
#include "random_text.h"

#include <gtest/gtest.h>

namespace tarvello::parser {
namespace {

// Checks the small text functions that the import builds on: dates, amounts, labelled amounts and
// lines. Fixed examples pin down the edge cases. Where a function takes a faster way than the
// plain pattern, random texts are put through both ways and the results have to agree; the
// generators have fixed seeds, so a failing text comes up again on the next run. The last test
// goes through extract_invoice itself, with files whose names and contents disagree.
struct Case {
    const char *input;
    const char *expected;
};

// The parts are only rearranged, not checked against the calendar: "31.02.2016" becomes
// "2016-02-31". A two-digit year or a word before the date means that it is no whole date, and the
// text comes back merely trimmed.
TEST(NormaliseDate, WholeDatesBecomeIsoAndAnythingElseComesBackTrimmed) {
    const Case cases[] = {
        {"5.3.2016", "2016-03-05"},
        {"05/03.2016", "2016-03-05"},
        {" 2016-03-05 ", "2016-03-05"},
        {"31.02.2016", "2016-02-31"},
        {"  März ", "März"},
        {"05.03.16", "05.03.16"},
        {"am 05.03.2016", "am 05.03.2016"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(normalise_date(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected))
            << c.input;
    }
}

TEST(AmountHelpers, CleanAndConvertReadAmounts) {
    EXPECT_EQ(_amount(QStringLiteral("1 234,56 EUR")), QStringLiteral("1234,56"));
    EXPECT_EQ(_amount(QStringLiteral("- 50,00 €")), QStringLiteral("-50,00"));
    // The no-break space goes, but the lower-case "eur" stays: only the upper-case form is
    // removed.
    EXPECT_EQ(_amount(QStringLiteral("12,00\u00a0eur")), QStringLiteral("12,00eur"));
    // Decimal takes digits and exponent, so this is 1234.56. With a comma present the points are
    // thousands separators; without one, as in the next line, a single point is the decimal sign.
    EXPECT_EQ(_decimal_amount(QStringLiteral("1.234,56")), Decimal(123456, -2));
    EXPECT_EQ(_decimal_amount(QStringLiteral(" 1234.56 ")), Decimal(123456, -2));
    // Two points and no comma leave no reading as a number.
    EXPECT_THROW(_decimal_amount(QStringLiteral("1.234.56")), InvalidAmountError);
}

// The amounts of `text` by the plain pattern and by _all_amounts.
std::pair<QStringList, QStringList> amounts_both_ways(const QString &text) {
    // Static, so that the pattern is built once and not again for each of the thousands of texts.
    static const QRegularExpression plain(AMOUNT, kSensitive);
    std::pair<QStringList, QStringList> result;
    for (auto it = plain.globalMatch(text); it.hasNext();) {
        result.first.append(it.next().captured());
    }
    for (const QRegularExpressionMatch &m : _all_amounts(text)) {
        result.second.append(m.captured());
    }
    return result;
}

TEST(AmountPattern, MatchesInsideDigitRunsLikeTheUnguardedPattern) {
    const char *lines[] = {
        "123,456",
        "12.345",
        "1.234,56",
        "1234.567,89",
        "-5,00 und 5-3,00",
        "123,4567,89",
        "1.234.567",
        "99999999999999,991",
        "x 1.2345,67 y 0,5 1,00.00,01",
    };
    for (const char *line : lines) {
        const auto [expected, found] = amounts_both_ways(QString::fromUtf8(line));
        EXPECT_EQ(found, expected) << line;
    }
    // Random texts over the characters amounts are made of.
    std::mt19937 random(4711);
    const QString alphabet = QStringLiteral("0123456789.,- x");
    // random_text stays below the given size, so the texts have 0 to 23 characters and the empty
    // text is among them.
    for (int round = 0; round < 3000; ++round) {
        const QString text = random_text(random, alphabet, 24);
        const auto [expected, found] = amounts_both_ways(text);
        // ASSERT stops at the first text that differs instead of reporting up to 3,000 of them.
        ASSERT_EQ(found, expected) << text.toStdString();
    }
    // An amount ends after two decimals even when more digits follow. These literal results are
    // needed because the comparison above takes its expectation from AMOUNT and would follow a
    // change of it.
    EXPECT_EQ(_all_amounts(QStringLiteral("123,456")).first().captured(), QStringLiteral("123,45"));
    EXPECT_EQ(_all_amounts(QStringLiteral("12.345")).first().captured(), QStringLiteral("12.34"));
}

TEST(FindAmount, TakesTheLastLabelledAmountAcrossLineBreaks) {
    // The longer label comes first, as alternatives in a pattern are tried from left to right.
    const QString labels = QStringLiteral("Nettobetrag|Netto");
    EXPECT_EQ(_find_amount(QStringLiteral("Nettobetrag:\n  \n 1.000,00 €"), labels),
              QStringLiteral("1.000,00"));
    // The later amount wins, and the label is found in lower case too.
    EXPECT_EQ(_find_amount(QStringLiteral("Netto 10,00\nnettobetrag: EUR 20,00"), labels),
              QStringLiteral("20,00"));
    // "EUR" may stand between label and amount, but neither "€" nor another word may.
    EXPECT_EQ(_find_amount(QStringLiteral("Nettobetrag: € 10,00"), labels), QString());
    EXPECT_EQ(_find_amount(QStringLiteral("Nettobetrag gesamt 10,00"), labels), QString());
    EXPECT_EQ(_find_amount(QStringLiteral("kein Betrag"), labels), QString());
}

TEST(Lines, SplitAtEveryUnicodeBreakAndCleanWhitespace) {
    // "\r\n" is one break, not two. The doubled "\n" yields an empty line, while the break at the
    // very end adds none.
    const QString text = QString::fromUtf8("a\nb\rc\r\nd\ve\ff\x1cg\x1dh\x1ei") + QChar(0x85) +
                         QStringLiteral("j") + QChar(0x2028) + QStringLiteral("k") + QChar(0x2029) +
                         QStringLiteral("l\n\nm\n");
    EXPECT_EQ(_split_lines(text),
              (QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "", "m"}));
    // U+001F is no break, unlike its three neighbours below. The literal is in two pieces because
    // "b" is a hexadecimal digit and would otherwise be read as part of the escape.
    EXPECT_EQ(_split_lines(QStringLiteral("a\x1f"
                                          "b")),
              QStringList{QStringLiteral("a\x1f"
                                         "b")});
    EXPECT_EQ(_clean_line(QStringLiteral(" \t 2\u00a0 Std.\u2003Beratung  ")),
              QStringLiteral("2 Std. Beratung"));
}

// The one search of the whole text marks the lines each line's own search
// would: at every kind of break, with words at the ends of lines, and with
// breaks at the start and end of the text.
TEST(Lines, HoldingAWordAreTheLinesWhoseOwnSearchFindsIt) {
    const QRegularExpression word(QStringLiteral("zahl|pos"), kInsensitive);
    std::mt19937 random(23);
    // Few letters, mostly those of the two words, so that the words turn up by chance and sit
    // right beside the breaks.
    const QString alphabet = QStringLiteral("zahlpos ZAHL\n\r\v\f\x1c\x1d\x1e") + QChar(0x85) +
                             QChar(0x2028) + QChar(0x2029);
    for (int round = 0; round < 2000; ++round) {
        const QString text = random_text(random, alphabet, 40);
        QList<bool> expected;
        for (const QString &line : _split_lines(text)) {
            expected.append(word.match(line).hasMatch());
        }
        // Comparing whole lists also checks that both ways count the same number of lines.
        EXPECT_EQ(lines_holding(text, word), expected) << text.toStdString();
    }
}

TEST(ExtractInvoice, ChoosesTheReaderByExtensionOnly) {
    const QString refused =
        QStringLiteral("Unterstützt werden PDF-, DOCX-, XLSX- und XML-Dateien.");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // ".pdf" is a bare name without an extension, and in "rechnung.pdf.txt" only the last part
    // counts.
    for (const char *name : {"rechnung", ".pdf", "rechnung.doc", "rechnung.xls", "rechnung.txt",
                             "rechnung.", "rechnung.pdf.txt"}) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Every file starts like a PDF, so a choice made by content would not give the refusal
        // expected here.
        file.write("%PDF-1.4\n");
        file.close();
        try {
            extract_invoice(path);
            ADD_FAILURE() << name << " was read";
        } catch (const ImportError &error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), refused) << name;
        }
    }
    // The upper-case extension reaches the PDF reader, which refuses the content.
    try {
        // No such file has been written, so the message about opening it shows that the extension
        // was accepted.
        extract_invoice(dir.filePath(QStringLiteral("Rechnung.PDF")));
        ADD_FAILURE() << "a missing file was read";
    } catch (const ImportError &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("Die Datei „Rechnung.PDF“ konnte nicht geöffnet werden."));
    }
    EXPECT_THROW(extract_invoice(dir.filePath(QStringLiteral("rechnung.pdf.docx"))), ImportError);
}

}  // namespace
}  // namespace tarvello::parser
