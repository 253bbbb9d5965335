// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/core/invoice_numbers.h"

#include <gtest/gtest.h>

namespace tarvello {
namespace {

TEST(NextInvoiceNumber, CountsOnFromTheHighestNumberOfTheSameForm) {
    // A fixed day keeps the year and month in the patterns constant: {JJJJ} is 2025, {JJ} is 25
    // and {MM} is 03.
    const QDate today(2025, 3, 7);
    struct Case {
        const char *name;
        QStringList taken;  // newest first
        QString pattern;
        QString expected;
    };
    // Without a pattern, the newest number that has digits sets the form, and its last run of
    // digits is the counter. RE-2023-0900 therefore does not count for RE-2024-0003, which leads
    // to 0004. Leading zeros are kept, and 999 grows to 1000. With a pattern, the count of N is
    // the least width: 41 under {NNN} leads to 042. The 21 nines exceed a 64-bit integer and must
    // still carry.
    const Case cases[] = {
        {"nothing to count from", {}, "", ""},
        {"no digits anywhere", {"Entwurf", "ABC"}, "", ""},
        {"the next of the newest", {"RE-2024-0042"}, "", "RE-2024-0043"},
        {"gaps are not filled",
         {"RE-2024-0005", "RE-2024-0001", "RE-2024-0002"},
         "",
         "RE-2024-0006"},
        {"highest, not newest", {"RE-2024-0003", "RE-2024-0041"}, "", "RE-2024-0042"},
        {"other forms do not count",
         {"RE-2024-0003", "AB-9999", "RE-2023-0900"},
         "",
         "RE-2024-0004"},
        {"numbers without digits are skipped", {"Entwurf", "17"}, "", "18"},
        {"a full counter grows", {"R-999"}, "", "R-1000"},
        {"text after the counter stays", {"12/A"}, "", "13/A"},
        {"blanks around a number", {" RE-7 "}, "", "RE-8"},
        {"a counter no integer holds", {"999999999999999999999"}, "", "1000000000000000000000"},
        {"pattern: first of the year", {"RE-2024-0042"}, "RE-{JJJJ}-{NNNN}", "RE-2025-0001"},
        {"pattern: this year counts on",
         {"RE-2025-0002", "RE-2024-0042", "RE-2025-0009"},
         "RE-{JJJJ}-{NNNN}",
         "RE-2025-0010"},
        {"pattern: other forms ignored",
         {"X-2025-0050", "RE-2025-0004"},
         "RE-{JJJJ}-{NNNN}",
         "RE-2025-0005"},
        {"pattern: short year and month", {"25-03-7", "25-02-9"}, "{JJ}-{MM}-{N}", "25-03-8"},
        {"pattern: counter only", {"41", "7"}, "{NNN}", "042"},
        {"pattern: without counter", {"RE-2025"}, "RE-{JJJJ}", ""},
        {"pattern: special characters are literal", {"R.(2025).1"}, "R.({JJJJ}).{N}", "R.(2025).2"},
    };
    for (const Case &c : cases) {
        // An empty result means that there is no number to propose, as with a pattern that has no
        // counter, so callers have to expect it.
        EXPECT_EQ(next_invoice_number(c.taken, c.pattern, today), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace tarvello
