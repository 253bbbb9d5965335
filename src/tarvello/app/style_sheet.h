// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

namespace tarvello {

// The colours of one theme, by the role the style sheet gives them.
struct Palette {
    const char *window;
    const char *card;
    const char *input;
    const char *text;
    const char *muted;
    const char *border;
    const char *header;
    const char *alternate;
    const char *button;
    const char *button_text;
    const char *hint_bg;
    const char *hint_text;
    const char *status_bg;
    const char *status_text;
    const char *selection;
    const char *placeholder;
    const char *link;         // hyperlinks in labels, readable on `card`
    const char *arrow_image;  // the drop-down arrow drawn in `text`
};

const Palette &light_palette();
const Palette &dark_palette();

// `base` in the family and size the style sheet gives every widget. A page whose
// widgets start in it is not measured anew when the sheet gives them their font.
QFont style_sheet_font(const QFont &base);

// The window's whole style sheet in the colours of `palette`.
QString build_style_sheet(const Palette &palette);

}  // namespace tarvello
