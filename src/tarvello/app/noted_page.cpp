// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/noted_page.h"
#include "tarvello/app/wrapped_label.h"

#include <QVBoxLayout>

namespace tarvello {

// Opens a page with its note and returns the layout for further widgets. A given page must not
// have a layout yet.
NotedPage noted_page(const QString &note, QWidget *page) {
    if (page == nullptr) {
        page = new QWidget;
    }
    auto *layout = new QVBoxLayout(page);
    auto *label = new WrappedLabel(note);
    layout->addWidget(label);
    return {page, layout};
}

}  // namespace tarvello
