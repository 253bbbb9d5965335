// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/app_main.h"

#include "tarvello/app/german_language.h"
#include "tarvello/app/mainwindow.h"

#include <QApplication>

namespace tarvello {

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(APP_TITLE));
    use_german_language(app);
    MainWindow window;
    window.show();
    return QApplication::exec();
}

}  // namespace tarvello
