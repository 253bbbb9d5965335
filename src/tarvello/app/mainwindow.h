// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/app/dialogs.h"

#include <QMainWindow>
#include <QSettings>
#include <QString>

#include <memory>
#include <optional>

class QDateEdit;
class QDialog;
class QLabel;
class QTabWidget;

namespace tarvello {

// The product name, from which the application name and the window title are made.
inline constexpr const char *APP_TITLE = "Quittora";

// The one main window. It owns every widget and all state; the widgets of the
// invoice form are the only store of the invoice being edited. Members are
// public: the export reads the form and tests drive it. Each concern defines
// its operations in its own source file.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // `dialogs` answers every modal interaction; null means the real dialogs.
    explicit MainWindow(std::unique_ptr<Dialogs> dialogs = nullptr, QWidget *parent = nullptr);
    ~MainWindow() override;

    // --- state (mainwindow.cpp) ---
    std::unique_ptr<Dialogs> dialogs;
    std::optional<QString> pdf_path;
    bool is_new_invoice = true;
    std::optional<QString> current_archive_id;
    QSettings settings;
    std::optional<QString> _base_status_message;
    // Folder of the data files shipped beside the program (the About dialog's QR image).
    QString assets_directory;

    // --- shell (mainwindow.cpp) ---
    QTabWidget *main_tabs = nullptr;
    void _build_ui();
    void _build_menus();
    void _set_status(const QString &message, bool warning = false);

    // --- form field access (form_fields.cpp) ---
    QString _widget_text(QWidget *widget) const;
    void _set_widget_text(QWidget *widget, const QString &value);
    void _set_date_edit_text(QDateEdit *widget, const QString &value);

    // --- invoice form (invoice_form.cpp) ---
    QLabel *status = nullptr;
    QDateEdit *date_edit = nullptr;
    QWidget *_build_invoice_page();

    // --- company data, invoice texts and logo (company_tab.cpp) ---
    // Fills the hidden seller fields from the stored company data.
    void apply_company_profile();

    // --- themes (theme.cpp) ---
    QString theme_mode = QStringLiteral("system");
    void _apply_style();
    bool _system_is_dark() const;
    void _system_theme_changed(int scheme = 0);
    void set_theme(const QString &mode);
    void apply_theme();

    // --- guide and About (help_dialogs.cpp) ---
    void show_help();
    void show_about();
    std::unique_ptr<QDialog> _build_about_dialog();
};

// The one-time copy of an older settings store: every key of `older` goes into
// `current` when `current` lacks `seller_name` and `older` has it.
void copy_older_settings(QSettings &current, const QSettings &older);

}  // namespace tarvello
