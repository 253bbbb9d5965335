// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The window's side of the import: choosing or dropping a file, reading it,
// writing the result into the form, and moving a line of the read text into a
// field by hand.
#include "tarvello/app/einvoice_readout.h"
#include "tarvello/app/line_items.h"
#include "tarvello/app/mainwindow.h"
#include "tarvello/app/received_einvoice.h"
#include "tarvello/core/amount_rules.h"
#include "tarvello/core/german_amount.h"
#include "tarvello/parser/extraction.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <tuple>

namespace tarvello {

namespace {

// How much of the read text the read-out panel shows.
constexpr qsizetype kPreviewCharacters = 16000;

// The local files among `urls`, in their order, whose lower-cased path names
// an invoice file the import reads. URLs that are not local files never count.
QStringList invoice_files(const QMimeData *data) {
    QStringList files;
    if (data == nullptr || !data->hasUrls()) {
        return files;
    }
    for (const QUrl &url : data->urls()) {
        const QString path = url.toLocalFile();
        const QString lower = path.toLower();
        if (!path.isEmpty() &&
            (lower.endsWith(QLatin1String(".pdf")) || lower.endsWith(QLatin1String(".docx")) ||
             lower.endsWith(QLatin1String(".xlsx")) || lower.endsWith(QLatin1String(".xml")))) {
            files << path;
        }
    }
    return files;
}

// Fields, the read-out panel and the table take drops of text themselves, so an
// invoice dropped onto them would land there as its file address. This filter
// hands such drags to the window; every other drag reaches the widget as before.
class InvoiceDropForwarder : public QObject {
public:
    explicit InvoiceDropForwarder(MainWindow *window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop: {
                auto *drop = static_cast<QDropEvent *>(event);
                if (invoice_files(drop->mimeData()).isEmpty()) {
                    return QObject::eventFilter(watched, event);
                }
                if (event->type() == QEvent::Drop) {
                    window_->dropEvent(drop);
                } else {
                    drop->acceptProposedAction();
                }
                return true;
            }
            default:
                return QObject::eventFilter(watched, event);
        }
    }

private:
    MainWindow *window_;
};

// The first `count` characters (code points) of `text`: a character outside
// the Basic Multilingual Plane is never cut in half.
QString first_characters(const QString &text, qsizetype count) {
    qsizetype units = 0;
    for (qsizetype taken = 0; taken < count && units < text.size(); ++taken) {
        const bool pair = text.at(units).isHighSurrogate() && units + 1 < text.size() &&
                          text.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return text.left(units);
}

// Where the line totals shown do not add up to the net the document states
// (or, without a net, to its gross), the document's amounts stay in the
// form: the note that says so, else empty text.
QString kept_document_totals(const std::optional<Decimal> &line_sum,
                             const parser::Extraction &result) {
    if (!line_sum) {
        return {};
    }
    const auto note = [&line_sum](const char *label, const Decimal &stated) {
        return QStringLiteral(
                   "Die Positionen ergeben zusammen %1 €, das Dokument nennt als %2 "
                   "%3 €. Netto, Umsatzsteuer und Gesamtbetrag sind die des "
                   "Dokuments; bitte die Positionen mit dem Original vergleichen.")
            .arg(_money(*line_sum), QString::fromUtf8(label), _money(stated));
    };
    if (const std::optional<Decimal> net = _to_decimal(result.net_total)) {
        return differs_by_more_than_a_cent(*line_sum, *net) ? note("Nettobetrag", *net) : QString();
    }
    const std::optional<Decimal> gross = _to_decimal(result.gross_total);
    if (!gross || !differs_by_more_than_a_cent(*line_sum, *gross)) {
        return {};
    }
    if (const std::optional<Decimal> rate = _to_decimal(result.vat_rate)) {
        const std::optional<InvoiceTotals> totals =
            invoice_totals(QStringLiteral("net"), *line_sum, *rate);
        if (totals && !differs_by_more_than_a_cent(totals->gross, *gross)) {
            return {};
        }
    }
    return note("Gesamtbetrag", *gross);
}

}  // namespace

void MainWindow::_connect_import_actions() {
    connect(upload_invoice_btn, &QPushButton::clicked, this, &MainWindow::choose_pdf);
    connect(assign_line_btn, &QPushButton::clicked, this, &MainWindow::assign_selected_text_line);
    auto *forwarder = new InvoiceDropForwarder(this);
    for (QWidget *child : findChildren<QWidget *>()) {
        if (child->acceptDrops()) {
            child->installEventFilter(forwarder);
        }
    }
}

void MainWindow::choose_pdf() {
    if (import_progress) {
        return;
    }
    const QString path = dialogs->openFileName(
        this, QStringLiteral("Rechnung auswählen"), _last_folder(QStringLiteral("import")),
        QStringLiteral("Rechnungen (*.pdf *.docx *.xlsx *.xml);;PDF-Dateien (*.pdf);;"
                       "Word-Dateien (*.docx);;Excel-Dateien (*.xlsx);;"
                       "E-Rechnungen (XRechnung, ZUGFeRD) (*.xml)"));
    if (!path.isEmpty()) {
        _remember_folder(QStringLiteral("import"), path);
        _start_import(path);
    }
}

// No second file is taken while one is read.
void MainWindow::dragEnterEvent(QDragEnterEvent *event) {
    if (!import_progress && !invoice_files(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void MainWindow::dropEvent(QDropEvent *event) {
    const QStringList files = invoice_files(event->mimeData());
    if (import_progress || files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    _start_import(files.first());
}

void MainWindow::_start_import(const QString &path) {
    if (import_progress || !_confirm_unsaved_work()) {
        return;
    }
    const std::optional<QString> archive_id = current_archive_id;
    const std::optional<QString> source = pdf_path;
    const QString file_name = file_label->text();
    const bool export_enabled = export_zugferd_btn->isEnabled();
    const bool new_invoice = is_new_invoice;
    current_archive_id.reset();
    pdf_path = path;
    file_label->setText(QFileInfo(path).fileName());
    export_zugferd_btn->setEnabled(false);
    if (run_extraction()) {
        return;
    }
    // The form still holds the invoice from before, so it keeps its source too:
    // an export must not pair it with the file whose read was cancelled.
    current_archive_id = archive_id;
    pdf_path = source;
    file_label->setText(file_name);
    export_zugferd_btn->setEnabled(export_enabled);
    is_new_invoice = new_invoice;
    status->setText(
        QStringLiteral("Einlesen abgebrochen. Die Rechnung im Formular ist unverändert."));
}

bool MainWindow::run_extraction() {
    if (!pdf_path) {
        return true;
    }
    is_new_invoice = false;
    const QString path = *pdf_path;
    bool cancelled = false;
    _run_guarded(QStringLiteral("Rechnung konnte nicht gelesen werden"),
                 QStringLiteral("Die Datei konnte nicht eingelesen werden."), [&] {
                     std::optional<parser::Extraction> result;
                     try {
                         result = _read_invoice_file(path);
                     } catch (const parser::ExtractionCancelled &) {
                         cancelled = true;
                         return;
                     }
                     // Filling a long invoice into the table takes a moment of its own.
                     QApplication::setOverrideCursor(Qt::WaitCursor);
                     const auto restore =
                         qScopeGuard([] { QApplication::restoreOverrideCursor(); });
                     // Nothing of the former invoice may go out with this one.
                     _reset_form();
                     _fill_form_from(*result, QFileInfo(path).suffix().toUpper());
                 });
    return !cancelled;
}

// Reads with a window-modal progress dialog that appears when the read takes
// longer than half a second. The window repaints meanwhile; clicks and keys
// wait until the dialog is up and then reach only the dialog, so nothing can
// change the form (or unlock the export) under a running import.
parser::Extraction MainWindow::_read_invoice_file(const QString &path) {
    QProgressDialog progress(
        QStringLiteral("„%1“ wird eingelesen …").arg(QFileInfo(path).fileName()),
        QStringLiteral("Abbrechen"), 0, 0, this);
    progress.setWindowTitle(QStringLiteral("Rechnung einlesen"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setMinimumDuration(500);
    progress.setValue(0);  // starts the half second
    const QScopedValueRollback<QProgressDialog *> running(import_progress, &progress);
    parser::ExtractionControl control;
    control.cancelled = [&progress] {
        QCoreApplication::processEvents(progress.isVisible() ? QEventLoop::AllEvents
                                                             : QEventLoop::ExcludeUserInputEvents);
        return progress.wasCanceled();
    };
    control.progress = [&progress](int done, int total) {
        if (total > 0) {
            progress.setMaximum(total);
            progress.setValue(std::min(done, total));
        }
    };
    return parser::extract_invoice_file(QFile::encodeName(path), control, import_limits);
}

void MainWindow::_fill_form_from(const parser::Extraction &result, const QString &type) {
    QStringList message;
    {
        // The status line gets its final word below; refreshing the warnings
        // after every row made long invoices take seconds.
        const QScopedValueRollback<bool> hold(_holding_warnings, true);
        if (result.einvoice) {
            message << _fill_form_from_einvoice(result);
        } else {
            _fill_form_from_text(result);
            message << type + QStringLiteral(
                                  " lokal eingelesen. Rechnungsdaten und Positionen können "
                                  "bearbeitet werden.");
            message << result.notes;
        }
        for (int row = 0; row < items_table->rowCount(); ++row) {
            _recalculate_position(row);
        }
        const QString kept_totals = kept_document_totals(_line_total_sum(), result);
        if (kept_totals.isEmpty()) {
            _update_totals_from_items();
        } else {
            message << kept_totals;
        }
        for (QLineEdit *field : {net_edit, vat_edit, total_edit}) {
            if (const std::optional<Decimal> amount = _to_decimal(field->text())) {
                _set_text_quietly(field, _money(*amount));
            }
        }
        _write_prices_in_money_form(kept_totals.isEmpty());
        if (result.einvoice) {
            message << _keep_einvoice_totals(*result.einvoice);
        }
    }
    text_preview->setPlainText(result.einvoice ? einvoice_readout(*result.einvoice)
                                               : first_characters(result.text, kPreviewCharacters));
    _show_einvoice_findings(result.einvoice ? result.einvoice->findings
                                            : QList<parser::RuleFinding>());
    main_tabs->setCurrentIndex(0);
    _set_status(message.join(QLatin1Char('\n')));
    _refresh_calculation_warnings();
    _mark_form_clean();
}

QStringList MainWindow::_fill_form_from_einvoice(const parser::Extraction &result) {
    ReceivedInvoice received = received_invoice(result);
    received.invoice.pdf_path = pdf_path;
    received.invoice.is_new_invoice = false;
    _write_form(received.invoice);
    // Choosing the tax mode set its own rate and worked the amounts out anew;
    // the file's stand until the positions give theirs.
    const std::pair<QLineEdit *, InvoiceField> amounts[] = {{net_edit, InvoiceField::net},
                                                            {vat_rate_edit, InvoiceField::vat_rate},
                                                            {vat_edit, InvoiceField::vat},
                                                            {total_edit, InvoiceField::gross}};
    for (const auto &[widget, field] : amounts) {
        _set_text_quietly(widget, received.invoice.field(field));
    }
    if (received.invoice.rows.empty()) {
        _fill_items_table({});
    }
    QStringList message = {received_einvoice_title(*result.einvoice) +
                           QStringLiteral(". Rechnungsdaten und Positionen können bearbeitet "
                                          "werden.")};
    // The findings stand beside the form, one by one.
    for (const QString &note : result.notes) {
        if (!note.startsWith(QStringLiteral("Die E-Rechnung enthält Fehler"))) {
            message << note;
        }
    }
    return message << received.notes;
}

// The amounts the e-invoice states are the invoice's, to the cent, also where
// the positions give others (a rounding of the sender's, or an error the
// check names): the form shows the file's, and says what the positions give.
QStringList MainWindow::_keep_einvoice_totals(const parser::EInvoice &invoice) {
    const std::tuple<QLineEdit *, int, const char *> totals[] = {{net_edit, 109, "Nettobetrag"},
                                                                 {vat_edit, 110, "Umsatzsteuer"},
                                                                 {total_edit, 112, "Gesamtbetrag"}};
    QStringList kept;
    for (const auto &[field, term, label] : totals) {
        const std::optional<Decimal> amount = Decimal::from_plain(invoice.term(term).toStdString());
        if (!amount || _to_decimal(field->text()) == amount) {
            continue;
        }
        kept << QStringLiteral("%1 %2 € (aus den Positionen: %3 €)")
                    .arg(QString::fromUtf8(label), _money(*amount), field->text());
        _set_text_quietly(field, _money(*amount));
    }
    if (kept.isEmpty()) {
        return {};
    }
    return {QStringLiteral("Im Formular stehen die Beträge der E-Rechnung: ") +
            kept.join(QStringLiteral(", ")) + QLatin1Char('.')};
}

void MainWindow::_fill_form_from_text(const parser::Extraction &result) {
    number_edit->setText(result.invoice_number);
    const QDate date = QDate::fromString(result.invoice_date, QStringLiteral("yyyy-MM-dd"));
    if (date.isValid()) {
        _set_date_edit_text(date_edit, date.toString(DATE_FORMAT));
    }
    service_date_edit->setText(!result.service_period.isEmpty() ? result.service_period
                                                                : result.service_date);
    net_edit->setText(result.net_total);
    vat_rate_edit->setText(result.vat_rate);
    _sync_tax_mode_from_rate();
    vat_edit->setText(result.vat_amount);
    total_edit->setText(result.gross_total);

    const std::pair<QLineEdit *, QString> seller_ids[] = {
        {seller_tax_edit, result.labelled.tax_number},
        {seller_vat_id_edit, result.labelled.vat_id}};
    for (const auto &[field, value] : seller_ids) {
        if (!value.isEmpty()) {
            field->setText(value);
        }
    }
    if (!result.buyer_name.isEmpty()) {
        buyer_name_edit->setPlainText(result.buyer_name);
    }
    if (!result.buyer_address.isEmpty()) {
        buyer_address_edit->setText(result.buyer_address);
    }
    payment_terms_edit->setText(!result.payment_terms.isEmpty() ? result.payment_terms
                                                                : result.labelled.payment_terms);
    due_date_edit->setText(!result.due_date.isEmpty() ? result.due_date : result.labelled.due_date);

    _fill_items_table(result.items);
}

void MainWindow::_fill_items_table(const QList<parser::InvoiceItem> &items) {
    const QSignalBlocker quiet(items_table);
    items_table->setRowCount(0);
    items_table->clearSpans();
    if (items.isEmpty()) {
        items_table->insertRow(0);
        InvoiceRow placeholder;
        placeholder.cells = QStringList{NO_ITEMS_PLACEHOLDER};
        placeholder.has_unit_choice = false;
        _write_item_row(0, placeholder);
        items_table->setSpan(0, 0, 1, ITEM_TABLE_COLUMN_COUNT);
        return;
    }
    items_table->setRowCount(int(items.size()));
    for (int row = 0; row < int(items.size()); ++row) {
        const parser::InvoiceItem &item = items.at(row);
        const QString description = item.kind == QLatin1String("adjustment")
                                        ? QStringLiteral("[Abzug] ") + item.description
                                        : item.description;
        InvoiceRow cells;
        cells.cells = QStringList{item.position,   item.quantity, item.unit,      description,
                                  item.unit_price, item.discount, item.line_total};
        _write_item_row(row, cells);
    }
}

// Unit prices and line totals in money form, with the outcome of the table's
// change handling for every cell this changes: the row's line total follows
// its rewritten unit price, and the net amount the line totals. Handled once
// for all rows rather than cell by cell, which gives the same form.
void MainWindow::_write_prices_in_money_form(bool totals_follow) {
    bool changed = false;
    for (int row = 0; row < items_table->rowCount(); ++row) {
        bool price_changed = false;
        for (const int column : {COL_UNIT_PRICE, COL_LINE_TOTAL}) {
            QTableWidgetItem *cell = items_table->item(row, column);
            const std::optional<Decimal> amount = cell ? _to_decimal(cell->text()) : std::nullopt;
            const QString written =
                amount ? (column == COL_UNIT_PRICE ? _price(*amount) : _money(*amount)) : QString();
            if (!amount || cell->text() == written) {
                continue;
            }
            {
                const QScopedValueRollback<bool> loading(_loading_items, true);
                cell->setText(written);
            }
            changed = true;
            price_changed = price_changed || column == COL_UNIT_PRICE;
        }
        if (price_changed) {
            _recalculate_position(row);
        }
    }
    if (changed && totals_follow) {
        _update_totals_from_items();
    }
}

QLabel *MainWindow::_build_einvoice_findings(QWidget *parent) {
    einvoice_findings_label = new QLabel(parent);
    einvoice_findings_label->setObjectName(QStringLiteral("hint"));
    einvoice_findings_label->setWordWrap(true);
    einvoice_findings_label->setTextFormat(Qt::PlainText);
    einvoice_findings_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    einvoice_findings_label->setVisible(false);
    return einvoice_findings_label;
}

void MainWindow::_show_einvoice_findings(const QList<parser::RuleFinding> &findings) {
    QStringList lines;
    for (const parser::RuleFinding &finding : findings) {
        lines << QStringLiteral("• ") + finding.message;
    }
    einvoice_findings_label->setText(
        lines.isEmpty()
            ? QString()
            : QStringLiteral("Die E-Rechnung enthält Fehler:\n") + lines.join(QLatin1Char('\n')) +
                  QStringLiteral("\nDie Rechnung ist trotzdem eingelesen; bitte die "
                                 "Angaben mit dem Rechnungssteller klären."));
    einvoice_findings_label->setVisible(!lines.isEmpty());
}

void MainWindow::assign_selected_text_line() {
    const QString text = text_preview->textCursor()
                             .selectedText()
                             .replace(QChar(0x2029), QLatin1Char(' '))
                             .trimmed();
    if (text.isEmpty()) {
        dialogs->information(this, QStringLiteral("Keine Textzeile markiert"),
                             QStringLiteral("Bitte markiere zuerst eine Zeile im ausgelesenen "
                                            "Inhalt."));
        return;
    }
    const QString key = mapping_target->currentData().toString();
    for (const auto &[field_key, widget] : _project_fields()) {
        if (field_key == key) {
            _set_widget_text(widget, text);
            status->setText(QStringLiteral("Textzeile manuell dem Feld ‚%1‘ zugeordnet. Bitte "
                                           "Inhalt prüfen.")
                                .arg(mapping_target->currentText()));
            return;
        }
    }
}

}  // namespace tarvello
