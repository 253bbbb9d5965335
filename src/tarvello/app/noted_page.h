// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

namespace tarvello {

// A page of a master-data tab: a vertical layout that opens with a word-wrapped note.
// It fills `page`, or a new page when none is given.
struct NotedPage {
    QWidget *page;
    QVBoxLayout *layout;
};

NotedPage noted_page(const QString &note, QWidget *page = nullptr);

}  // namespace tarvello
