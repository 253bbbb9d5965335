// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/store/company_settings.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvello {
namespace {

// Checks how read_company_profile turns stored settings into a CompanyProfile, using one empty INI
// file and one with awkward values. The reader has to supply the defaults itself, because the
// logo's position and measures come out usable even when no key exists, while texts come out
// empty.
TEST(CompanyProfileReader, AbsentKeysGiveThePaintersValues) {
    QTemporaryDir folder;
    const QSettings store(folder.filePath("leer.ini"), QSettings::IniFormat);
    const CompanyProfile profile = read_company_profile(store);
    EXPECT_EQ(profile.logo_position, "Rechts");
    EXPECT_EQ(profile.logo_margin_x, 24);
    EXPECT_EQ(profile.logo_margin_y, 12);
    EXPECT_EQ(profile.logo_max_width, 180);
    EXPECT_EQ(profile.logo_max_height, 70);
    EXPECT_TRUE(profile.invoice_intro.isEmpty());
    EXPECT_TRUE(profile.invoice_closing.isEmpty());
    EXPECT_TRUE(profile.logo_path.isEmpty());
}

TEST(CompanyProfileReader, TextsAreTrimmedNumbersReadFromTextPositionUntrimmed) {
    QTemporaryDir folder;
    QSettings store(folder.filePath("profil.ini"), QSettings::IniFormat);
    store.setValue(company_keys::COMPANY_NAME, "  Muster GmbH \n");
    store.setValue(company_keys::INVOICE_CLOSING, "\n Danke. \n");
    // The position keeps its leading space although the other texts lose theirs, so " Links" is
    // not the same value as "Links".
    store.setValue(company_keys::LOGO_POSITION, " Links");
    store.setValue(company_keys::LOGO_MARGIN_X, "30");
    store.setValue(company_keys::LOGO_MARGIN_Y, 7);
    // Numbers may be stored as text, even with spaces around them: " 200 " reads as 200. Text that
    // is no number gives the default instead of 0.
    store.setValue(company_keys::LOGO_MAX_WIDTH, " 200 ");
    store.setValue(company_keys::LOGO_MAX_HEIGHT, "sehr groß");
    const CompanyProfile profile = read_company_profile(store);
    EXPECT_EQ(profile.company_name, "Muster GmbH");
    EXPECT_EQ(profile.invoice_closing, "Danke.");
    EXPECT_EQ(profile.logo_position, " Links");
    EXPECT_EQ(profile.logo_margin_x, 30);
    EXPECT_EQ(profile.logo_margin_y, 7);
    EXPECT_EQ(profile.logo_max_width, 200);
    EXPECT_EQ(profile.logo_max_height, 70);  // no whole number: as if absent
}

}  // namespace
}  // namespace tarvello
