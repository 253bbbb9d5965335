// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/io/shown_path.h"

#include <gtest/gtest.h>

namespace tarvello {
namespace {

// A short path comes back unchanged, while a 60024-character one shrinks to 120, one of them the
// ellipsis, with the start and the whole file name kept.
TEST(ShownPath, LongPathsAreCutInTheMiddleKeepingStartAndName) {
    EXPECT_EQ(io::shown_path(QStringLiteral("/home/anna/Rechnung.pdf")),
              QStringLiteral("/home/anna/Rechnung.pdf"));
    const QString name = QStringLiteral("/home/anna/") + QString(60000, QLatin1Char('a')) +
                         QStringLiteral("/Rechnung.pdf");
    const QString shown = io::shown_path(name);
    EXPECT_EQ(shown.size(), 120);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/home/anna/aaa")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("aaa/Rechnung.pdf")));
    EXPECT_EQ(shown.count(QChar(0x2026)), 1);
    // A character outside the basic plane is never cut in two.
    const QString emoji =
        QString(59, QLatin1Char('b')) + QString::fromUtf8("😀") + QString(100, QLatin1Char('c'));
    // The 59 letters put the surrogate pair at indexes 59 and 60, so a head of 60 units would end
    // between its halves. The validity check also catches a half left after the ellipsis.
    const QString cut = io::shown_path(emoji);
    EXPECT_FALSE(cut.at(cut.indexOf(QChar(0x2026)) - 1).isHighSurrogate());
    EXPECT_TRUE(cut.isValidUtf16());
}

}  // namespace
}  // namespace tarvello
