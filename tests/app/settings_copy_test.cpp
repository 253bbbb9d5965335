// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scripted_dialogs.h"
#include "tarvello/app/mainwindow.h"
#include "tarvello/store/settings_store.h"

#include <gtest/gtest.h>

namespace tarvello {
namespace {

// Both stores live in the test's own temporary config folder; each case starts empty.
class SettingsCopy : public ::testing::Test {
protected:
    // Writing the emptied state out with sync() keeps values left by an earlier case from deciding
    // whether the copy runs.
    void SetUp() override {
        current.clear();
        older.clear();
        current.sync();
        older.sync();
    }

    // One call stands for one program start: the copy has to happen while the window is
    // constructed, and the window is gone when the call returns. The first sync() puts the case's
    // older values on disk, the second lets `current` see what the start wrote.
    void start_program() {
        older.sync();
        MainWindow window(std::make_unique<testing::ScriptedDialogs>());
        current.sync();
    }

    QSettings current = open_settings_store();
    QSettings older = open_older_settings_store();
};

TEST_F(SettingsCopy, CopiesEveryKeyOnceWhenTheOlderStoreHasTheSellerName) {
    older.setValue("seller_name", "Alte Firma GmbH");
    older.setValue("company/name", "Alte Firma GmbH");
    older.setValue("company/logo_width_mm", 40);
    older.setValue("deep/inside/group", "wert");
    // This key exists in both stores, so the older value must replace it, while company/city below
    // exists only here and must survive. The copy merges key by key and does not empty the current
    // store first.
    current.setValue("company/name", "wird ersetzt");
    current.setValue("company/city", "bleibt");
    start_program();

    EXPECT_EQ(current.value("seller_name").toString(), "Alte Firma GmbH");
    EXPECT_EQ(current.value("company/name").toString(), "Alte Firma GmbH");
    EXPECT_EQ(current.value("company/logo_width_mm").toInt(), 40);
    EXPECT_EQ(current.value("deep/inside/group").toString(), "wert");
    EXPECT_EQ(current.value("company/city").toString(), "bleibt");
    EXPECT_EQ(older.value("seller_name").toString(), "Alte Firma GmbH");  // older left alone

    // The first start left seller_name in the current store, which blocks a second copy, so this
    // later change must not arrive.
    older.setValue("company/name", "Später geändert");
    start_program();
    EXPECT_EQ(current.value("company/name").toString(), "Alte Firma GmbH");
}

// The company name and the customer list alone do not trigger a copy. The empty key list also
// shows that a plain start writes nothing of its own to the store.
TEST_F(SettingsCopy, CopiesNothingWithoutSellerNameInTheOlderStore) {
    older.setValue("company/name", "Alte Firma GmbH");
    older.setValue("customers/records", "[]");
    start_program();
    EXPECT_TRUE(current.allKeys().isEmpty());
}

TEST_F(SettingsCopy, CopiesNothingWhenTheCurrentStoreHasTheSellerName) {
    current.setValue("seller_name", "Aus der Sicherung");
    older.setValue("seller_name", "Alte Firma GmbH");
    older.setValue("company/name", "Alte Firma GmbH");
    start_program();
    EXPECT_EQ(current.value("seller_name").toString(), "Aus der Sicherung");
    // The copy is all or nothing: even a key that the current store lacks is not filled in from
    // the older one.
    EXPECT_FALSE(current.contains("company/name"));
}

}  // namespace
}  // namespace tarvello
