// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/style_sheet.h"

#include <QStringList>

namespace tarvello {

// Holds the colours of the light and the dark theme and turns one of them into the window's style
// sheet by filling the {role} placeholders of a template. A caller picks a palette and passes it
// to build_style_sheet; the rules are the same for both themes and only the filled-in values
// differ. The font family and size are shared between the sheet and style_sheet_font, so that a
// widget prepared with that font agrees with the sheet's general rule.
const Palette &light_palette() {
    // The values are matched to the fields of Palette by position alone. All fields are const char
    // *, so two swapped lines still compile and merely give wrong colours; a field added to the
    // struct needs its value at the same place in both palettes.
    static const Palette palette{
        "#e7ebf0",                                // window
        "#f1f3f6",                                // card
        "#fafbfc",                                // input
        "#172033",                                // text
        "#4b596d",                                // muted
        "#aeb9c8",                                // border
        "#dce2e9",                                // header
        "#e9edf2",                                // alternate
        "#e1e6ed",                                // button
        "#243247",                                // button_text
        "#fff7df",                                // hint_bg
        "#66531e",                                // hint_text
        "#e9eef5",                                // status_bg
        "#334155",                                // status_text
        "#dbeafe",                                // selection
        "#7b8797",                                // placeholder
        "#2457c5",                                // link
        ":/quittora/icons/arrow_down_light.png",  // arrow_image
    };
    // The palette is static and its texts are literals, so the reference and the pointers in it
    // stay valid for the whole run and callers need no copy.
    return palette;
}

const Palette &dark_palette() {
    // Same order as in the light palette. The arrow is a finished image that the sheet cannot
    // recolour, which is why each theme names its own file.
    static const Palette palette{
        "#171b22",                               // window
        "#222832",                               // card
        "#171d26",                               // input
        "#edf2f8",                               // text
        "#b5c0cf",                               // muted
        "#465263",                               // border
        "#303a48",                               // header
        "#252d38",                               // alternate
        "#303b4a",                               // button
        "#f2f5f9",                               // button_text
        "#44391f",                               // hint_bg
        "#ffe3a3",                               // hint_text
        "#293747",                               // status_bg
        "#dbeafe",                               // status_text
        "#244f83",                               // selection
        "#9ba8b8",                               // placeholder
        "#8cb8ff",                               // link
        ":/quittora/icons/arrow_down_dark.png",  // arrow_image
    };
    return palette;
}

namespace {

// The sheet with {role} placeholders; the order of the rules matters where two
// set the same property (a kind's general rule comes before its object-name rules).
const char *const kTemplate = R"(
* { color: {text}; font-family: "{font_family}"; font-size: {font_size}pt; }
QMainWindow, QScrollArea, QScrollArea > QWidget > QWidget { background: {window}; }
QTabWidget::pane { background: {card}; border: 1px solid {border}; border-radius: 5px; top: -1px; }
QTabBar::tab { color: {text}; background: {button}; border: 1px solid {border}; padding: 7px 14px; margin-right: 2px; border-top-left-radius: 5px; border-top-right-radius: 5px; }
QTabBar::tab:selected { background: {card}; border-bottom-color: {card}; font-weight: 700; }
QTabBar::tab:!selected { color: {muted}; }
QLabel { color: {text}; }
QLabel#title { font-size: 23pt; font-weight: 700; }
QLabel#subtitle { color: {muted}; font-size: 9pt; }
QLabel#fieldCaption { color: {muted}; font-size: 9pt; }
QLabel#fileName { font-size: 11pt; font-weight: 600; }
QLabel#formLabel { font-weight: 600; }
QLabel#section { font-size: 11pt; font-weight: 700; }
QLabel#hint { color: {hint_text}; background: {hint_bg}; border-radius: 5px; padding: 7px; }
QLabel#status { color: {status_text}; background: {status_bg}; border-radius: 6px; padding: 9px; }
QFrame#card { background: {card}; border: 1px solid {border}; border-radius: 8px; }
QLineEdit, QComboBox, QDateEdit, QPlainTextEdit, QTextEdit, QTableWidget, QTableView { color: {text}; background: {input}; border: 1px solid {border}; border-radius: 5px; padding: 5px 8px; selection-background-color: {selection}; selection-color: {text}; }
QLineEdit:focus, QComboBox:focus, QDateEdit:focus, QPlainTextEdit:focus, QTextEdit:focus { border: 2px solid #3972d6; }
QDateEdit { color: {text}; background: {input}; border: 1px solid {border}; }
QDateEdit::drop-down { subcontrol-origin: padding; subcontrol-position: top right; width: 24px; background: {button}; border-left: 1px solid {border}; }
QDateEdit::down-arrow { width: 9px; height: 9px; image: url({arrow_image}); }
QDateEdit QLineEdit { color: {text}; background: {input}; selection-background-color: {selection}; selection-color: {text}; }
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: top right; width: 22px; border: none; }
QComboBox::down-arrow { width: 9px; height: 9px; image: url({arrow_image}); }
QComboBox { combobox-popup: 0; }
QComboBox QAbstractItemView { color: {text}; background: {card}; border: 1px solid {border}; selection-background-color: {selection}; selection-color: {text}; }
QComboBox QAbstractItemView::item { min-height: 24px; padding: 0px 6px; }
QPushButton { color: {button_text}; background: {button}; border: 1px solid {border}; border-radius: 6px; padding: 8px 12px; font-weight: 600; min-height: 25px; }
QPushButton:disabled { color: {muted}; background: {alternate}; }
QPushButton#primary { color: #ffffff; background: #2457c5; border: 1px solid #2457c5; }
QPushButton#primary:disabled { color: {muted}; background: {alternate}; border: 1px solid {border}; }
QTableWidget, QTableView { alternate-background-color: {alternate}; gridline-color: {border}; }
QHeaderView, QTableCornerButton::section { background: {header}; border: none; }
QHeaderView::section { color: {text}; background: {header}; border: none; border-bottom: 1px solid {border}; padding: 6px; font-weight: 700; }
QTableWidget::item, QTableView::item { color: {text}; padding: 4px; }
QTableWidget QLineEdit, QTableView QLineEdit { color: {text}; background: {input}; selection-background-color: {selection}; selection-color: {text}; border: 1px solid #3972d6; padding: 3px 5px; }
QTableWidget QComboBox, QTableView QComboBox { color: {text}; background: {input}; padding: 3px 5px; }
QCheckBox { color: {text}; spacing: 8px; }
QCheckBox::indicator { width: 16px; height: 16px; background: {input}; border: 1px solid {border}; border-radius: 3px; }
QCheckBox::indicator:checked { background: #2457c5; border: 1px solid #2457c5; image: url(:/quittora/icons/check_mark.png); }
QDialog, QMessageBox, QInputDialog { color: {text}; background: {card}; }
QDialog QLabel, QMessageBox QLabel, QInputDialog QLabel { background: transparent; }
QDialogButtonBox QPushButton { color: {button_text}; background: {button}; border: 1px solid {border}; min-width: 82px; }
QCalendarWidget QWidget, QCalendarWidget QMenu { color: {text}; background: {card}; }
QCalendarWidget QSpinBox { color: {text}; background: {input}; border: 1px solid {border}; }
QCalendarWidget QToolButton { color: {text}; background: {button}; border: 1px solid {border}; padding: 5px; }
QCalendarWidget QAbstractItemView { color: {text}; background: {input}; border: none; border-radius: 0px; padding: 0px; selection-background-color: {selection}; selection-color: {text}; }
QCalendarWidget QAbstractItemView::item, QCalendarWidget QHeaderView::section { padding: 0px; }
QToolTip { color: {text}; background: {card}; border: 1px solid {border}; padding: 4px; }
QRadioButton { color: {text}; padding: 4px; spacing: 6px; }
QScrollBar:vertical { background: {window}; width: 12px; margin: 0px; }
QScrollBar::handle:vertical { background: {border}; min-height: 25px; border-radius: 5px; }
QMenuBar { color: {text}; background: {window}; border-bottom: 1px solid {border}; padding: 3px; }
QMenuBar::item { background: transparent; padding: 7px 12px; border-radius: 4px; }
QMenuBar::item:selected { color: {text}; background: {selection}; }
QMenu { color: {text}; background: {card}; border: 1px solid {border}; padding: 5px; }
QMenu::item { background: transparent; padding: 7px 28px 7px 22px; }
QMenu::item:selected { color: {text}; background: {selection}; }
QMenu::separator { height: 1px; background: {border}; margin: 5px 8px; }
)";

// The template already puts quotes around {font_family}, so the name stands here without them; the
// space in it would otherwise split it in the sheet.
const char *const kFontFamily = "Segoe UI";
// In points, for both setPointSize and the "pt" written in the template. Labels with a rule of
// their own, such as QLabel#title with 23pt, do not follow this value.
constexpr int kFontPointSize = 10;

}  // namespace

// Works on a copy of `base`: only family and size are replaced, while weight, italics and the
// other attributes stay as the caller had them. It matches the sheet's `*` rule, not the rules
// that set another size or weight for certain widgets.
QFont style_sheet_font(const QFont &base) {
    QFont font = base;
    // Replaces the whole family list, so no family of `base` remains as a fallback ahead of or
    // behind this one.
    font.setFamilies({QString::fromLatin1(kFontFamily)});
    font.setPointSize(kFontPointSize);
    return font;
}

// Plain text replacement, role by role. In the light theme "QLabel { color: {text}; }" becomes
// "QLabel { color: #172033; }", in the dark one "#edf2f8" stands there. A few accents, such as the
// primary button's #2457c5 and the focus border's #3972d6, are written into the template itself
// and stay the same in both themes.
QString build_style_sheet(const Palette &palette) {
    // Each name includes both braces, so "{button}" does not match inside "{button_text}" and the
    // order of the entries is free. A placeholder used in the template but absent here would stay
    // in the sheet as it is and spoil its rule. The link colour has no entry because apply_theme
    // sets it through the application's QPalette.
    const std::pair<const char *, const char *> roles[] = {
        {"{window}", palette.window},
        {"{card}", palette.card},
        {"{input}", palette.input},
        {"{text}", palette.text},
        {"{muted}", palette.muted},
        {"{border}", palette.border},
        {"{header}", palette.header},
        {"{alternate}", palette.alternate},
        {"{button_text}", palette.button_text},
        {"{button}", palette.button},
        {"{hint_bg}", palette.hint_bg},
        {"{hint_text}", palette.hint_text},
        {"{status_bg}", palette.status_bg},
        {"{status_text}", palette.status_text},
        {"{selection}", palette.selection},
        {"{placeholder}", palette.placeholder},
        {"{arrow_image}", palette.arrow_image},
    };
    // The raw string starts and ends with a line break, which trimmed() removes. The braces of the
    // rules themselves are left alone by the replacements below, since a space follows each of
    // them and no role name begins with one.
    QString sheet = QString::fromLatin1(kTemplate).trimmed();
    sheet.replace(QLatin1String("{font_family}"), QLatin1String(kFontFamily));
    // The number goes in without a unit: "{font_size}pt" becomes "10pt".
    sheet.replace(QLatin1String("{font_size}"), QString::number(kFontPointSize));
    for (const auto &[role, colour] : roles) {
        // Replaces every occurrence in the sheet. The inserted colours and image paths contain no
        // braces, so a later turn cannot change what an earlier one put in.
        sheet.replace(QLatin1String(role), QLatin1String(colour));
    }
    return sheet;
}

}  // namespace tarvello
