// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>

#include <utility>
#include <vector>

namespace tarvello {

// A word-wrapped text label that remembers its height for the widths it was
// asked about. Layouts ask a label again and again for the same widths (a box
// layout's height and minimum height for a width, every pass of a scroll
// area), and QLabel lays its whole text out anew for each question.
class WrappedLabel : public QLabel {
public:
    explicit WrappedLabel(const QString &text, QWidget *parent = nullptr);
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;

private:
    // Everything besides the width that the height depends on.
    struct Basis {
        QString text;
        QFont font;
        QMargins margins;
        int margin = 0;
        int indent = 0;
        int alignment = 0;
        int format = 0;
        bool wrap = false;
        bool buddy = false;
        int direction = 0;
        bool operator==(const Basis &other) const;
    };
    Basis _basis() const;

    mutable Basis _measured_basis;
    mutable std::vector<std::pair<int, int>> _heights;  // width, height
};

}  // namespace tarvello
