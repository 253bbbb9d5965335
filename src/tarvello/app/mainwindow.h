// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/app/dialogs.h"
#include "tarvello/core/decimal.h"
#include "tarvello/core/invoice_fields.h"
#include "tarvello/core/tax_modes.h"
#include "tarvello/core/vat_breakdown.h"
#include "tarvello/parser/worker_read.h"
#include "tarvello/store/archive_entry.h"
#include "tarvello/store/record_json.h"
#include "tarvello/store/settings_store.h"

#include <QHash>
#include <QMainWindow>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QCloseEvent;
class QComboBox;
class QDateEdit;
class QDialog;
class QDragEnterEvent;
class QDropEvent;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressDialog;
class QPrinter;
class QPushButton;
class QTableView;
class QTableWidget;
class QTableWidgetItem;
class QTabWidget;

namespace tarvello {

// The product name, from which the application name and the window title are made.
inline constexpr const char *APP_TITLE = "Quittora";

// The Qt format of every date the form shows and takes as text: 05.03.2024.
inline const QString DATE_FORMAT = QStringLiteral("dd.MM.yyyy");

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
    // The content of the tab "Rechnung erstellen", inside its scroll area.
    QWidget *_invoice_page = nullptr;
    void _build_ui();
    void _build_menus();
    // The menu "Rechnung" with every invoice command and its shortcut (invoice_menu.cpp).
    void _build_invoice_menu();
    // Ctrl+E and the menu entry: the export when unlocked, otherwise the reason why not.
    void export_zugferd_command();
    // The tabs `titles` with pages that `build` fills when one of them is first
    // shown: a tab the user has not opened costs nothing at start.
    void _add_tabs_built_when_shown(const QStringList &titles,
                                    const std::function<void(const QList<QWidget *> &)> &build);
    // Builds every tab not built yet: for code that reaches a hidden tab's widgets.
    void build_all_tabs();
    // Runs `fill` when the tab `page` is first made the current one: the lists a
    // hidden tab shows are read only when the user looks at them.
    void _fill_when_first_shown(QWidget *page, const std::function<void()> &fill);
    void _set_status(const QString &message, bool warning = false);
    // Runs an operation the user started. A preflight finding is shown as the warning
    // "Angaben fehlen oder sind unklar"; any other failure as the critical box `title`
    // with "{intro}\n\nDetails: {what}". True when the operation ran to its end.
    bool _run_guarded(const QString &title, const QString &intro,
                      const std::function<void()> &operation);

    // --- form field access (form_fields.cpp) ---
    QString _widget_text(QWidget *widget) const;
    void _set_widget_text(QWidget *widget, const QString &value);
    void _set_date_edit_text(QDateEdit *widget, const QString &value);

    // --- the invoice as a value (invoice_value.cpp) ---
    // A copy of the form: fields, item rows, tax mode, seller source and source file.
    InvoiceFields _read_form() const;

    // --- invoice form (invoice_form.cpp) ---
    QPushButton *upload_invoice_btn = nullptr;
    // parties card
    QPushButton *pick_customer_btn = nullptr;
    QComboBox *seller_source_combo = nullptr;
    QPlainTextEdit *buyer_name_edit = nullptr;
    QLineEdit *buyer_address_edit = nullptr;
    QLineEdit *buyer_tax_edit = nullptr;
    QLineEdit *buyer_vat_id_edit = nullptr;
    QLineEdit *payment_terms_edit = nullptr;
    QLineEdit *due_date_edit = nullptr;
    // details card
    QLabel *file_label = nullptr;
    QLineEdit *number_edit = nullptr;
    QDateEdit *date_edit = nullptr;
    QLineEdit *service_date_edit = nullptr;
    QPushButton *service_date_calendar_btn = nullptr;
    // BT-10: a public buyer's Leitweg-ID, or any other reference the buyer asks for.
    QLineEdit *buyer_reference_edit = nullptr;
    QLineEdit *buyer_endpoint_edit = nullptr;
    QComboBox *endpoint_scheme = nullptr;
    // items card
    QPushButton *add_article_btn = nullptr;
    QPushButton *add_item_btn = nullptr;
    QPushButton *remove_item_btn = nullptr;
    QLineEdit *net_edit = nullptr;
    QComboBox *tax_mode_combo = nullptr;
    QLineEdit *vat_edit = nullptr;
    QLineEdit *total_edit = nullptr;
    // The VAT per category and rate, shown while the positions have more than one.
    QLabel *vat_breakdown_label = nullptr;
    // actions card
    QPushButton *preview_pdf_btn = nullptr;
    QPushButton *save_invoice_btn = nullptr;
    QPushButton *check_btn = nullptr;
    QPushButton *export_zugferd_btn = nullptr;
    QLabel *status = nullptr;
    // read-out card
    QPlainTextEdit *text_preview = nullptr;
    QComboBox *mapping_target = nullptr;
    QPushButton *assign_line_btn = nullptr;
    // hidden fields that carry data only
    QLineEdit *vat_rate_edit = nullptr;
    QLineEdit *seller_name_edit = nullptr;
    QLineEdit *seller_address_edit = nullptr;
    QLineEdit *seller_tax_edit = nullptr;
    QLineEdit *seller_vat_id_edit = nullptr;
    // The seller's account, taken with the other seller fields: page and e-invoice name it alike.
    QLineEdit *seller_iban_edit = nullptr;
    QLineEdit *seller_bic_edit = nullptr;
    QLineEdit *seller_bank_edit = nullptr;
    // The seller's contact and electronic address, taken with the other seller fields.
    QLineEdit *seller_contact_edit = nullptr;
    QLineEdit *seller_phone_edit = nullptr;
    QLineEdit *seller_email_edit = nullptr;
    QLineEdit *seller_endpoint_edit = nullptr;
    // "ja" while the buyer is a customer marked as public buyer, who wants an XRechnung.
    QLineEdit *public_buyer_edit = nullptr;

    // The invoice field table: field key and widget, in the order the archive stores them.
    using FieldTable = std::vector<std::pair<QString, QWidget *>>;
    FieldTable _project_fields() const;
    QWidget *_build_invoice_page();
    void _order_tab_stops();
    void new_invoice();
    // Every field and row back to the new-invoice state, company data applied; the
    // source, archive id and status line are the caller's.
    void _reset_form();
    void _clear_seller_fields();
    void _seller_source_changed(int index);
    void _pick_service_date();

    // --- unsaved work (unsaved_work.cpp) ---
    // The form as it stood when last new, imported, opened or saved; none before the first.
    std::optional<QByteArray> _clean_form;
    QByteArray _form_fingerprint() const;
    void _mark_form_clean();
    bool _form_changed() const;
    // Asks "Speichern", "Verwerfen" or "Abbrechen" over a changed form; true when the
    // form may be replaced (saved or discarded), false when the user stays with it.
    bool _confirm_unsaved_work();
    // "Neue Rechnung": asks over unsaved work, then new_invoice().
    void start_new_invoice();
    void closeEvent(QCloseEvent *event) override;

    // --- invoice numbers (invoice_numbers.cpp) ---
    // The next number from the archive and the stored number pattern; empty when none follows.
    QString _proposed_invoice_number();
    // True when the form's number is no other archived invoice's, or the user goes on
    // anyway with the button `go_on` ("Trotzdem speichern").
    bool _confirm_unique_number(const QString &go_on);

    // --- the kind of document (document_kind.cpp) ---
    // "Rechnungsart": "Rechnung", "Gutschrift", "Rechnungskorrektur" (invoice_types()).
    QComboBox *invoice_type_combo = nullptr;
    // The invoice a credit note or correction refers to; its rows show only then.
    QLineEdit *preceding_invoice_edit = nullptr;
    QLineEdit *preceding_invoice_date_edit = nullptr;
    // The buyer's account a refund goes to; its row shows with those of the invoice referred to.
    QLineEdit *buyer_iban_edit = nullptr;
    QFormLayout *_details_form = nullptr;
    // Adds the rows "Rechnungsart" (first), "Bezugsrechnung", "Datum der
    // Bezugsrechnung" and "IBAN für die Erstattung" (after the dates) to the details form.
    void _add_document_kind_rows(QFormLayout *form, QWidget *parent);
    void _invoice_type_changed(int index);

    // --- importing a file into the form (import_window.cpp) ---
    void _connect_import_actions();
    void choose_pdf();
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // The common start of a chosen or dropped file: forget the archive entry,
    // take the file as the source, lock the export, read it. A read the user
    // cancels leaves the window as it was before.
    void _start_import(const QString &path);
    // False only when the user cancelled the read.
    bool run_extraction();
    // The dialog with "Abbrechen" while a file is read; null between reads.
    QProgressDialog *import_progress = nullptr;
    // The bounds of the worker that reads the file (memory, time, reply size).
    parser::ReadLimits import_limits;
    parser::Extraction _read_invoice_file(const QString &path);
    // `type` names the file kind in the status line (PDF, DOCX, XLSX).
    void _fill_form_from(const parser::Extraction &result, const QString &type);
    // The fields of a recognised text, and of a received e-invoice (all of its
    // terms the form holds; gives the status line's message and notes).
    void _fill_form_from_text(const parser::Extraction &result);
    QStringList _fill_form_from_einvoice(const parser::Extraction &result);
    // Net, VAT and gross as the e-invoice states them; a note where the positions give others.
    QStringList _keep_einvoice_totals(const parser::EInvoice &invoice);
    // The broken rules of a received e-invoice, shown above the form while it is there.
    QLabel *einvoice_findings_label = nullptr;
    QLabel *_build_einvoice_findings(QWidget *parent);
    void _show_einvoice_findings(const QList<parser::RuleFinding> &findings);
    void _fill_items_table(const QList<parser::InvoiceItem> &items);
    // `totals_follow`: the net amount follows the rewritten line totals.
    void _write_prices_in_money_form(bool totals_follow);
    void assign_selected_text_line();

    // --- the preflight behind "Angaben prüfen" (invoice_check.cpp) ---
    // Checks the form; only a passed check enables export_zugferd_btn.
    void validate_invoice_data();

    // --- the e-invoice behind "E-Rechnung erstellen" (export_window.cpp) ---
    void export_zugferd();
    // The preflight of an export; a finding locks the export button and is thrown on.
    void _check_for_export();
    // The e-invoice file at `target`; false when the user declined the painted pages.
    bool _write_zugferd_file(const QString &target);
    // The e-invoice's file name as the export proposes it, e.g. RE-1_ZUGFeRD.pdf,
    // or RE-1_XRechnung.xml for an XRechnung.
    QString _einvoice_file_name(bool xrechnung) const;

    // --- "Per E-Mail senden …" (mail_window.cpp) ---
    // The program that opens the user's mail program with a file attached.
    QString mail_program = QStringLiteral("xdg-email");
    void send_invoice_by_email();

    // --- line-item table (item_table.cpp) ---
    QTableWidget *items_table = nullptr;
    // While true, cell changes are not handled (set around program writes into cells).
    bool _loading_items = false;
    QWidget *_build_items_table(QWidget *parent);
    QString _table_cell_text(int row, int col) const;
    // Gives the row its unit choice showing `selected`; a unit not in the list is
    // offered first in this row only.
    void _set_unit_combo(int row, const QString &selected = QStringLiteral("Stück"));
    void _unit_changed(int row, const QString &value);
    // Gives the row its tax mode in the column "USt."; none, or the invoice's own,
    // means the row is taxed as the invoice and follows its "Besteuerung".
    void _set_row_tax_mode(int row, std::optional<int> mode);
    // The rows taxed as the invoice take its tax mode as it now stands.
    void _follow_invoice_tax_mode();
    // Writes an existing row's cells, unit choice and extra text with change handling
    // suspended; the caller recalculates.
    void _write_item_row(int row, const InvoiceRow &item);
    void add_item_row();
    void remove_item_rows();
    void on_item_changed(QTableWidgetItem *item);
    void _update_totals_from_items();
    // The exact sum of the readable line totals; none when no line total is readable.
    std::optional<Decimal> _line_total_sum() const;

    // --- amounts, tax modes and totals (totals.cpp) ---
    const std::vector<TaxMode> tax_modes = default_tax_modes();
    // "net", "vat" or "gross": the field the totals were last calculated from.
    QString _total_source = QStringLiteral("net");
    QWidget *_build_totals_form(QWidget *parent);
    Decimal _selected_tax_rate() const;
    void _sync_tax_mode_from_rate();
    void _tax_mode_changed(int index);
    void _connect_calculation_fields();
    void _set_text_quietly(QLineEdit *widget, const QString &value);
    void _calculate_invoice_totals(const QString &source);
    // The positions' VAT as the rows have it: each readable line total with its
    // row's tax mode and rate (the rate field for rows taxed as the invoice),
    // whether the rows are taxed at more than one rate, and the one rate of rows
    // that all have a mode of their own.
    struct RowTaxes {
        std::vector<TaxedLine> lines;
        bool mixed = false;
        std::optional<Decimal> own_rate;
    };
    RowTaxes _row_taxes() const;
    // Shows the VAT per category and rate of more than one, and hides it otherwise.
    void _show_vat_breakdown(const std::vector<TaxedLine> &lines);
    void _recalculate_position(int row);
    QStringList _position_mismatch_messages() const;
    // The line-total warnings and the exact sum of the readable line totals, in one pass.
    struct LineReview {
        QStringList mismatches;
        std::optional<Decimal> sum;
    };
    LineReview _review_line_totals() const;
    void _check_position_mismatch(int row);
    void _check_invoice_totals();
    void _refresh_calculation_warnings();
    // While true the warnings are not refreshed: a batch of program writes into
    // many rows refreshes them once at its end instead of after every row.
    bool _holding_warnings = false;

Q_SIGNALS:
    // Emitted once per calculation; tests count them to show that no edit calculates twice.
    void position_calculated(int row);
    void totals_calculated();

public:
    // --- company data, invoice texts and logo (company_tab.cpp, company_logo.cpp) ---
    // Label and key of each company profile field, in the order of the form.
    struct ProfileField {
        QString label;
        QString key;
    };
    // Profile key to its field, in the order of _profile_fields().
    std::vector<std::pair<QString, QLineEdit *>> company_edits;
    QPlainTextEdit *intro_text_edit = nullptr;
    QPlainTextEdit *closing_text_edit = nullptr;
    QLineEdit *logo_path_edit = nullptr;
    QComboBox *logo_position_combo = nullptr;
    QLineEdit *logo_horizontal_margin = nullptr;
    QLineEdit *logo_vertical_margin = nullptr;
    QLineEdit *logo_max_width = nullptr;
    QLineEdit *logo_max_height = nullptr;
    // Fills `page` with the company data, read from the store.
    void _build_company_tab(QWidget *page);
    QWidget *_build_company_profile_page();
    QWidget *_build_company_texts_page();
    QWidget *_build_company_logo_page();
    static std::vector<ProfileField> _profile_fields();
    void save_company_tab();
    void save_company_texts();
    void choose_company_logo();
    void remove_company_logo();
    void save_logo_settings();
    // Fills the hidden seller fields from the stored company data.
    void apply_company_profile();

    // --- customers and articles (master_data.cpp, record_pickers.cpp) ---
    // Key, label and kind of one field of the record dialog.
    struct RecordField {
        QString key;
        QString label;
        bool multiline = false;
        // A yes/no mark, stored as "ja" or the empty text.
        bool mark = false;
    };
    QTableView *customers_table = nullptr;
    QTableView *articles_table = nullptr;
    RecordList customer_records;
    RecordList article_records;
    void _build_customer_article_tab(QWidget *customers_page, QWidget *articles_page);
    // `kind` is "customers" or "articles".
    // A damaged list is kept aside and reported before it reads as what is readable of it.
    RecordList _load_records(const QString &kind);
    // False, after the critical box, when the store did not take the list.
    bool _save_records(const QString &kind, const RecordList &records);
    // Re-reads the stored list, puts `record` in place of the one the table shows
    // in `row` (or appends it without a row, or removes the row's record without
    // a record), writes the list back and shows it.
    void _change_records(const QString &kind, std::optional<int> row,
                         const std::optional<Record> &record);
    // Nothing when cancelled; otherwise every field's trimmed text, in field order.
    std::optional<Record> _record_dialog(const QString &title,
                                         const std::vector<RecordField> &fields,
                                         const Record &initial);
    void refresh_customer_table();
    void refresh_article_table();
    void add_customer();
    void edit_customer();
    void remove_customer();
    void _customer_editor(std::optional<int> row);
    void add_article();
    void edit_article();
    void remove_article();
    void _article_editor(std::optional<int> row);
    void pick_customer_for_invoice();
    void pick_article_for_invoice();

    // --- invoice archive (archive_tab.cpp, archive_save.cpp) ---
    QTableWidget *archive_table = nullptr;
    // The archive folder below the application data directory, created when missing.
    QString _archive_directory();
    void _build_archive_tab(QWidget *page);
    // The entry for the form as it stands; its id is current_archive_id or a new one.
    ArchiveEntry _invoice_archive_payload() const;
    void save_invoice_to_archive();
    void refresh_archive();
    void open_selected_archive_invoice();
    void delete_selected_archive_invoice();
    // The entry file of the selected list row, if a row is selected.
    std::optional<QString> _selected_archive_file() const;
    // The entry file the form last read or wrote, with the hash of its bytes then:
    // a save that finds other bytes there asks before replacing them.
    struct SeenArchiveFile {
        QString file;
        QByteArray hash;
    };
    std::optional<SeenArchiveFile> _seen_archive_file;
    // An entry opened from a folder that its id does not name (a copy made in the
    // file manager) is given a new id; its first save moves that folder there.
    struct CopiedArchiveFolder {
        QString id;
        QString folder;
    };
    std::optional<CopiedArchiveFolder> _copied_archive_folder;
    // Whether saving may replace the entry file at `file`; asks when it changed
    // since the form read or wrote it.
    bool _may_replace_archive_file(const QString &file);
    // Writes an invoice into the form: fields, choices fitted to their boxes, rows,
    // source file and whether it was created in the program. The seller fields
    // keep the written values whichever seller source is selected. The caller
    // recalculates.
    void _write_form(const InvoiceFields &invoice);

    // --- data backup and restore (backup_window.cpp) ---
    // The application data directory, created when missing.
    QString _app_data_directory();
    void create_data_backup();
    void restore_data_backup();
    // After a restore: the tabs that show stored data read it again.
    void _reload_stored_data_tabs();

    // --- the settings store's health (store_health.cpp) ---
    // Why nothing may be written to the store: its damaged file could not be kept aside.
    std::optional<QString> _store_write_refusal;
    // Damaged contents met in this run, and whether each was kept aside.
    QHash<QByteArray, bool> _kept_damage;
    // Kinds of list whose damaged stored text could not be kept aside and so is not written over.
    QSet<QString> _unkept_lists;
    // At start: removes what an interrupted store write left, and keeps a store
    // file aside that the next write would not carry over whole.
    void _check_settings_store();
    // The texts of one damage: box title, the kept file's name part and suffix,
    // what was found, what was kept ("Die ganze Datei"), and what happens next.
    struct DamageReport {
        QString title, what, suffix, found, kept, afterwards;
    };
    // Keeps `bytes` aside once per run and warns, naming the kept file; false when
    // they could not be kept (after a critical box), and then nothing may write over them.
    bool _keep_damaged(const QByteArray &bytes, const DamageReport &report);
    // Writes to the store; on failure the critical box "Speichern fehlgeschlagen"
    // with `intro` and the reason, and false.
    bool _write_settings(const QString &intro, const std::vector<SettingChange> &changes);

    // --- the painted invoice (invoice_painter.cpp, invoice_output.cpp) ---
    // Paints the form as invoice pages onto `printer` and ends painting; changes nothing.
    void _paint_invoice_pdf(QPrinter &printer) const;
    void preview_invoice_pdf();
    // "Drucken …": the printer dialog, then the pages as the preview paints them.
    void print_invoice();
    // Paints the form into a PDF/A-1b file at `path` (A4, 96 dpi, no margins);
    // throws std::runtime_error with a German text when the file cannot be made.
    void _paint_invoice_to_pdf_file(const QString &path);

    // --- kept between runs (remembered_state.cpp) ---
    // Writes preferences to the store; one it does not take is dropped without a word.
    void _remember(const std::vector<SettingChange> &changes);
    // The folder last used for `kind` ("import", "export", "backup"), else the home folder.
    QString _last_folder(const QString &kind) const;
    void _remember_folder(const QString &kind, const QString &file);
    // The stored size and place, fitted to the available screen; 1000 × 900 at first.
    void _restore_window_geometry();
    void _remember_window_geometry();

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
// `current` when `current` lacks `seller_name` and `older` has it. Throws
// std::runtime_error when the store does not take them.
void copy_older_settings(QSettings &current, const QSettings &older);

}  // namespace tarvello
