// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/tab_page.h"

#include <utility>

namespace tarvello {

TabPage::TabPage(Builder build) : build_(std::move(build)) {}

void TabPage::build() {
    if (*build_) {
        // Emptied first: building may show the page, which asks again.
        const std::function<void()> run = std::exchange(*build_, nullptr);
        run();
    }
}

bool TabPage::built() const { return !*build_; }

void TabPage::setVisible(bool visible) {
    if (visible) {
        build();
    }
    QWidget::setVisible(visible);
}

}  // namespace tarvello
