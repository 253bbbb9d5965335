// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scripted_dialogs.h"
#include "tarvello/app/mainwindow.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvello {
namespace {

// Each test gets its own window, whose dialogs are answered by script instead of by a user. The
// scripted answer must be queued before the window opens the dialog.
class HelpDialogs : public ::testing::Test {
protected:
    HelpDialogs() {
        auto scripted = std::make_unique<testing::ScriptedDialogs>();
        // The pointer has to be taken before the move, which leaves scripted empty.
        dialogs = scripted.get();
        window = std::make_unique<MainWindow>(std::move(scripted));
    }

    // Opens the About dialog and returns what its QR label shows.
    QSize about_qr_size() {
        QSize shown;
        // These checks run while show_about has the dialog open. They use EXPECT because ASSERT
        // returns without a value, which a lambda with a result does not allow. A missing link or
        // close button therefore has to be caught by the null tests in the conditions.
        dialogs->answer_exec([&](QDialog &dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Über Quittora"));
            EXPECT_EQ(dialog.minimumWidth(), 540);
            EXPECT_EQ(dialog.parentWidget(), window.get());
            const auto *link = dialog.findChild<QLabel *>(QStringLiteral("donationLink"));
            EXPECT_TRUE(link && link->openExternalLinks());
            // The address is a build setting; the link shows it without its scheme.
            const QString address = QStringLiteral(QUITTORA_DONATION_URL);
            // Skips the three characters of the separator: with a scheme of five letters indexOf
            // gives 5 and the visible text starts at 8.
            const QString visible = address.mid(address.indexOf(QStringLiteral("://")) + 3);
            EXPECT_TRUE(
                link &&
                link->text() ==
                    QStringLiteral("<a href=\"%1\">%2</a>").arg(address, visible.toHtmlEscaped()))
                << (link ? link->text().toStdString() : "");
            const auto *close = dialog.findChild<QDialogButtonBox *>();
            EXPECT_TRUE(close && close->buttons().size() == 1 &&
                        close->buttons().front()->text() == QStringLiteral("Schließen"));
            const auto *qr = dialog.findChild<QLabel *>(QStringLiteral("donationQr"));
            // A default QSize is invalid (-1 × -1), so a label without a picture cannot be
            // mistaken for one with a size.
            shown = qr->pixmap().isNull() ? QSize() : qr->pixmap().size();
            return QDialog::Rejected;
        });
        window->show_about();
        return shown;
    }

    // Not owned: the object belongs to the window and must not be deleted here.
    testing::ScriptedDialogs *dialogs = nullptr;
    std::unique_ptr<MainWindow> window;
    // A fresh folder for each test, removed with its contents when the fixture is destroyed.
    QTemporaryDir assets;
};

TEST_F(HelpDialogs, GuideHasItsNineParagraphs) {
    dialogs->expect_information();
    window->show_help();
    const auto &call = dialogs->last();
    EXPECT_EQ(call.title, QStringLiteral("Anleitung – Quittora"));
    // The introduction takes index 0, so the numbered paragraphs match their index: "2." stands in
    // paragraphs[2] and "7." in paragraphs[7].
    const QStringList paragraphs = call.text.split(QStringLiteral("\n\n"));
    // Has to stop the test, as the indexes below would run past the end of a shorter list.
    ASSERT_EQ(paragraphs.size(), 9);
    EXPECT_EQ(paragraphs[0], QStringLiteral("Quittora unterstützt dich dabei, Rechnungen neu zu "
                                            "erstellen, zu verwalten und als ZUGFeRD-E-Rechnung "
                                            "auszugeben."));
    EXPECT_TRUE(paragraphs[2].startsWith(
        QStringLiteral("2. Vorhandene Rechnung bearbeiten: Über \u201EDatei hochladen\u201C")));
    EXPECT_TRUE(paragraphs[4].contains(QStringLiteral(" – auch ohne vorherige Prüfung – ")));
    // Public buyers are named after the export and before the note on responsibility.
    EXPECT_TRUE(
        paragraphs[7].startsWith(QStringLiteral("7. Öffentliche Auftraggeber (XRechnung): ")));
    EXPECT_TRUE(paragraphs[7].contains(
        QStringLiteral("\u201EÖffentlicher Auftraggeber (XRechnung)\u201C")));
    EXPECT_TRUE(paragraphs[8].endsWith(QStringLiteral("noch die externe Validierung.")));
    // The paragraph count misses a surplus line break: three in a row still split into two parts,
    // the second starting with a stray break.
    EXPECT_FALSE(call.text.contains(QStringLiteral("\n\n\n")));
    EXPECT_FALSE(call.text.endsWith(QLatin1Char('\n')));
}

TEST_F(HelpDialogs, AboutScalesTheQrImageIntoItsSquare) {
    struct Case {
        QSize image, shown;
    };
    // The longer side becomes 190 and the other follows in proportion, also when the image is
    // smaller than the square. 400 × 200 gives 200 · 190 / 400 = 95 in height, 120 × 300 gives 120
    // · 190 / 300 = 76 in width.
    const Case cases[] = {
        {{264, 264}, {190, 190}},
        {{100, 100}, {190, 190}},
        {{400, 200}, {190, 95}},
        {{120, 300}, {76, 190}},
    };
    window->assets_directory = assets.path();
    for (const Case &c : cases) {
        QImage image(c.image, QImage::Format_RGB32);
        image.fill(Qt::black);
        // Each case overwrites the same file, so a size kept from the case before would fail the
        // comparison.
        ASSERT_TRUE(image.save(assets.filePath(QStringLiteral("paypal_qr.png"))));
        EXPECT_EQ(about_qr_size(), c.shown) << c.image.width() << "x" << c.image.height();
    }
}

TEST_F(HelpDialogs, AboutWithoutTheImageShowsEverythingElse) {
    window->assets_directory = assets.filePath(QStringLiteral("missing"));
    // The helper also checks title, link and close button, so these are tested without a picture
    // too.
    EXPECT_EQ(about_qr_size(), QSize());
    window->assets_directory = assets.path();  // folder there, file not
    EXPECT_EQ(about_qr_size(), QSize());
}

TEST_F(HelpDialogs, AboutNamesTheVersionAndTheLicence) {
    // Builds the dialog without running it, so no answer has to be queued.
    const std::unique_ptr<QDialog> about = window->_build_about_dialog();
    const auto *version = about->findChild<QLabel *>(QStringLiteral("aboutVersion"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), QStringLiteral("Version " QUITTORA_VERSION
                                              " · Freie Software unter der GNU General Public "
                                              "License, Version 3 oder später (GPL-3.0-or-later)"));
    // The comparison above uses the same macro on both sides and would still hold if it were
    // empty.
    EXPECT_FALSE(QStringLiteral(QUITTORA_VERSION).isEmpty());
}

TEST_F(HelpDialogs, ShippedQrImageIsThere) {
    // Takes the picture from the source tree instead of the temporary folder. The result is 190 on
    // both sides only if the image is square; an oblong one would come out shorter on one side.
    window->assets_directory = QStringLiteral(QUITTORA_SOURCE_DIR "/assets");
    EXPECT_EQ(about_qr_size(), QSize(190, 190));
}

}  // namespace
}  // namespace tarvello
