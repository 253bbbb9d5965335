// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/mainwindow.h"
#include "tarvello/app/noted_page.h"
#include "tarvello/store/company_settings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvello {

namespace {

// Builds the company tab with its pages for profile, invoice texts and logo, stores what is
// entered there, and copies the profile into the seller fields of the invoice form.
// _profile_fields gives the rows of the profile page, building it notes each key with its line
// edit in company_edits, and save_company_tab writes from that list. After a save,
// apply_company_profile fills the form from the settings, not from the edits. Each page must be
// built before its save method runs.
QPlainTextEdit *add_text_field(QVBoxLayout *layout, const QString &label, const QString &text,
                               int min_height) {
    auto *caption = new QLabel(label);
    auto *edit = new QPlainTextEdit(text);
    // Tab moves on to the next field instead of writing a tab character into the text, so the page
    // can be walked through by keyboard.
    edit->setTabChangesFocus(true);
    edit->setMinimumHeight(min_height);
    edit->setAccessibleName(label);
    // Ties the caption to the field below it, as the layout alone does not connect the two.
    caption->setBuddy(edit);
    layout->addWidget(caption);
    layout->addWidget(edit);
    return edit;
}

}  // namespace

// Pairs each label with its key, in the order of the rows. The keys are short names that
// company_key turns into settings keys, for reading and writing alike. The number pattern must
// stay last, because _build_company_profile_page takes the last edit for it.
std::vector<MainWindow::ProfileField> MainWindow::_profile_fields() {
    return {
        {QStringLiteral("Firmenname / Rechtsform"), QStringLiteral("company_name")},
        {QStringLiteral("Straße und Hausnummer"), QStringLiteral("street")},
        {QStringLiteral("PLZ"), QStringLiteral("postal_code")},
        {QStringLiteral("Ort"), QStringLiteral("city")},
        {QStringLiteral("Land"), QStringLiteral("country")},
        {QStringLiteral("Steuernummer"), QStringLiteral("tax_number")},
        {QStringLiteral("USt-IdNr."), QStringLiteral("vat_id")},
        {QStringLiteral("E-Mail"), QStringLiteral("email")},
        {QStringLiteral("Telefon"), QStringLiteral("phone")},
        {QStringLiteral("IBAN"), QStringLiteral("iban")},
        {QStringLiteral("BIC"), QStringLiteral("bic")},
        {QStringLiteral("Bank"), QStringLiteral("bank")},
        {QStringLiteral("Website"), QStringLiteral("website")},
        {QStringLiteral("Ansprechpartner"), QStringLiteral("contact_name")},
        {QStringLiteral("Elektronische Adresse für E-Rechnungen (leer: E-Mail)"),
         QStringLiteral("electronic_address")},
        {QStringLiteral("Rechnungsnummern-Muster"), QStringLiteral("invoice_number_pattern")},
    };
}

// The pages read the settings while they are built and do not follow later changes. That is why
// _reload_stored_data_tabs builds the whole tab again after a restore.
void MainWindow::_build_company_tab(QWidget *page) {
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(22, 18, 22, 18);
    auto *heading = new QLabel(QStringLiteral("Firma"));
    heading->setObjectName(QStringLiteral("title"));
    layout->addWidget(heading);

    auto *tabs = new QTabWidget;
    tabs->addTab(_build_company_profile_page(), QStringLiteral("Firmendaten"));
    tabs->addTab(_build_company_texts_page(), QStringLiteral("Rechnungstexte"));
    tabs->addTab(_build_company_logo_page(), QStringLiteral("Logo"));
    layout->addWidget(tabs);
}

// Makes one line edit for each profile field, filled with the stored value or left empty if there
// is none.
QWidget *MainWindow::_build_company_profile_page() {
    const auto [page, layout] =
        noted_page(QStringLiteral("Diese Angaben werden lokal auf diesem PC gespeichert "
                                  "und bei neuen Rechnungen als Absender übernommen."));

    auto *form = new QFormLayout;
    // On a second build the list still points at the edits of the former page, which is about to
    // be deleted. Without this, saving would go through those as well.
    company_edits.clear();
    for (const ProfileField &field : _profile_fields()) {
        auto *edit = new QLineEdit(settings.value(company_key(field.key)).toString());
        edit->setMinimumHeight(34);
        edit->setAccessibleName(field.label);
        form->addRow(field.label, edit);
        // Keeps the short key, so save_company_tab must pass it through company_key just as the
        // line above does.
        company_edits.emplace_back(field.key, edit);
    }
    // Relies on the number pattern being the last entry of _profile_fields. A field added after it
    // would get this hint instead.
    QLineEdit *pattern = company_edits.back().second;
    pattern->setPlaceholderText(
        QStringLiteral("z. B. RE-{JJJJ}-{NNNN} (leer: wie die letzte Rechnung)"));
    pattern->setToolTip(QStringLiteral(
        "{JJJJ} Jahr, {JJ} Jahr zweistellig, {MM} Monat, {NNNN} laufende Nummer mit vier Stellen"));
    layout->addLayout(form);

    auto *save = new QPushButton(QStringLiteral("Firmendaten speichern"));
    connect(save, &QPushButton::clicked, this, &MainWindow::save_company_tab);
    layout->addWidget(save);
    layout->addStretch();
    return page;
}

QWidget *MainWindow::_build_company_texts_page() {
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    // The default text shows only while no text is stored under the key.
    intro_text_edit = add_text_field(
        layout, QStringLiteral("Einleitungstext"),
        settings.value(company_keys::INVOICE_INTRO, company_tab_defaults::INVOICE_INTRO).toString(),
        100);
    closing_text_edit = add_text_field(
        layout, QStringLiteral("Schlusstext"),
        settings.value(company_keys::INVOICE_CLOSING, company_tab_defaults::INVOICE_CLOSING)
            .toString(),
        120);

    auto *save = new QPushButton(QStringLiteral("Rechnungstexte speichern"));
    connect(save, &QPushButton::clicked, this, &MainWindow::save_company_texts);
    layout->addWidget(save);
    layout->addStretch();
    return page;
}

// Writes the whole profile in one call, then takes it over as the seller of the invoice in the
// form, whatever seller was entered there before.
void MainWindow::save_company_tab() {
    std::vector<SettingChange> profile;
    for (const auto &[key, edit] : company_edits) {
        // Blanks around an entry are dropped, so a field holding only blanks is stored as empty.
        profile.push_back({company_key(key), edit->text().trimmed()});
    }
    // A failed write ends the save here, before the form is touched, so the form does not take
    // over data that was not stored.
    if (!_write_settings(QStringLiteral("Die Firmendaten konnten nicht gespeichert werden."),
                         profile)) {
        return;
    }
    // New company data in an untouched form is no change of the user's.
    const bool untouched = !_form_changed();
    apply_company_profile();
    {
        // The profile has just been applied, so the choice is only brought into line with it. The
        // blocker keeps slots connected to the combo box from running, and it ends with this
        // block.
        const QSignalBlocker quiet(seller_source_combo);
        seller_source_combo->setCurrentIndex(1);
    }
    // A form that already held changes stays marked as changed, so the user is still asked about
    // them.
    if (untouched) {
        _mark_form_clean();
    }
    status->setText(QStringLiteral("Firmendaten gespeichert und als Absender übernommen."));
    dialogs->information(this, QStringLiteral("Firmendaten gespeichert"),
                         QStringLiteral("Die Firmendaten wurden lokal gespeichert."));
}

// Stores both texts in one call and as typed: unlike the profile fields they are not trimmed, so
// blank lines at either end are kept. The invoice form is not touched.
void MainWindow::save_company_texts() {
    if (!_write_settings(QStringLiteral("Die Rechnungstexte konnten nicht gespeichert werden."),
                         {{company_keys::INVOICE_INTRO, intro_text_edit->toPlainText()},
                          {company_keys::INVOICE_CLOSING, closing_text_edit->toPlainText()}})) {
        return;
    }
    dialogs->information(this, QStringLiteral("Rechnungstexte gespeichert"),
                         QStringLiteral("Einleitungs- und Schlusstext wurden lokal gespeichert."));
}

// Overwrites all seller fields of the form with the stored profile, including any typed by hand,
// and does not mark the form clean. A caller that wants this not to count as a change must see to
// it, as save_company_tab does.
void MainWindow::apply_company_profile() {
    // Takes in changes that another process may have written since the settings were last read.
    settings.sync();
    const CompanyProfile profile = read_company_profile(settings);
    // The form has a single address line, while the profile keeps street, town and country apart.
    const QString address = join_non_empty({profile.street, company_town(profile), profile.country},
                                           QStringLiteral(", "));
    seller_name_edit->setText(profile.company_name);
    seller_address_edit->setText(address);
    seller_tax_edit->setText(profile.tax_number);
    seller_vat_id_edit->setText(profile.vat_id);
    seller_iban_edit->setText(profile.iban);
    seller_bic_edit->setText(profile.bic);
    seller_bank_edit->setText(profile.bank);
    seller_contact_edit->setText(profile.contact_name);
    seller_phone_edit->setText(profile.phone);
    seller_email_edit->setText(profile.email);
    // Without an electronic address of its own the e-mail address takes its place, as the label in
    // _profile_fields promises. The choice is made here each time, so the stored field stays empty
    // and follows a later change of the e-mail address.
    seller_endpoint_edit->setText(
        profile.electronic_address.isEmpty() ? profile.email : profile.electronic_address);
    seller_name_edit->setToolTip(QStringLiteral("Aus den gespeicherten Firmendaten übernommen"));
}

}  // namespace tarvello
