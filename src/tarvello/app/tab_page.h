// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

namespace tarvello {

// A page of the window's tabs that is built when it is first shown, or when
// asked: a tab the user has not opened costs nothing at start. Pages built by
// one builder share it; building one of them builds them all.
class TabPage : public QWidget {
public:
    using Builder = std::shared_ptr<std::function<void()>>;
    explicit TabPage(Builder build);
    void build();
    bool built() const;
    // Built while still hidden, so that the page is shown and painted whole.
    void setVisible(bool visible) override;

private:
    Builder build_;
};

}  // namespace tarvello
