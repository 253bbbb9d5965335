// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace tarvello {

// The stored company profile as the painted invoice uses it: texts trimmed,
// absent values empty, the logo position untrimmed, the logo numbers whole.
struct CompanyProfile {
    QString company_name;
    QString street;
    QString postal_code;
    QString city;
    QString country;
    QString tax_number;
    QString vat_id;
    QString email;
    QString phone;
    QString iban;
    QString bic;
    QString bank;
    QString website;
    // The seller's contact person and its electronic address for e-invoices
    // (absent: the e-mail address).
    QString contact_name;
    QString electronic_address;
    // Absent: no text (the tab proposes one, the invoice prints none).
    QString invoice_intro;
    QString invoice_closing;
    QString logo_path;
    // "Links", "Zentriert"; anything else places the logo at the right.
    QString logo_position = QStringLiteral("Rechts");
    int logo_margin_x = 24;
    int logo_margin_y = 12;
    int logo_max_width = 180;
    int logo_max_height = 70;
};

// The non-empty parts joined by `separator`: how address parts are put together.
QString join_non_empty(const QStringList &parts, const QString &separator);

// Postal code and city joined by one blank, an empty one left out.
QString company_town(const CompanyProfile &profile);

}  // namespace tarvello
