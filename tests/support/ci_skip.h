// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A check that needs an outside tool or the official rules skips where they are
// missing, but fails in CI (CI=true): there scripts/install-deps --test has put
// everything in place, and a skip would pass without checking anything.
#pragma once

#include <QString>

#include <gtest/gtest.h>

namespace tarvello::testing {

inline bool running_in_ci() { return qEnvironmentVariable("CI") == QLatin1String("true"); }

}  // namespace tarvello::testing

#define QUITTORA_SKIP_OR_FAIL_IN_CI(why)                              \
    do {                                                              \
        if (::tarvello::testing::running_in_ci()) {                   \
            FAIL() << "cannot run, which CI does not allow: " << why; \
        }                                                             \
        GTEST_SKIP() << why;                                          \
    } while (false)
