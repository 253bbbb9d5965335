// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/store/company_settings.h"

#include <QSettings>

namespace tarvello {

namespace {

// Fills a CompanyProfile from the settings store, one key per field. Texts go through a helper
// that trims them and gives an empty text for an absent key, the logo's whole numbers through
// another that falls back to the value the fresh profile already holds. Nothing is written back to
// the store.
QString stored_text(const QSettings &settings, const QString &key) {
    return settings.value(key).toString().trimmed();
}

// A whole number whether the store gives it back as a number or as text.
int stored_number(const QSettings &settings, const QString &key, int absent) {
    const QVariant value = settings.value(key);
    if (!value.isValid()) {
        return absent;
    }
    bool ok = false;
    // Going through text lets 24 and " 24 " both give 24, while "24 px", "24.5" and an empty text
    // leave `ok` false and give `absent`.
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? number : absent;
}

}  // namespace

CompanyProfile read_company_profile(const QSettings &settings) {
    namespace keys = company_keys;
    // The values a new profile starts with serve as defaults for the logo position and the four
    // logo numbers; the other fields lose theirs, since an absent key reads as empty.
    CompanyProfile profile;
    profile.company_name = stored_text(settings, keys::COMPANY_NAME);
    profile.street = stored_text(settings, keys::STREET);
    profile.postal_code = stored_text(settings, keys::POSTAL_CODE);
    profile.city = stored_text(settings, keys::CITY);
    profile.country = stored_text(settings, keys::COUNTRY);
    profile.tax_number = stored_text(settings, keys::TAX_NUMBER);
    profile.vat_id = stored_text(settings, keys::VAT_ID);
    profile.email = stored_text(settings, keys::EMAIL);
    profile.phone = stored_text(settings, keys::PHONE);
    profile.iban = stored_text(settings, keys::IBAN);
    profile.bic = stored_text(settings, keys::BIC);
    profile.bank = stored_text(settings, keys::BANK);
    profile.website = stored_text(settings, keys::WEBSITE);
    profile.contact_name = stored_text(settings, keys::CONTACT_NAME);
    profile.electronic_address = stored_text(settings, keys::ELECTRONIC_ADDRESS);
    profile.invoice_intro = stored_text(settings, keys::INVOICE_INTRO);
    profile.invoice_closing = stored_text(settings, keys::INVOICE_CLOSING);
    profile.logo_path = stored_text(settings, keys::LOGO_PATH);
    // The default steps in only when the key is absent: a saved empty position stays empty, and it
    // is not trimmed like the other texts.
    profile.logo_position = settings.value(keys::LOGO_POSITION, profile.logo_position).toString();
    profile.logo_margin_x = stored_number(settings, keys::LOGO_MARGIN_X, profile.logo_margin_x);
    profile.logo_margin_y = stored_number(settings, keys::LOGO_MARGIN_Y, profile.logo_margin_y);
    profile.logo_max_width = stored_number(settings, keys::LOGO_MAX_WIDTH, profile.logo_max_width);
    profile.logo_max_height =
        stored_number(settings, keys::LOGO_MAX_HEIGHT, profile.logo_max_height);
    return profile;
}

}  // namespace tarvello
