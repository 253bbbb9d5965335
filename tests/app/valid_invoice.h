// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor_window.h"
#include "stored_data.h"
#include "tarvello/app/line_items.h"

#include <QPlainTextEdit>

namespace tarvello::testing {

// Fills the new invoice of `editor` as a user would, so that it passes.
inline void fill_valid_invoice(EditorWindow &editor) {
    MainWindow &window = editor.window;
    window.number_edit->setText(QStringLiteral("RE-1"));
    window.buyer_name_edit->setPlainText(QStringLiteral("Kunde AG\nEinkauf"));
    window.buyer_address_edit->setText(QStringLiteral("Kundenweg 1, 54321 Kundenstadt"));
    window.service_date_edit->setText(QStringLiteral("14.03.2024"));
    window.payment_terms_edit->setText(QStringLiteral("Zahlbar sofort"));
    editor.edit_cell(0, COL_DESCRIPTION, QStringLiteral("Beratung"));
    editor.edit_cell(0, COL_UNIT_PRICE, QStringLiteral("100,00"));
}

}  // namespace tarvello::testing
