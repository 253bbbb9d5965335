// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/app_main.h"

#include "tarvello/app/german_language.h"
#include "tarvello/app/mainwindow.h"
#include "tarvello/app/quit_when_shown.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace tarvello {

QIcon application_icon() {
    QIcon icon;
    for (const int size : {48, 128, 256}) {
        icon.addFile(QStringLiteral(":/quittora/app-icon/de.vermarin.Quittora-%1.png").arg(size),
                     QSize(size, size));
    }
    return icon;
}

void import_file_argument(MainWindow &window, const QStringList &arguments) {
    if (!arguments.isEmpty()) {
        window._start_import(QFileInfo(arguments.first()).absoluteFilePath());
    }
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
    // QApplication has taken its own options out of argv; the rest names the file.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QFile::decodeName(argv[i]);
    }
    QTimer::singleShot(0, &window,
                       [&window, arguments] { import_file_argument(window, arguments); });
    return QApplication::exec();
}

}  // namespace tarvello
