// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

namespace tarvello {

// The narrow tax-mode box: its pop-up opens wide enough for the long legal
// labels, measured in the font the box has when it opens (the theme may have
// changed it since the box was made).
class TaxModeBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // The widest label plus room for the frame, within 560 to 900 pixels.
    int popup_width() const;
    void showPopup() override;
};

}  // namespace tarvello
