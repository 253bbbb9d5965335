// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

namespace tarvello {

// Makes Qt's own texts German, whatever the system's language: standard buttons
// ("Abbrechen"), file dialogs, the print preview, and the month and weekday names of
// the calendars. False when Qt's German translations are not installed; Qt's own
// texts then stay English and everything else works as before.
bool use_german_language(QCoreApplication &app);

}  // namespace tarvello
