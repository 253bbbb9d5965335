// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/app_main.h"

#include "tarvello/app/german_language.h"
#include "tarvello/app/mainwindow.h"
#include "tarvello/app/quit_when_shown.h"

#include <QApplication>

namespace tarvello {

QIcon application_icon() {
    QIcon icon;
    for (const int size : {48, 128, 256}) {
        icon.addFile(QStringLiteral(":/quittora/app-icon/de.vermarin.Quittora-%1.png").arg(size),
                     QSize(size, size));
    }
    return icon;
}

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(APP_TITLE));
    use_german_language(app);
    // The desktop entry's name, so that the desktop matches windows to the menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("de.vermarin.Quittora"));
    QApplication::setWindowIcon(application_icon());
    MainWindow window;
    quit_when_shown(window);
    window.show();
    return QApplication::exec();
}

}  // namespace tarvello
