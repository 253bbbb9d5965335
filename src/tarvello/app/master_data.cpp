// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/line_items.h"
#include "tarvello/app/mainwindow.h"
#include "tarvello/app/noted_page.h"
#include "tarvello/core/german_amount.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

namespace tarvello {

namespace {

const QString kCustomers = QStringLiteral("customers");
const QString kArticles = QStringLiteral("articles");

std::vector<MainWindow::RecordField> customer_fields() {
    return {
        {QStringLiteral("name"), QStringLiteral("Kundenname (mehrzeilig möglich)"), true},
        {QStringLiteral("address"), QStringLiteral("Anschrift"), true},
        {QStringLiteral("tax"), QStringLiteral("Steuernummer (optional)"), false},
        {QStringLiteral("vat_id"), QStringLiteral("USt-IdNr. (optional)"), false},
        {QStringLiteral("email"), QStringLiteral("E-Mail (optional)"), false},
        {QStringLiteral("payment"), QStringLiteral("Zahlungsbedingungen"), false},
    };
}

std::vector<MainWindow::RecordField> article_fields() {
    return {
        {QStringLiteral("name"), QStringLiteral("Artikelname / Beschreibung der Position"), false},
        {QStringLiteral("unit"), QStringLiteral("Einheit"), false},
        {QStringLiteral("extra"), QStringLiteral("Zusatztext (optional, wird kursiv dargestellt)"),
         true},
        {QStringLiteral("price"), QStringLiteral("Netto-Einzelpreis (€)"), false},
    };
}

// The unit choice of the record dialog: the item table's units without the
// command to type one's own, plus a stored unit the list lacks.
QComboBox *unit_choice(const QString &initial) {
    QStringList units = item_units();
    units.removeAll(OWN_UNIT_ENTRY);
    if (!initial.isEmpty() && !units.contains(initial)) {
        units << initial;
    }
    auto *combo = new QComboBox;
    combo->addItems(units);
    combo->setCurrentIndex(units.indexOf(initial.isEmpty() ? DEFAULT_UNIT : initial));
    return combo;
}

QTableWidget *records_table(const QStringList &headers, const QList<int> &stretched) {
    auto *table = new QTableWidget(0, int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    for (int col = 0; col < headers.size(); ++col) {
        table->horizontalHeader()->setSectionResizeMode(
            col, stretched.contains(col) ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    }
    table->setWordWrap(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return table;
}

struct PageButton {
    QString text;
    void (MainWindow::*action)();
};

QWidget *records_page(MainWindow *window, const QString &intro, QTableWidget *table,
                      const std::vector<PageButton> &buttons) {
    const auto [page, layout] = noted_page(intro);
    layout->addWidget(table);
    auto *row = new QHBoxLayout;
    for (const PageButton &button : buttons) {
        auto *push = new QPushButton(button.text);
        QObject::connect(push, &QPushButton::clicked, window, button.action);
        row->addWidget(push);
    }
    row->addStretch();
    layout->addLayout(row);
    return page;
}

void fill_table(QTableWidget *table, const RecordList &records, const QStringList &keys,
                bool fit_rows) {
    table->setRowCount(0);
    table->setRowCount(int(records.size()));
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int col = 0; col < keys.size(); ++col) {
            table->setItem(row, col, new QTableWidgetItem(records[row].value(keys[col])));
        }
    }
    // Fitted once all rows are in: fitting each row as it is filled lays out the
    // whole table every time, which takes seconds for a few hundred customers.
    if (fit_rows) {
        table->resizeRowsToContents();
    }
}

// The table's current row when it addresses a record.
std::optional<int> current_record(const QTableWidget *table, const RecordList &records) {
    const int row = table->currentRow();
    if (row < 0 || row >= int(records.size())) {
        return std::nullopt;
    }
    return row;
}

// An edited record replaces its element as a whole; a new one goes last.
void put_record(RecordList &records, std::optional<int> row, Record record) {
    if (row) {
        records[*row] = std::move(record);
    } else {
        records.push_back(std::move(record));
    }
}

// Asks about the record in the table's current row and removes it after a Yes.
bool removed_current(MainWindow &window, const QTableWidget *table, RecordList &records,
                     const QString &title, const QString &text) {
    const auto row = current_record(table, records);
    if (!row || !window.dialogs->question(&window, title, text, QString(), QString(), false)) {
        return false;
    }
    records.erase(records.begin() + *row);
    return true;
}

}  // namespace

RecordList MainWindow::_load_records(const QString &kind) {
    // Another running copy, or a restore, may have written the list meanwhile.
    settings.sync();
    return records_from_json(
        settings.value(kind + QStringLiteral("/records"), QStringLiteral("[]")).toString());
}

void MainWindow::_save_records(const QString &kind, const RecordList &records) {
    settings.setValue(kind + QStringLiteral("/records"), records_to_json(records));
    settings.sync();
}

std::optional<Record> MainWindow::_record_dialog(const QString &title,
                                                 const std::vector<RecordField> &fields,
                                                 const Record &initial) {
    QDialog dialog(this);
    dialog.setWindowTitle(title);
    dialog.setMinimumWidth(520);
    auto *layout = new QVBoxLayout(&dialog);
    auto *form = new QFormLayout;
    std::vector<std::function<QString()>> readers;
    for (const RecordField &field : fields) {
        const QString text = initial.value(field.key);
        QWidget *widget = nullptr;
        if (field.key == QStringLiteral("unit")) {
            QComboBox *combo = unit_choice(text);
            readers.emplace_back([combo] { return combo->currentText(); });
            widget = combo;
        } else if (field.multiline) {
            auto *edit = new QPlainTextEdit(text);
            edit->setMinimumHeight(82);
            readers.emplace_back([edit] { return edit->toPlainText(); });
            widget = edit;
        } else {
            auto *edit = new QLineEdit(text);
            edit->setMinimumHeight(32);
            readers.emplace_back([edit] { return edit->text(); });
            widget = edit;
        }
        widget->setObjectName(field.key);
        widget->setAccessibleName(field.label);
        form->addRow(field.label, widget);
    }
    layout->addLayout(form);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Save)->setText(QStringLiteral("Speichern"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    if (dialogs->exec(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    Record result;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        result.set(fields[i].key, readers[i]().trimmed());
    }
    return result;
}

void MainWindow::_build_customer_article_tab() {
    customers_table = records_table(
        {QStringLiteral("Kundenname"), QStringLiteral("Anschrift"), QStringLiteral("Steuernummer"),
         QStringLiteral("USt-IdNr."), QStringLiteral("E-Mail")},
        {0, 1});
    main_tabs->addTab(
        records_page(
            this, QStringLiteral("Kundenstammdaten für die schnelle Übernahme in neue Rechnungen."),
            customers_table,
            {{QStringLiteral("Kunde anlegen"), &MainWindow::add_customer},
             {QStringLiteral("Kunde bearbeiten"), &MainWindow::edit_customer},
             {QStringLiteral("Kunde entfernen"), &MainWindow::remove_customer}}),
        QStringLiteral("Kunden"));

    articles_table =
        records_table({QStringLiteral("Artikelname"), QStringLiteral("Einheit"),
                       QStringLiteral("Zusatztext"), QStringLiteral("Netto (Einzelpreis)")},
                      {0, 2});
    main_tabs->addTab(
        records_page(this,
                     QStringLiteral("Artikel und Leistungen mit Einheit, optionalem kursivem "
                                    "Zusatztext und Nettopreis."),
                     articles_table,
                     {{QStringLiteral("Artikel anlegen"), &MainWindow::add_article},
                      {QStringLiteral("Artikel bearbeiten"), &MainWindow::edit_article},
                      {QStringLiteral("Artikel entfernen"), &MainWindow::remove_article}}),
        QStringLiteral("Artikel"));

    // Fitted heights must follow later changes of font and column width (the
    // theme is applied after the tabs are built), not only the first fill.
    customers_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    refresh_customer_table();
    refresh_article_table();
    connect(pick_customer_btn, &QPushButton::clicked, this, &MainWindow::pick_customer_for_invoice);
    connect(add_article_btn, &QPushButton::clicked, this, &MainWindow::pick_article_for_invoice);
}

void MainWindow::refresh_customer_table() {
    if (!customers_table) {
        return;
    }
    customer_records = _load_records(kCustomers);
    fill_table(customers_table, customer_records,
               {QStringLiteral("name"), QStringLiteral("address"), QStringLiteral("tax"),
                QStringLiteral("vat_id"), QStringLiteral("email")},
               true);
}

void MainWindow::refresh_article_table() {
    if (!articles_table) {
        return;
    }
    article_records = _load_records(kArticles);
    fill_table(articles_table, article_records,
               {QStringLiteral("name"), QStringLiteral("unit"), QStringLiteral("extra"),
                QStringLiteral("price")},
               false);
}

void MainWindow::add_customer() { _customer_editor(std::nullopt); }

void MainWindow::edit_customer() {
    if (const auto row = current_record(customers_table, customer_records)) {
        _customer_editor(row);
    }
}

void MainWindow::_customer_editor(std::optional<int> row) {
    const std::optional<Record> record =
        _record_dialog(row ? QStringLiteral("Kunde bearbeiten") : QStringLiteral("Kunde anlegen"),
                       customer_fields(), row ? customer_records[*row] : Record{});
    if (!record) {
        return;
    }
    if (record->value(QStringLiteral("name")).isEmpty()) {
        dialogs->warning(this, QStringLiteral("Angabe fehlt"),
                         QStringLiteral("Bitte einen Kundennamen eingeben."));
        return;
    }
    put_record(customer_records, row, *record);
    _save_records(kCustomers, customer_records);
    refresh_customer_table();
}

void MainWindow::remove_customer() {
    if (removed_current(*this, customers_table, customer_records, QStringLiteral("Kunde entfernen"),
                        QStringLiteral("Diesen Kunden wirklich entfernen?"))) {
        _save_records(kCustomers, customer_records);
        refresh_customer_table();
    }
}

void MainWindow::add_article() { _article_editor(std::nullopt); }

void MainWindow::edit_article() {
    if (const auto row = current_record(articles_table, article_records)) {
        _article_editor(row);
    }
}

void MainWindow::_article_editor(std::optional<int> row) {
    std::optional<Record> record = _record_dialog(
        row ? QStringLiteral("Artikel bearbeiten") : QStringLiteral("Artikel anlegen"),
        article_fields(), row ? article_records[*row] : Record{});
    if (!record) {
        return;
    }
    const std::optional<Decimal> price = _to_decimal(record->value(QStringLiteral("price")));
    if (record->value(QStringLiteral("name")).isEmpty() ||
        record->value(QStringLiteral("unit")).isEmpty() || !price || price->is_negative()) {
        dialogs->warning(this, QStringLiteral("Angaben prüfen"),
                         QStringLiteral("Bitte Name, Einheit und einen gültigen "
                                        "Netto-Einzelpreis eingeben."));
        return;
    }
    record->set(QStringLiteral("price"), _money(*price));
    put_record(article_records, row, std::move(*record));
    _save_records(kArticles, article_records);
    refresh_article_table();
}

void MainWindow::remove_article() {
    if (removed_current(*this, articles_table, article_records, QStringLiteral("Artikel entfernen"),
                        QStringLiteral("Diesen Artikel wirklich entfernen?"))) {
        _save_records(kArticles, article_records);
        refresh_article_table();
    }
}

}  // namespace tarvello
