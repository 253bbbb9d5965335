// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tarvello {

// Creates the application "Quittora", shows the main window and runs the event loop.
int main(int argc, char *argv[]);

}  // namespace tarvello
