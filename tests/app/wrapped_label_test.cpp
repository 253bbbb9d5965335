// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/wrapped_label.h"

#include <QFont>
#include <QLabel>

#include <functional>

#include <gtest/gtest.h>

namespace tarvello {
namespace {

// The remembered heights never outlive what they were measured for: after each
// change the label measures as a plain word-wrapped QLabel changed alike.
TEST(WrappedLabel, HeightFollowsEveryChangeThatMovesItsLines) {
    // Both labels are built with the short text and then given the first 60 characters of the long
    // one, so the "text" row below replaces a text whose heights are already known.
    const QString short_text = QStringLiteral("Kurz.");
    const QString long_text = QStringLiteral(
        "Diese Angaben werden aus der Quelldatei nur übernommen, wenn sie eindeutig erkannt "
        "werden. Bitte fehlende Angaben ergänzen und alle Werte mit dem Original vergleichen.");
    // Each change is made through a QLabel reference, and QLabel's setters are not virtual. A
    // setter of the same name in WrappedLabel would not be called here, so stale heights have to
    // be noticed in another way.
    const std::pair<const char *, std::function<void(QLabel &)>> changes[] = {
        {"text", [&](QLabel &label) { label.setText(long_text); }},
        {"font",
         [](QLabel &label) {
             // font() hands out the label's font for copying, so the doubled size takes effect
             // only through setFont().
             QFont font = label.font();
             font.setPointSize(font.pointSize() * 2);
             label.setFont(font);
         }},
        {"margins", [](QLabel &label) { label.setContentsMargins(40, 3, 40, 3); }},
        {"margin", [](QLabel &label) { label.setMargin(25); }},
        {"indent", [](QLabel &label) { label.setIndent(60); }},
        {"style sheet", [](QLabel &label) { label.setStyleSheet("QLabel { padding: 30px; }"); }},
        {"no wrap", [](QLabel &label) { label.setWordWrap(false); }},
    };
    for (const auto &[name, change] : changes) {
        // Fresh labels for each row keep one change from adding to the next.
        WrappedLabel remembering(short_text);
        QLabel plain(short_text);
        plain.setWordWrap(true);
        // The cast gives both list elements the same pointer type, without which the loop's list
        // could not be deduced.
        for (QLabel *label : {static_cast<QLabel *>(&remembering), &plain}) {
            label->setText(long_text.left(60));
        }
        // Both widths are measured before the change, and 120 once more after 300, so an answer
        // from memory is compared too.
        for (const int width : {120, 300, 120}) {
            EXPECT_EQ(remembering.heightForWidth(width), plain.heightForWidth(width)) << name;
        }
        change(remembering);
        change(plain);
        // The same widths as before are asked again: a height kept from before the change would
        // come back here and differ.
        for (const int width : {120, 300}) {
            EXPECT_EQ(remembering.heightForWidth(width), plain.heightForWidth(width))
                << name << " at " << width;
        }
    }
}

}  // namespace
}  // namespace tarvello
