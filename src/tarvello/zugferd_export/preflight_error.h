// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <stdexcept>
#include <string>

namespace tarvello::zugferd_export {

// A finding of the preflight about the invoice data. The window shows it as a
// warning about the data, never as a failure of the operation.
class ExportPreflightError : public std::invalid_argument {
public:
    explicit ExportPreflightError(const std::string &message);
    explicit ExportPreflightError(const char *message);
    // The German text, carried as UTF-8.
    explicit ExportPreflightError(const QString &message);
};

}  // namespace tarvello::zugferd_export
