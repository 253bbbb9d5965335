// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The import's records and entry points are filled in by the import work;
// this header marks the module's place in the build.
namespace tarvello::parser {}
