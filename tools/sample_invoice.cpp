// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// sample-invoice FILE.pdf
//     [kleinunternehmer|mehrere-steuersaetze|reverse-charge|gutschrift|skonto|lange-beschreibung]:
// paints a sample invoice, as the preview and the export paint it, into
// FILE.pdf: a company with logo at the right, both invoice texts, a discounted
// position and an article with an extra text; with "kleinunternehmer" under
// the small-business rule, without logo; with "mehrere-steuersaetze" one
// position at 7 %; with "reverse-charge" as construction work whose VAT the
// buyer owes; with "gutschrift" as a credit note for an earlier invoice,
// refunded to the buyer's account; with "skonto" with a cash discount in its
// payment terms; with "lange-beschreibung" with a first position whose
// description runs over twenty pages. Runs with a temporary HOME, so it
// touches no settings.
// The README's pictures: sample-invoice x.pdf && pdftoppm -png -r 80 -singlefile x.pdf x
#include "tarvello/app/line_items.h"
#include "tarvello/app/mainwindow.h"
#include "temporary_home.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <utility>

namespace {

// A plain word mark of 400 × 100 pixels.
QString write_logo(const QString &path) {
    QImage logo(400, 100, QImage::Format_RGB32);
    logo.fill(QColor(QStringLiteral("#1d4ed8")));
    QPainter painter(&logo);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(48);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("MUSTER"));
    painter.end();
    logo.save(path);
    return path;
}

enum class Variant {
    plain,
    small_business,
    mixed_rates,
    reverse_charge,
    credit_note,
    cash_discount,
    long_description
};

// About twenty pages of work steps, one per line.
QString long_description() {
    QStringList lines = {QStringLiteral("Sanierung der Heizungsanlage nach Leistungsverzeichnis")};
    for (int step = 1; step <= 620; ++step) {
        lines << QStringLiteral("%1. Arbeitsschritt laut Leistungsverzeichnis, Abschnitt %2")
                     .arg(step)
                     .arg(1 + step / 50);
    }
    return lines.join(QLatin1Char('\n'));
}

void fill_sample(tarvello::MainWindow &window, Variant variant, const QString &logo) {
    const bool small_business = variant == Variant::small_business;
    const char *const profile[][2] = {
        {"company_name", "Muster Haustechnik GmbH"},
        {"street", "Hauptstraße 1"},
        {"postal_code", "10115"},
        {"city", "Berlin"},
        {"country", "Deutschland"},
        {"email", "info@muster-haustechnik.de"},
        {"phone", "030 1234560"},
        {"vat_id", "DE123456789"},
        {"tax_number", "27/123/45678"},
        {"bank", "Musterbank Berlin"},
        {"iban", "DE02 1203 0000 0000 2020 51"},
        {"bic", "BYLADEM1001"},
        {"invoice_intro", "Vielen Dank für Ihren Auftrag. Wir berechnen Ihnen wie folgt:"},
        {"invoice_closing",
         "Bitte überweisen Sie den Rechnungsbetrag innerhalb von 14 Tagen "
         "ohne Abzug auf das unten genannte Konto."},
    };
    for (const auto &[key, value] : profile) {
        window.settings.setValue(QStringLiteral("company/") + QString::fromLatin1(key),
                                 QString::fromUtf8(value));
    }
    if (!small_business) {
        window.settings.setValue(QStringLiteral("company/logo_path"), logo);
    }
    if (variant == Variant::credit_note || variant == Variant::cash_discount) {
        window.settings.setValue(QStringLiteral("company/invoice_closing"),
                                 QStringLiteral("Vielen Dank für die gute Zusammenarbeit."));
    }
    // As saving the company data does: the invoice's seller is the one painted.
    window.apply_company_profile();
    window.buyer_name_edit->setPlainText(QStringLiteral("Beispiel Immobilien KG"));
    window.buyer_address_edit->setText(QStringLiteral("z. Hd. Frau Sommer;Lindenweg 7;50667 Köln"));
    window.number_edit->setText(QStringLiteral("RE-2024-0042"));
    window.date_edit->setDate(QDate(2024, 3, 5));
    window.service_date_edit->setText(QStringLiteral("26.02.2024 – 01.03.2024"));
    window.due_date_edit->setText(QStringLiteral("19.03.2024"));
    const tarvello::InvoiceRow rows[] = {
        {{"1", "6", "Std.", "Wartung der Heizungsanlage", "68,00", "", "408,00"},
         {},
         true,
         std::nullopt},
        {{"2", "1", "Stück",
          "Umwälzpumpe Hocheffizienz\nEnergieeffizienzklasse A, inkl. Dichtungen", "289,00", "10",
          "260,10"},
         QStringLiteral("Energieeffizienzklasse A, inkl. Dichtungen"),
         true,
         std::nullopt},
        {{"3", "1", "Pauschal", "Anfahrt", "35,00", "", "35,00"}, {}, true, std::nullopt},
    };
    // Written with no cell editor open, as the import and the archive write rows.
    window.items_table->setRowCount(0);
    for (const tarvello::InvoiceRow &row : rows) {
        window.items_table->insertRow(window.items_table->rowCount());
        window._write_item_row(window.items_table->rowCount() - 1, row);
    }
    if (variant == Variant::long_description) {
        tarvello::InvoiceRow first = rows[0];
        first.cells[tarvello::COL_DESCRIPTION] = long_description();
        window._write_item_row(0, first);
    }
    if (variant == Variant::credit_note) {
        window.invoice_type_combo->setCurrentIndex(tarvello::INVOICE_CREDIT_NOTE);
        window.number_edit->setText(QStringLiteral("GS-2024-0007"));
        window.preceding_invoice_edit->setText(QStringLiteral("RE-2024-0042"));
        window.preceding_invoice_date_edit->setText(QStringLiteral("05.03.2024"));
        window.due_date_edit->clear();
        window.payment_terms_edit->clear();
        window.buyer_iban_edit->setText(QStringLiteral("DE89 3704 0044 0532 0130 00"));
    }
    if (variant == Variant::cash_discount) {
        window.payment_terms_edit->setText(
            QStringLiteral("2 % Skonto bei Zahlung innerhalb von 10 Tagen, 30 Tage netto"));
    }
    window._update_totals_from_items();
    window.tax_mode_combo->setCurrentIndex(small_business                       ? 4
                                           : variant == Variant::reverse_charge ? 6
                                                                                : 0);
    if (variant == Variant::mixed_rates) {
        window._set_row_tax_mode(2, tarvello::TAX_REDUCED);
    }
    if (variant == Variant::reverse_charge) {
        window.buyer_vat_id_edit->setText(QStringLiteral("DE987654321"));
    }
}

}  // namespace

int main(int argc, char *argv[]) {
    const std::pair<const char *, Variant> variants[] = {
        {"kleinunternehmer", Variant::small_business},
        {"mehrere-steuersaetze", Variant::mixed_rates},
        {"reverse-charge", Variant::reverse_charge},
        {"gutschrift", Variant::credit_note},
        {"skonto", Variant::cash_discount},
        {"lange-beschreibung", Variant::long_description},
    };
    std::optional<Variant> variant;
    if (argc == 2) {
        variant = Variant::plain;
    }
    for (const auto &[name, named] : variants) {
        if (argc == 3 && std::strcmp(argv[2], name) == 0) {
            variant = named;
        }
    }
    if (!variant) {
        std::fprintf(stderr,
                     "usage: sample-invoice FILE.pdf "
                     "[kleinunternehmer|mehrere-steuersaetze|reverse-charge|gutschrift|skonto|"
                     "lange-beschreibung]\n");
        return 2;
    }
    QTemporaryDir home;
    tarvello::use_temporary_home(home);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quittora"));

    tarvello::MainWindow window;
    fill_sample(window, *variant, write_logo(home.filePath(QStringLiteral("logo.png"))));
    try {
        window._paint_invoice_to_pdf_file(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    return 0;
}
