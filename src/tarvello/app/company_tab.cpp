// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/mainwindow.h"

namespace tarvello {

// The company tab is built by the master-data work; until then there is no
// stored company to copy into the seller fields.
void MainWindow::apply_company_profile() {}

}  // namespace tarvello
