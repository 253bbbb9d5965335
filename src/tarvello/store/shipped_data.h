// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarvello {

// The folder of the data files shipped with the program at `program_dir`:
// "assets" beside it in the build folder, otherwise the installed data folder
// relative to it (../share/quittora for bin/quittora), so that a copy installed
// under any prefix finds its own files and never those of a build folder.
QString shipped_data_directory(const QString &program_dir);

// The folder for the running program.
QString shipped_data_directory();

}  // namespace tarvello
