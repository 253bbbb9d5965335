// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// bare-window [label]: the yardstick of the start-up benchmark, a bare
// QMainWindow of the program's size (with "label", holding one QLabel), ended
// like the program once it is painted. It links nothing but Qt Widgets.
#include "tarvello/app/quit_when_shown.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstring>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    if (argc > 1 && std::strcmp(argv[1], "label") == 0) {
        window.setCentralWidget(new QLabel(QStringLiteral("Rechnung erstellen")));
    }
    window.resize(1000, 900);
    tarvello::quit_when_shown(window);
    window.show();
    return QApplication::exec();
}
