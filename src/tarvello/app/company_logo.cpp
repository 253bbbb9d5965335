// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/mainwindow.h"
#include "tarvello/app/noted_page.h"
#include "tarvello/store/company_settings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <iterator>

namespace tarvello {

namespace {

// Builds the logo page of the company tab and keeps the logo's path, position and four pixel
// numbers in the settings. Choosing or removing a logo writes the path at once, while position and
// numbers wait for save_logo_settings, which checks every number before it writes anything. The
// table kLogoNumbers drives both the building of the number fields and their saving. The page must
// be built before the other methods run, as they use the widgets it stores in the window's
// members.
const QString &kPathKey = company_keys::LOGO_PATH;
const QString &kPositionKey = company_keys::LOGO_POSITION;
const QString kLogoNotSaved =
    QStringLiteral("Die Logo-Einstellungen konnten nicht gespeichert werden.");

// A whole number in decimal digits, blanks around it and a sign allowed.
std::optional<int> logo_number(const QString &text) {
    // The Unicode option lets \s match blanks such as the no-break space too, while the digits
    // stay limited to 0 to 9. So " +12 " gives 12, and "12.5", "12 px" and an empty text give
    // nothing.
    static const QRegularExpression whole(QStringLiteral("^\\s*([+-]?[0-9]+)\\s*$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = whole.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const int value = match.captured(1).toInt(&ok);
    // The pattern sets no limit on the digits, so a number too large for int, such as 99999999999,
    // is turned away here.
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The four logo numbers: field, label, key, value shown while none is stored, and
// the least value accepted (margins may be 0; a logo needs at least one pixel).
struct LogoNumber {
    // Names the window's member rather than a widget, because the widget does not exist until the
    // page is built. Building assigns through it and saving reads through it.
    QLineEdit *MainWindow::*edit;
    const char *label;
    // Only refers to the key, which must therefore outlive the table.
    const QString &key;
    int fallback;
    int least;
};
// The order here is the order of the rows in the form. A new number needs only a line here: both
// loops and the size of the values array follow the table.
const LogoNumber kLogoNumbers[] = {
    {&MainWindow::logo_horizontal_margin, "Abstand horizontal zum Rand (Pixel)",
     company_keys::LOGO_MARGIN_X, company_tab_defaults::LOGO_MARGIN_X, 0},
    {&MainWindow::logo_vertical_margin, "Abstand vertikal zum Rand (Pixel)",
     company_keys::LOGO_MARGIN_Y, company_tab_defaults::LOGO_MARGIN_Y, 0},
    {&MainWindow::logo_max_width, "Maximale Breite (Pixel)", company_keys::LOGO_MAX_WIDTH,
     company_tab_defaults::LOGO_MAX_WIDTH, 1},
    {&MainWindow::logo_max_height, "Maximale Höhe (Pixel)", company_keys::LOGO_MAX_HEIGHT,
     company_tab_defaults::LOGO_MAX_HEIGHT, 1},
};

}  // namespace

// Fills the fields from the settings as it builds them. Each call points the members at the new
// widgets, so that a page built again after a restore is the one being saved.
QWidget *MainWindow::_build_company_logo_page() {
    const auto [page, layout] =
        noted_page(QStringLiteral("Logo für die spätere PDF-Rechnung. Die Positionierung "
                                  "wird in der Rechnungsvorschau berücksichtigt."));

    auto *path_row = new QHBoxLayout;
    logo_path_edit = new QLineEdit(settings.value(kPathKey).toString());
    // The path changes only through the two buttons, so the field keeps showing the stored one.
    logo_path_edit->setReadOnly(true);
    logo_path_edit->setAccessibleName(QStringLiteral("Logo"));
    path_row->addWidget(logo_path_edit, 1);
    auto *choose = new QPushButton(QStringLiteral("Logo auswählen …"));
    connect(choose, &QPushButton::clicked, this, &MainWindow::choose_company_logo);
    path_row->addWidget(choose);
    auto *remove = new QPushButton(QStringLiteral("Logo entfernen"));
    connect(remove, &QPushButton::clicked, this, &MainWindow::remove_company_logo);
    path_row->addWidget(remove);
    layout->addLayout(path_row);

    auto *form = new QFormLayout;
    logo_position_combo = new QComboBox;
    logo_position_combo->addItems(
        {QStringLiteral("Links"), QStringLiteral("Zentriert"), QStringLiteral("Rechts")});
    // findText gives -1 for a stored text that is not among the three choices. The lower bound of
    // 0 turns that into the first entry, "Links", instead of an empty selection.
    logo_position_combo->setCurrentIndex(std::max(
        0, logo_position_combo->findText(
               settings.value(kPositionKey, company_tab_defaults::LOGO_POSITION).toString(),
               Qt::MatchExactly)));
    logo_position_combo->setAccessibleName(QStringLiteral("Position"));
    form->addRow(QStringLiteral("Position"), logo_position_combo);

    for (const LogoNumber &number : kLogoNumbers) {
        const QString label = QString::fromUtf8(number.label);
        // Shows the stored value as it is, even if it is no valid number: the check comes with
        // saving.
        auto *edit = new QLineEdit(settings.value(number.key, number.fallback).toString());
        edit->setAccessibleName(label);
        form->addRow(label, edit);
        this->*number.edit = edit;
    }
    layout->addLayout(form);

    auto *save = new QPushButton(QStringLiteral("Logo-Einstellungen speichern"));
    connect(save, &QPushButton::clicked, this, &MainWindow::save_logo_settings);
    layout->addWidget(save);
    layout->addStretch();
    return page;
}

// Stores the chosen path straight away, without the save button. A cancelled dialog gives an empty
// path and changes nothing.
void MainWindow::choose_company_logo() {
    const QString path =
        dialogs->openFileName(this, QStringLiteral("Firmenlogo auswählen"), QString(),
                              QStringLiteral("Bilddateien (*.png *.jpg *.jpeg *.bmp)"));
    if (path.isEmpty()) {
        return;
    }
    _write_settings(kLogoNotSaved, {{kPathKey, path}});
    // Read back from the settings instead of taken from the dialog, so that the field shows what
    // is stored even if the write failed.
    logo_path_edit->setText(settings.value(kPathKey).toString());
}

void MainWindow::remove_company_logo() {
    _write_settings(kLogoNotSaved, {{kPathKey, std::nullopt}});
    logo_path_edit->setText(settings.value(kPathKey).toString());
}

// Collects and checks all numbers first, then hands path, position and numbers to a single
// _write_settings call, so that one invalid number keeps all of them from being written.
void MainWindow::save_logo_settings() {
    std::array<int, std::size(kLogoNumbers)> values{};
    bool valid = true;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::optional<int> value = logo_number((this->*kLogoNumbers[i].edit)->text());
        // The test for a value stands before the comparison, which must not read an empty
        // optional. A margin of 0 passes and a width of 0 fails, since their least values are 0
        // and 1.
        valid = valid && value && *value >= kLogoNumbers[i].least;
        // The 0 for a missing number only fills the place: valid is false by then and the method
        // returns before using it.
        values[i] = value.value_or(0);
    }
    if (!valid) {
        dialogs->warning(this, QStringLiteral("Ungültige Logo-Einstellungen"),
                         QStringLiteral("Bitte für Abstände und Logo-Größe gültige positive "
                                        "Pixelwerte eingeben."));
        return;
    }
    std::vector<SettingChange> logo{{kPathKey, logo_path_edit->text()},
                                    {kPositionKey, logo_position_combo->currentText()}};
    for (std::size_t i = 0; i < values.size(); ++i) {
        logo.push_back({kLogoNumbers[i].key, values[i]});
    }
    if (!_write_settings(kLogoNotSaved, logo)) {
        return;
    }
    dialogs->information(this, QStringLiteral("Logo gespeichert"),
                         QStringLiteral("Logo und Positionierung wurden lokal gespeichert."));
}

}  // namespace tarvello
