// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/noted_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarvello {

NotedPage noted_page(const QString &note) {
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *label = new QLabel(note);
    label->setWordWrap(true);
    layout->addWidget(label);
    return {page, layout};
}

}  // namespace tarvello
