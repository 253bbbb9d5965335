// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scripted_dialogs.h"
#include "tarvello/app/mainwindow.h"
#include "tarvello/app/style_sheet.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tarvello {
namespace {

// Restores the application palette that a case darkens to play a dark platform.
class Theme : public ::testing::Test {
protected:
    // This also runs after a failed assertion, so a darkened palette does not leak into the next
    // test.
    void TearDown() override { QApplication::setPalette(original_palette); }

    // Only the window colour changes, to one clearly dark or clearly light. The theme code does
    // not act on this by itself in these tests: they call set_theme() or _system_theme_changed()
    // afterwards.
    static void play_platform(bool dark) {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Window, dark ? QColor("#202020") : QColor("#efefef"));
        QApplication::setPalette(palette);
    }

    // The colour in the middle of `widget` as it is painted inside `window`.
    static QColor painted_colour(QWidget &window, QWidget *widget) {
        // Showing the window and running the events gives the widget its final size and style
        // before it is grabbed.
        window.show();
        QApplication::processEvents();
        const QImage image = widget->grab().toImage();
        // The sample is taken at half the width but just three pixels below the top edge, where it
        // meets the background and not a vertically centred caption.
        return image.pixelColor(image.width() / 2, 3);
    }

    const QPalette original_palette = QApplication::palette();
    MainWindow window{std::make_unique<testing::ScriptedDialogs>()};
};

TEST_F(Theme, StyleSheetCarriesEveryColourOfItsPalette) {
    // Matches a role name that stands alone in braces, such as {card}. Ordinary rule blocks do not
    // match, since they contain colons, spaces or semicolons.
    static const QRegularExpression role(QStringLiteral("\\{[a-z_]+\\}"));
    for (const Palette *palette : {&light_palette(), &dark_palette()}) {
        const QString sheet = build_style_sheet(*palette);
        EXPECT_FALSE(role.match(sheet).hasMatch()) << "unreplaced role in the sheet";
        for (const char *colour :
             {palette->window, palette->card, palette->input, palette->text, palette->muted,
              palette->border, palette->header, palette->alternate, palette->button,
              palette->button_text, palette->hint_bg, palette->hint_text, palette->status_bg,
              palette->status_text, palette->selection}) {
            // This proves that the colour occurs somewhere in the sheet, not that the right rule
            // uses it. Two roles with the same colour cannot be told apart here.
            EXPECT_TRUE(sheet.contains(QLatin1String(colour))) << colour;
        }
        // The drop-down arrows come from resources linked into the program.
        EXPECT_FALSE(QPixmap(QLatin1String(palette->arrow_image)).isNull()) << palette->arrow_image;
        EXPECT_TRUE(sheet.contains(QLatin1String(palette->arrow_image)));
    }
    EXPECT_TRUE(build_style_sheet(dark_palette()).contains("QMainWindow, QScrollArea"));
}

// In system mode the platform decides, while "light" and "dark" are each tried against the
// opposite platform, so a choice that merely followed the platform would fail.
TEST_F(Theme, MenuChoicesApplyTheirPaletteKeepTheWindowAndAreRemembered) {
    struct Case {
        bool platform_dark;
        const char *mode;
        const Palette *expected;
    };
    const Case cases[] = {
        {false, "system", &light_palette()},
        {true, "system", &dark_palette()},
        {true, "light", &light_palette()},
        {false, "dark", &dark_palette()},
    };
    for (const Case &c : cases) {
        // The platform has to be in place before set_theme(), which settles the colours at once.
        // The size is set anew as well, so that the check below shows what this one change did to
        // it.
        play_platform(c.platform_dark);
        window.resize(1400, 1100);
        window.set_theme(QString::fromLatin1(c.mode));
        EXPECT_EQ(window.styleSheet(), build_style_sheet(*c.expected)) << c.mode;
        EXPECT_EQ(window.size(), QSize(1400, 1100)) << c.mode;
        EXPECT_EQ(window.theme_mode, QString::fromLatin1(c.mode));
        // The second window is built while the first still exists, so the mode must be stored when
        // it is chosen and not when the window closes.
        const MainWindow next_run(std::make_unique<testing::ScriptedDialogs>());
        EXPECT_EQ(next_run.theme_mode, QString::fromLatin1(c.mode));
        EXPECT_EQ(next_run.styleSheet(), build_style_sheet(*c.expected)) << c.mode;
    }
}

TEST_F(Theme, PlatformChangesCountOnlyInSystemMode) {
    play_platform(false);
    window.set_theme("light");
    play_platform(true);
    // The handler is called directly, as if the platform had reported the change. In light mode
    // the dark platform must leave the sheet as it was.
    window._system_theme_changed();
    EXPECT_EQ(window.styleSheet(), build_style_sheet(light_palette()));

    // Going back to system mode picks up the dark platform set above, without a further change
    // being reported.
    window.set_theme("system");
    EXPECT_EQ(window.styleSheet(), build_style_sheet(dark_palette()));
    play_platform(false);
    window.resize(1300, 1000);
    window._system_theme_changed();
    EXPECT_EQ(window.styleSheet(), build_style_sheet(light_palette()));
    EXPECT_EQ(window.size(), QSize(1300, 1000));
}

TEST_F(Theme, ObjectNameLooksOutrankTheGeneralRulesButDisabledLooksDisabled) {
    QPushButton *primary = window.export_zugferd_btn;
    // A fresh window starts with the export locked; the tooltip and colour checks below build on
    // that.
    ASSERT_FALSE(primary->isEnabled());
    for (const char *mode : {"light", "dark"}) {
        window.set_theme(QString::fromLatin1(mode));
        const Palette &colours =
            QLatin1String(mode) == QLatin1String("dark") ? dark_palette() : light_palette();
        // Locked, the export button looks like every other locked button and says why.
        primary->setEnabled(false);
        // The locked colour comes from the palette and differs by theme, whereas the unlocked blue
        // and the warning red below are the same fixed values in both.
        EXPECT_EQ(painted_colour(window, primary), QColor(QLatin1String(colours.alternate)))
            << mode;
        EXPECT_EQ(primary->toolTip(), QStringLiteral("Zuerst „Angaben prüfen“"));
        // Nothing but the enabled state is touched here, so the tooltip has to follow it by
        // itself: the hint goes when the button unlocks.
        primary->setEnabled(true);
        EXPECT_EQ(painted_colour(window, primary), QColor("#2457c5")) << mode;
        EXPECT_EQ(primary->toolTip(), QString());
        // The warning status keeps its red look.
        window._set_status(QStringLiteral("Prüfhinweis"), true);
        EXPECT_EQ(painted_colour(window, window.status), QColor("#ffe4e6")) << mode;
    }
}

}  // namespace
}  // namespace tarvello
