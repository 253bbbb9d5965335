// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/zugferd_export/preflight_error.h"

namespace tarvello::zugferd_export {

// Passes the message to std::invalid_argument, which keeps its own copy; QString text is converted
// to UTF-8 first, so whoever reads what() must decode it with QString::fromUtf8.
ExportPreflightError::ExportPreflightError(const std::string &message)
    : std::invalid_argument(message) {}

ExportPreflightError::ExportPreflightError(const char *message) : std::invalid_argument(message) {}

ExportPreflightError::ExportPreflightError(const QString &message)
    : std::invalid_argument(message.toStdString()) {}

}  // namespace tarvello::zugferd_export
