// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/mainwindow.h"
#include "tarvello/zugferd_export/preflight_error.h"

#include <exception>

namespace tarvello {

// Qt carries no exception through its event loop, so every handler ends here.
bool MainWindow::_run_guarded(const QString &title, const QString &intro,
                              const std::function<void()> &operation) {
    try {
        operation();
        return true;
    } catch (const zugferd_export::ExportPreflightError &finding) {
        dialogs->warning(this, QStringLiteral("Angaben fehlen oder sind unklar"),
                         QString::fromUtf8(finding.what()));
    } catch (const std::exception &failure) {
        dialogs->critical(this, title,
                          intro + QStringLiteral("\n\nDetails: ") + QString::fromUtf8(failure.what()));
    }
    return false;
}

}  // namespace tarvello
