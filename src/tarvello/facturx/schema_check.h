// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace tarvello::facturx {

// Whether the Factur-X EN 16931 XML schema is built into the program.
bool schema_available();

// Returns quietly when `xml` is valid against the Factur-X 1.07.3 EN 16931 XML
// schema. Otherwise throws std::runtime_error with a German text naming the
// first faults with their lines. The schema is read once per process and kept.
void check_schema(const QByteArray &xml);

}  // namespace tarvello::facturx
