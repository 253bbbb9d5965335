// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/core/company_profile.h"

#include <QString>

class QSettings;

namespace tarvello {

// The settings keys of the company data, the invoice texts and the logo.
namespace company_keys {
inline const QString COMPANY_NAME = QStringLiteral("company/company_name");
inline const QString STREET = QStringLiteral("company/street");
inline const QString POSTAL_CODE = QStringLiteral("company/postal_code");
inline const QString CITY = QStringLiteral("company/city");
inline const QString COUNTRY = QStringLiteral("company/country");
inline const QString TAX_NUMBER = QStringLiteral("company/tax_number");
inline const QString VAT_ID = QStringLiteral("company/vat_id");
inline const QString EMAIL = QStringLiteral("company/email");
inline const QString PHONE = QStringLiteral("company/phone");
inline const QString IBAN = QStringLiteral("company/iban");
inline const QString BIC = QStringLiteral("company/bic");
inline const QString BANK = QStringLiteral("company/bank");
inline const QString WEBSITE = QStringLiteral("company/website");
inline const QString CONTACT_NAME = QStringLiteral("company/contact_name");
inline const QString ELECTRONIC_ADDRESS = QStringLiteral("company/electronic_address");
// The form of new invoice numbers, e.g. "RE-{JJJJ}-{NNNN}"; empty: follow the archive.
inline const QString INVOICE_NUMBER_PATTERN = QStringLiteral("company/invoice_number_pattern");
inline const QString INVOICE_INTRO = QStringLiteral("company/invoice_intro");
inline const QString INVOICE_CLOSING = QStringLiteral("company/invoice_closing");
inline const QString LOGO_PATH = QStringLiteral("company/logo_path");
inline const QString LOGO_POSITION = QStringLiteral("company/logo_position");
inline const QString LOGO_MARGIN_X = QStringLiteral("company/logo_margin_x");
inline const QString LOGO_MARGIN_Y = QStringLiteral("company/logo_margin_y");
inline const QString LOGO_MAX_WIDTH = QStringLiteral("company/logo_max_width");
inline const QString LOGO_MAX_HEIGHT = QStringLiteral("company/logo_max_height");
}  // namespace company_keys

// The store key of a profile key: "company/" + key.
inline QString company_key(const QString &key) { return QStringLiteral("company/") + key; }

// What the tabs show for a value never saved. The painter deliberately differs
// for four of them (see CompanyProfile): until the user saves a tab once, the
// painted invoice follows the painter's values.
namespace company_tab_defaults {
inline const QString INVOICE_INTRO = QStringLiteral("Vielen Dank für Ihren Auftrag.");
inline const QString INVOICE_CLOSING = QStringLiteral(
    "Bitte überweisen Sie den Rechnungsbetrag innerhalb des vereinbarten Zahlungsziels.");
inline const QString LOGO_POSITION = QStringLiteral("Links");
inline constexpr int LOGO_MARGIN_X = 24;
inline constexpr int LOGO_MARGIN_Y = 24;
inline constexpr int LOGO_MAX_WIDTH = 180;
inline constexpr int LOGO_MAX_HEIGHT = 70;
}  // namespace company_tab_defaults

// Reads the profile from the store. A logo number stored as text counts like
// the number; one that is no whole number counts as its absent value.
CompanyProfile read_company_profile(const QSettings &settings);

}  // namespace tarvello
