// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/facturx/data_map.h"

namespace tarvello {

class MainWindow;

// The preflight of the invoice in the form: its EN 16931 data map, or
// zugferd_export::ExportPreflightError with the findings. Changes nothing.
facturx::DataMap validate_zugferd_data(const MainWindow &window);

}  // namespace tarvello
