// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Property test: random German amount texts read and written by _to_decimal and
// _money must agree with an independent reading in Python's decimal module.
#include "tarvello/core/german_amount.h"

#include "ci_skip.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

#include <random>

namespace tarvello {
namespace {

// Mostly plausible amounts (groups, cents, signs, currency and percent signs,
// spaces), some of them spoilt by a stray character.
QString random_amount_text(std::mt19937 &random) {
    // The numbers of std::mt19937 are fixed by the C++ standard, those of the library's
    // distributions are not. Taking a plain remainder therefore keeps the texts of a seed from
    // depending on the library's distributions. chance(40) holds for the remainders 0 to 39.
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    auto digits = [&](int count) {
        QString text;
        for (int i = 0; i < count; ++i) {
            text += QChar(u'0' + static_cast<char16_t>(random() % 10));
        }
        return text;
    };
    // One to 22 digits, leading zeros included, so that some amounts exceed what a 64-bit integer
    // holds.
    QString whole = digits(1 + static_cast<int>(random() % 22));
    if (chance(40)) {  // thousands points
        // Points go in from the right, so the positions still to come do not shift: 1234567
        // becomes 1234.567 at 4 and 1.234.567 at 1. Stopping above 0 keeps 123 from becoming .123.
        for (int at = whole.size() - 3; at > 0; at -= 3) {
            whole.insert(at, QLatin1Char('.'));
        }
    }
    QString text = whole;
    if (chance(70)) {
        // Zero to four decimals may follow, so a text can end in a bare comma or point, and can
        // have more decimals than cents.
        text += (chance(80) ? QLatin1Char(',') : QLatin1Char('.')) +
                digits(static_cast<int>(random() % 5));
    }
    if (chance(20)) {
        text.prepend(chance(50) ? QLatin1Char('-') : QLatin1Char('+'));
    }
    if (chance(15)) {
        text.prepend(QStringLiteral("€ "));
    }
    if (chance(15)) {
        text += chance(50) ? QStringLiteral(" €") : QStringLiteral(" %");
    }
    if (chance(10)) {
        text = QStringLiteral(" \t") + text + QStringLiteral("\u00a0");
    }
    // The stray character may land at the very end as well, hence size() + 1. It may also be a
    // digit, a blank or a sign that leaves the text readable, so a spoilt text is not necessarily
    // one without a value.
    if (chance(12)) {
        static const QString noise = QStringLiteral("..,,-+ a\u00a0e€%1");
        const int at = static_cast<int>(random() % (text.size() + 1));
        text.insert(at, noise[static_cast<int>(random() % noise.size())]);
    }
    return text;
}

QString json_string(const QString &text) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
            quoted += QLatin1Char('\\');
        }
        if (c.unicode() < 0x20) {
            quoted += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            quoted += c;
        }
    }
    return quoted + QLatin1Char('"');
}

TEST(AmountOracle, AgreesWithPythonDecimalOnRandomTexts) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        QUITTORA_SKIP_OR_FAIL_IN_CI("python3 is not installed; the oracle cannot run");
    }
    const unsigned seed = 20261220;
    std::mt19937 random(seed);
    QStringList texts;
    QByteArray input;
    for (int i = 0; i < 4000; ++i) {
        texts << random_amount_text(random);
        input += json_string(texts.back()).toUtf8() + '\n';
    }

    QProcess oracle;
    oracle.start(python, {QStringLiteral(QUITTORA_SOURCE_DIR "/tests/core/amount_oracle.py")});
    ASSERT_TRUE(oracle.waitForStarted());
    oracle.write(input);
    // Closing the channel marks the end of the input. A script that reads until then would
    // otherwise keep waiting until the 60 seconds below are over.
    oracle.closeWriteChannel();
    ASSERT_TRUE(oracle.waitForFinished(60000));
    ASSERT_EQ(oracle.exitCode(), 0) << oracle.readAllStandardError().toStdString();
    // Only the empty part after the last line break may be dropped here. A text without a value
    // must therefore still answer with a line of its own, the "-" used below.
    const QStringList expected = QString::fromUtf8(oracle.readAllStandardOutput())
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Answers are matched to texts by position alone, so a missing or surplus line would shift the
    // comparisons after it.
    ASSERT_EQ(expected.size(), texts.size());

    int amounts = 0;
    for (int i = 0; i < texts.size(); ++i) {
        const auto value = _to_decimal(texts[i]);
        // "-" cannot be mistaken for an amount, since the money form contains digits.
        const QString ours = value ? _money(*value) : QStringLiteral("-");
        amounts += value.has_value();
        EXPECT_EQ(ours, expected[i])
            << "seed " << seed << ", text \"" << texts[i].toStdString() << "\"";
    }
    // The generator must exercise both outcomes, or the test proves nothing.
    EXPECT_GT(amounts, texts.size() / 2);
    EXPECT_LT(amounts, texts.size());
}

}  // namespace
}  // namespace tarvello
