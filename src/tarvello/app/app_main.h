// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace tarvello {

// The program's icon in the sizes it ships (48, 128 and 256 pixels).
QIcon application_icon();

// Creates the application "Quittora", shows the main window and runs the event loop.
int main(int argc, char *argv[]);

}  // namespace tarvello
