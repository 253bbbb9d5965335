// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QStringList>

namespace tarvello {

class MainWindow;

// The program's icon in the sizes it ships (48, 128 and 256 pixels).
QIcon application_icon();

// `quittora FILE`, as the desktop's "Open with" starts it: reads FILE (a path
// relative to the current folder or absolute) into the window's new invoice
// through the usual import; further arguments are ignored.
void import_file_argument(MainWindow &window, const QStringList &arguments);

// Creates the application "Quittora", shows the main window and runs the event loop.
int main(int argc, char *argv[]);

}  // namespace tarvello
