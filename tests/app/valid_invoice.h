// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor_window.h"
#include "tarvello/app/line_items.h"

#include <QPlainTextEdit>
#include <QSettings>

namespace tarvello::testing {

// A complete company profile in the store for the lifetime of a test.
class StoredCompany {
public:
    StoredCompany() {
        const std::pair<const char *, const char *> profile[] = {
            {"company_name", "Muster GmbH"}, {"street", "Musterweg 4"},
            {"postal_code", "12345"},        {"city", "Musterstadt"},
            {"country", "Deutschland"},      {"tax_number", "12/345/67890"},
            {"vat_id", "DE123456789"},
        };
        for (const auto &[key, value] : profile) {
            settings_.setValue(QStringLiteral("company/") + QString::fromLatin1(key),
                               QString::fromUtf8(value));
        }
        settings_.sync();
    }
    ~StoredCompany() {
        settings_.remove(QStringLiteral("company"));
        settings_.sync();
    }

private:
    QSettings settings_{QStringLiteral("Vermarin"), QStringLiteral("Tarvello")};
};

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
