// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/mainwindow.h"
#include "tarvello/app/style_sheet.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStyleHints>

namespace tarvello {

void MainWindow::_apply_style() {
    const QString stored = settings.value(QStringLiteral("view/theme")).toString();
    theme_mode = stored == QLatin1String("light") || stored == QLatin1String("dark")
                     ? stored
                     : QStringLiteral("system");
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
            [this](Qt::ColorScheme scheme) { _system_theme_changed(static_cast<int>(scheme)); });
#endif
    apply_theme();
}

bool MainWindow::_system_is_dark() const {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    return QGuiApplication::styleHints()->colorScheme() == Qt::ColorScheme::Dark;
#else
    return QApplication::palette().color(QPalette::Window).lightness() < 128;
#endif
}

void MainWindow::_system_theme_changed(int /*scheme*/) {
    if (theme_mode == QLatin1String("system")) {
        apply_theme();
    }
}

void MainWindow::set_theme(const QString &mode) {
    theme_mode = mode;
    _remember({{QStringLiteral("view/theme"), mode}});
    apply_theme();
}

void MainWindow::apply_theme() {
    const bool dark = theme_mode == QLatin1String("dark") ||
                      (theme_mode == QLatin1String("system") && _system_is_dark());
    const Palette &colours = dark ? dark_palette() : light_palette();
    setStyleSheet(build_style_sheet(colours));

    // Style sheets cannot colour placeholder text on every Qt we build with, nor links; the
    // palette can. It is the application's: a dialog is a window of its own and does not take
    // the main window's palette, while the About dialog's link has to be readable on its card.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::PlaceholderText, QColor(QLatin1String(colours.placeholder)));
    palette.setColor(QPalette::Link, QColor(QLatin1String(colours.link)));
    palette.setColor(QPalette::LinkVisited, QColor(QLatin1String(colours.link)));
    QApplication::setPalette(palette);
    // The window keeps its size and place: they are the user's (remembered_state.cpp).
}

}  // namespace tarvello
