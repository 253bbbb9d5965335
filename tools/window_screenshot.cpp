// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// window-screenshot MODE TAB FILE [page]: paints the main window headless in the
// theme MODE ("light" or "dark") with tab number TAB open and saves it as PNG to
// FILE; with "page", the tab's whole scrolling page instead of the window.
// Runs with a temporary HOME, so it shows a first start and touches no settings.
#include "tarvello/app/mainwindow.h"

#include <QApplication>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[]) {
    if (argc != 4 && !(argc == 5 && std::strcmp(argv[4], "page") == 0)) {
        std::fprintf(stderr, "usage: window-screenshot light|dark TAB FILE.png [page]\n");
        return 2;
    }
    QTemporaryDir home;
    const QByteArray root = QFile::encodeName(home.path());
    qputenv("HOME", root);
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        qputenv(variable, root);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quittora"));

    tarvello::MainWindow window;
    window.set_theme(QString::fromLocal8Bit(argv[1]));
    window.main_tabs->setCurrentIndex(QString::fromLocal8Bit(argv[2]).toInt());
    window.show();
    QApplication::processEvents();
    QWidget *shown = &window;
    if (auto *scroll = qobject_cast<QScrollArea *>(window.main_tabs->currentWidget());
        scroll && argc == 5) {
        shown = scroll->widget();
    }
    return shown->grab().save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
