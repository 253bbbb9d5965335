// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor_window.h"
#include "stored_data.h"
#include "tarvello/app/line_items.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>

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

// Adds to the stored company what an XRechnung needs of its seller: a contact
// with telephone and e-mail, and an account. StoredCompany removes them again.
inline void store_xrechnung_seller() {
    QSettings store = open_settings_store();
    const std::pair<const char *, const char *> contact[] = {
        {"contact_name", "Erika Muster"},
        {"phone", "030 123456"},
        {"email", "buero@muster-gmbh.de"},
        {"iban", "DE02120300000000202051"},
    };
    for (const auto &[key, value] : contact) {
        store.setValue(QStringLiteral("company/") + QString::fromLatin1(key),
                       QString::fromUtf8(value));
    }
    store.sync();
}

// Makes the invoice of fill_valid_invoice one to a town hall with a Leitweg-ID,
// which is proposed the XRechnung.
inline void address_to_town_hall(MainWindow &window) {
    window.buyer_name_edit->setPlainText(QStringLiteral("Stadtverwaltung Musterstadt"));
    window.buyer_reference_edit->setText(QStringLiteral("991-33333TEST-33"));
    window.buyer_endpoint_edit->setText(QStringLiteral("rechnung@musterstadt.de"));
    window.endpoint_scheme->setCurrentIndex(1);
}

}  // namespace tarvello::testing
