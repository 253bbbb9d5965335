// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_window.h"
#include "stored_data.h"
#include "tarvello/app/window_geometry.h"
#include "tarvello/store/settings_store.h"

#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace tarvello {
namespace {

using testing::EditorWindow;

TEST(WindowGeometry, AWindowNeverExceedsTheAvailableScreen) {
    // 1920 × 1080 at 150 % leaves 1280 × 688 logical pixels below a panel of 32.
    const QRect scaled(0, 32, 1280, 688);
    // Without has_position the top left corner of wanted means nothing and the window is centred
    // in the available area.
    struct Case {
        const char *name;
        QRect wanted;
        bool has_position;
        QRect available;
        QRect fitted;
    };
    // Centred: (1920 − 1000) / 2 = 460 and (1080 − 900) / 2 = 90. On the scaled screen the height
    // is first cut from 900 to 688, which leaves y at the panel's lower edge, 32. Beyond the right
    // edge the window moves back until it just fits: 1920 − 1000 = 920 and 1080 − 600 = 480.
    const Case cases[] = {
        {"fits as it is", {100, 100, 1000, 600}, true, {0, 0, 1920, 1080}, {100, 100, 1000, 600}},
        {"centred without a place",
         {0, 0, 1000, 900},
         false,
         {0, 0, 1920, 1080},
         {460, 90, 1000, 900}},
        {"too tall for the scaled screen", {0, 0, 1000, 900}, false, scaled, {140, 32, 1000, 688}},
        {"moved back from beyond the right edge",
         {1800, 500, 1000, 600},
         true,
         {0, 0, 1920, 1080},
         {920, 480, 1000, 600}},
        {"moved off a screen that is gone",
         {-3000, -200, 800, 600},
         true,
         {0, 0, 1920, 1080},
         {0, 0, 800, 600}},
        {"larger than the whole screen", {50, 50, 4000, 3000}, true, scaled, {0, 32, 1280, 688}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fitted_window_geometry(c.wanted, c.available, c.has_position), c.fitted)
            << c.name;
    }
    // Only the side that is too long is cut: 760 exceeds 688, while 900 fits into 1280.
    EXPECT_EQ(fitted_minimum_size(QSize(900, 760), scaled), QSize(900, 688));
    EXPECT_EQ(fitted_minimum_size(QSize(900, 760), QRect(0, 0, 1920, 1080)), QSize(900, 760));
}

class RememberedState : public testing::StoredDataTest, protected testing::TestFiles {};

TEST_F(RememberedState, SizeAndPlaceComeBackWithinTheScreen) {
    // Taken from the screen the test runs on, so the expectations hold for any resolution.
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QSize closed_size;
    QPoint closed_place;
    {
        // This editor is gone at the end of the block, so the next one can know its size and place
        // only from the settings.
        EditorWindow editor;
        editor.window.show();
        editor.window.move(room.topLeft());
        // Read back from the window rather than assumed, since the platform may not give exactly
        // what was asked for; closing is what stores them.
        closed_size = editor.window.size();
        closed_place = editor.window.pos();
        editor.window.close();
    }
    {
        // QSettings can be neither copied nor moved; returning one by value works because the
        // object is built directly in this variable.
        const QSettings store = open_settings_store();
        EXPECT_EQ(store.value(QStringLiteral("window/size")).toSize(), closed_size);
        EXPECT_EQ(store.value(QStringLiteral("window/position")).toPoint(), closed_place);
        EditorWindow editor;
        EXPECT_EQ(editor.window.size(), closed_size);
        EXPECT_EQ(editor.window.pos(), closed_place);
    }
    // A size stored on a larger screen, or at a lower scaling, is cut to this one.
    QSettings store = open_settings_store();
    // Both sides exceed the screen and the place lies beyond its right edge, so the window can
    // only end up filling the available area from its top left corner.
    store.setValue(QStringLiteral("window/size"), QSize(room.width() * 2, room.height() + 500));
    store.setValue(QStringLiteral("window/position"), QPoint(room.right() + 400, room.top()));
    // Writes the values out before the editor below reads them through a settings object of its
    // own.
    store.sync();
    EditorWindow editor;
    EXPECT_EQ(editor.window.size(), room.size());
    EXPECT_EQ(editor.window.pos(), room.topLeft());
    // Qt never makes a window smaller than its minimum size, so a minimum above the screen height
    // would undo the cut.
    EXPECT_LE(editor.window.minimumHeight(), room.height());
}

TEST_F(RememberedState, EveryFileDialogStartsInTheFolderLastUsedForItsKind) {
    QDir(dir.path()).mkpath(QStringLiteral("ein"));
    QDir(dir.path()).mkpath(QStringLiteral("aus"));
    QDir(dir.path()).mkpath(QStringLiteral("sicher"));
    const QString in = dir.filePath(QStringLiteral("ein"));
    const QString backups = dir.filePath(QStringLiteral("sicher"));
    {
        EditorWindow editor;
        MainWindow &window = editor.window;
        // The chosen file does not exist and the import ends in the critical box; its folder must
        // be remembered all the same.
        editor.dialogs->answer_open_file(in + QStringLiteral("/fehlt.pdf")).expect_critical();
        window.upload_invoice_btn->click();
        // The first call is the file dialog; last() would be the critical box that followed it.
        // With nothing remembered yet, the dialog starts in the home folder.
        EXPECT_EQ(editor.dialogs->calls().front().text, QDir::homePath());
        editor.dialogs->answer_save_file(backups + QStringLiteral("/sicherung.zip"))
            .expect_information();
        window.create_data_backup();
    }
    // A new editor, so both folders have to come from the settings and not from the window that
    // used them.
    EditorWindow editor;
    MainWindow &window = editor.window;
    // An empty name is how Qt's file dialogs report a cancel; no box may follow, so none is
    // expected, and the remembered folder is left as it was.
    editor.dialogs->answer_open_file(QString());
    window.upload_invoice_btn->click();
    EXPECT_EQ(editor.dialogs->last().text, in);
    editor.dialogs->answer_save_file(QString());
    window.create_data_backup();
    // A save dialog is also offered a file name, so only the folder is compared; the slash keeps a
    // longer folder name with the same beginning from matching.
    EXPECT_TRUE(editor.dialogs->last().text.startsWith(backups + QLatin1Char('/')))
        << editor.dialogs->last().text.toStdString();
    // A remembered folder that is gone gives way to the home folder.
    QDir(in).removeRecursively();
    editor.dialogs->answer_open_file(QString());
    window.upload_invoice_btn->click();
    EXPECT_EQ(editor.dialogs->last().text, QDir::homePath());
}

}  // namespace
}  // namespace tarvello
