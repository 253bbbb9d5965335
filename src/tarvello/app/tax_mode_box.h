// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

namespace tarvello {

// The narrow tax-mode box. It shows the chosen long label right-aligned in a
// read-only line (editable only for that look, never typed over), and its
// pop-up opens wide enough for the legal labels, measured in the font the box
// has when it opens (the theme may have changed it since the box was made).
class TaxModeBox : public QComboBox {
public:
    explicit TaxModeBox(QWidget *parent = nullptr);
    // The label as the box shows it: whole, or cut with "…" where it does not fit.
    QString shown_text() const;
    // The widest label plus room for the frame, within 560 to 900 pixels.
    int popup_width() const;
    void showPopup() override;

protected:
    // A click on the read-only text opens the list, as on any other choice box.
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace tarvello
