// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// What the window keeps between runs: its place and size, the theme and the last folders.
#include "tarvello/app/mainwindow.h"
#include "tarvello/app/window_geometry.h"

#include <QDir>
#include <QFileInfo>
#include <QScreen>

#include <algorithm>

namespace tarvello {

namespace {

// Saves the window's place, size and maximized state and the last folders in the settings store,
// and reads them back fitted to the present screen. Writes go through _remember, which gives up
// silently; reads fall back to defaults, so a missing or stale value never blocks the start.
const QString SIZE_KEY = QStringLiteral("window/size");
const QString POSITION_KEY = QStringLiteral("window/position");
const QString MAXIMIZED_KEY = QStringLiteral("window/maximized");

}  // namespace

QRect fitted_window_geometry(const QRect &wanted, const QRect &available, bool has_position) {
    const QSize size = wanted.size().boundedTo(available.size());
    QPoint place = has_position
                       ? wanted.topLeft()
                       : available.topLeft() + QPoint((available.width() - size.width()) / 2,
                                                      (available.height() - size.height()) / 2);
    // QRect::right() is left + width - 1, hence the + 1. For a width of 1000 on a screen from 0 to
    // 1919, x may run from 0 to 920, so a stored 1500 becomes 920. The size was bounded first,
    // which keeps the upper limit from falling below the lower one, as std::clamp requires.
    place.setX(std::clamp(place.x(), available.left(), available.right() - size.width() + 1));
    place.setY(std::clamp(place.y(), available.top(), available.bottom() - size.height() + 1));
    return QRect(place, size);
}

QSize fitted_minimum_size(const QSize &minimum, const QRect &available) {
    return minimum.boundedTo(available.size());
}

void MainWindow::_remember(const std::vector<SettingChange> &changes) {
    if (_store_write_refusal) {
        return;
    }
    try {
        write_settings(settings, changes);
    } catch (const std::exception &) {
        // A preference the store does not take is not worth interrupting the user for.
    }
}

QString MainWindow::_last_folder(const QString &kind) const {
    const QString folder = settings.value(QStringLiteral("folders/") + kind).toString();
    // A folder deleted or unplugged since the last run gives the home folder.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void MainWindow::_remember_folder(const QString &kind, const QString &file) {
    _remember({{QStringLiteral("folders/") + kind, QFileInfo(file).absolutePath()}});
}

void MainWindow::_restore_window_geometry() {
    const QRect available = screen()->availableGeometry();
    // Must precede the resize below, which reads minimumSize().
    setMinimumSize(fitted_minimum_size(QSize(900, 760), available));
    const QSize stored = settings.value(SIZE_KEY).toSize();
    const QSize wanted = stored.isValid() && !stored.isEmpty() ? stored : QSize(1000, 900);
    const QVariant position = settings.value(POSITION_KEY);
    const QRect fitted =
        fitted_window_geometry(QRect(position.toPoint(), wanted), available, position.isValid());
    resize(fitted.size().expandedTo(minimumSize()));
    if (position.isValid()) {
        move(fitted.topLeft());
    }
    if (settings.value(MAXIMIZED_KEY).toBool()) {
        // Set after size and place, so that leaving the maximized state returns to them.
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void MainWindow::_remember_window_geometry() {
    // While maximized, pos() and size() describe the filled screen; normalGeometry() holds what to
    // restore.
    const QRect normal = isMaximized() ? normalGeometry() : QRect(pos(), size());
    _remember({{SIZE_KEY, normal.size()},
               {POSITION_KEY, normal.topLeft()},
               {MAXIMIZED_KEY, isMaximized()}});
}

}  // namespace tarvello
