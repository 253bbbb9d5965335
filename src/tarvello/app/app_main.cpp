// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/app_main.h"

#include "tarvello/app/german_language.h"
#include "tarvello/app/mainwindow.h"
#include "tarvello/app/quit_when_shown.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIconEngine>
#include <QPainter>
#include <QTimer>

#include <optional>

namespace tarvello {

namespace {

// The application icon, read from its image files only when a picture of it is
// first asked for: a platform that shows no window icon never decodes them.
class ApplicationIconEngine : public QIconEngine {
public:
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal /*scale*/) override {
        return pixmap(size, mode, state);
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        if (mode != QIcon::Normal || state != QIcon::Off) {
            return icon().availableSizes(mode, state);
        }
        QList<QSize> sizes;
        for (const int side : kSides) {
            sizes << QSize(side, side);
        }
        return sizes;
    }
    bool isNull() override { return false; }
    QIconEngine *clone() const override { return new ApplicationIconEngine; }

private:
    static constexpr int kSides[] = {48, 128, 256};

    const QIcon &icon() {
        if (!icon_) {
            icon_.emplace();
            for (const int side : kSides) {
                icon_->addFile(
                    QStringLiteral(":/quittora/app-icon/de.vermarin.Quittora-%1.png").arg(side),
                    QSize(side, side));
            }
        }
        return *icon_;
    }
    std::optional<QIcon> icon_;
};

}  // namespace

QIcon application_icon() { return QIcon(new ApplicationIconEngine); }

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
