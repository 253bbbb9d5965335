// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/core/leitweg_id.h"

#include <gtest/gtest.h>

namespace tarvello {
namespace {

struct LeitwegCase {
    const char *id;
    // "" sound, "form" or "check" for the finding expected.
    const char *problem;
};

TEST(LeitwegId, FormAndCheckDigits) {
    const LeitwegCase cases[] = {
        {"04011000-1234512345-06", ""},
        {"991-33333TEST-33", ""},
        {"991-33333test-33", ""},  // letters count alike in either case
        {"04011000-45", ""},       // without the optional fine part
        {" 04011000-45 ", ""},
        {"04011000-1234512345-07", "check"},
        {"04011000-46", "check"},
        {"991-33333TEST-34", "check"},
        {"0-45", "form"},                                         // coarse part under two digits
        {"1234567890123-45", "form"},                             // over twelve
        {"04011000-1234512345", "form"},                          // no check digits
        {"04011000--06", "form"},                                 // empty fine part
        {"04011000-1234512345-6", "form"},                        // one check digit
        {"04011000-ABCDEFGHIJKLMNOPQRSTUVWXYZ12345-06", "form"},  // fine part over 30
        {"04011000-12345_12345-06", "form"},
    };
    for (const LeitwegCase &c : cases) {
        const auto problem = leitweg_id_problem(QString::fromUtf8(c.id));
        const std::string expected = c.problem;
        if (expected.empty()) {
            EXPECT_FALSE(problem.has_value()) << c.id << ": " << problem->toStdString();
        } else {
            ASSERT_TRUE(problem.has_value()) << c.id;
            EXPECT_EQ(problem->contains(QStringLiteral("Prüfziffern stimmen nicht")),
                      expected == "check")
                << c.id << ": " << problem->toStdString();
        }
    }
}

TEST(LeitwegId, OnlyReferencesShapedLikeOneAreTakenForOne) {
    EXPECT_TRUE(looks_like_leitweg_id(QStringLiteral("04011000-1234512345-06")));
    EXPECT_TRUE(looks_like_leitweg_id(QStringLiteral("04011000-45")));
    EXPECT_TRUE(looks_like_leitweg_id(QStringLiteral("991-")));
    EXPECT_FALSE(looks_like_leitweg_id(QStringLiteral("Bestellung 4711")));
    EXPECT_FALSE(looks_like_leitweg_id(QStringLiteral("PO-2024-17")));
    EXPECT_FALSE(looks_like_leitweg_id(QStringLiteral("4711")));
    EXPECT_FALSE(looks_like_leitweg_id(QStringLiteral("4711 / Einkauf")));
}

}  // namespace
}  // namespace tarvello
