// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/line_items.h"
#include "tarvello/app/mainwindow.h"
#include "tarvello/app/noted_page.h"
#include "tarvello/app/record_table.h"
#include "tarvello/core/german_amount.h"
#include "tarvello/core/leitweg_id.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>

namespace tarvello {

namespace {

// Keeps the customer and article lists: it shows them in two table pages, edits one record at a
// time in a dialog and stores each list as JSON in the settings. An add, edit or remove ends in
// _change_records, which reads the stored list anew, finds the shown record in it, applies the
// change, saves and shows the outcome. customer_records and article_records are what the tables
// show, and row numbers refer to them, not to the stored list. Loading has to come before saving,
// since _load_records notes when a damaged list must not be overwritten.
const QString kCustomers = QStringLiteral("customers");
const QString kArticles = QStringLiteral("articles");
// In the order of the column titles in _build_customer_article_tab, so both change together.
// payment, public_buyer and iban are edited in the dialog but have no column.
const QStringList kCustomerColumns = {QStringLiteral("name"),  QStringLiteral("address"),
                                      QStringLiteral("tax"),   QStringLiteral("vat_id"),
                                      QStringLiteral("email"), QStringLiteral("buyer_reference")};
const QStringList kArticleColumns = {QStringLiteral("name"), QStringLiteral("unit"),
                                     QStringLiteral("extra"), QStringLiteral("price")};

// An edited record is rebuilt from these keys alone, so a key missing here is dropped from a
// stored customer at the next edit. The first flag asks for a multi-line box, the second for a
// check box.
std::vector<MainWindow::RecordField> customer_fields() {
    return {
        {QStringLiteral("name"), QStringLiteral("Kundenname (mehrzeilig möglich)"), true},
        {QStringLiteral("address"), QStringLiteral("Anschrift"), true},
        {QStringLiteral("tax"), QStringLiteral("Steuernummer (optional)"), false},
        {QStringLiteral("vat_id"), QStringLiteral("USt-IdNr. (optional)"), false},
        {QStringLiteral("email"), QStringLiteral("E-Mail (optional)"), false},
        {QStringLiteral("payment"), QStringLiteral("Zahlungsbedingungen"), false},
        {QStringLiteral("buyer_reference"),
         QStringLiteral("Leitweg-ID / Käuferreferenz (optional)"), false},
        {QStringLiteral("public_buyer"), QStringLiteral("Öffentlicher Auftraggeber (XRechnung)"),
         false, true},
        {QStringLiteral("iban"), QStringLiteral("IBAN für Erstattungen (optional)"), false},
    };
}

// The key "unit" makes _record_dialog offer a choice list instead of a text line.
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
    // A non-empty initial is in the list by now, so its index is found; a new record, or one
    // without a unit, starts on DEFAULT_UNIT.
    combo->setCurrentIndex(units.indexOf(initial.isEmpty() ? DEFAULT_UNIT : initial));
    return combo;
}

struct PageButton {
    QString text;
    void (MainWindow::*action)();
};

void fill_records_page(QWidget *page, MainWindow *window, const QString &intro, QTableView *table,
                       const std::vector<PageButton> &buttons) {
    QVBoxLayout *layout = noted_page(intro, page).layout;
    // Adding the table to the layout makes the page its parent, which _build_customer_article_tab
    // relies on when it asks for parentWidget().
    layout->addWidget(table);
    auto *row = new QHBoxLayout;
    for (const PageButton &button : buttons) {
        auto *push = new QPushButton(button.text);
        // The actions take no argument, so the checked state that clicked carries is dropped.
        QObject::connect(push, &QPushButton::clicked, window, button.action);
        row->addWidget(push);
    }
    row->addStretch();
    layout->addLayout(row);
}

// The texts that differ between the two lists.
struct ListTexts {
    QString list;  // "Kundenliste"
    QString one;   // "Dieser Kunde"
};

ListTexts list_texts(const QString &kind) {
    if (kind == kCustomers) {
        return {QStringLiteral("Kundenliste"), QStringLiteral("Dieser Kunde")};
    }
    return {QStringLiteral("Artikelliste"), QStringLiteral("Dieser Artikel")};
}

// Shows `records` as the list of `kind` in its table.
void show_records(MainWindow &window, const QString &kind, RecordList records) {
    const bool customers = kind == kCustomers;
    RecordList &shown = customers ? window.customer_records : window.article_records;
    // The table was built on this same list, so the swap is handed to the model's reload instead
    // of being made behind its back. The table must exist by now; the refresh methods check that
    // first.
    records_model(customers ? window.customers_table : window.articles_table)->reload([&] {
        shown = std::move(records);
    });
}

// The table's current row when it addresses a record.
std::optional<int> current_record(const QTableView *table, const RecordList &records) {
    const int row = table->currentIndex().row();
    // Without a current index the row is -1. The upper bound matters as well: row 3 of a list with
    // 3 records gives no record.
    if (row < 0 || row >= int(records.size())) {
        return std::nullopt;
    }
    return row;
}

}  // namespace

// Returns whatever can be read, even from a damaged list. On damage it also has the stored content
// set aside and notes in _unkept_lists whether that worked, which _save_records looks up later.
RecordList MainWindow::_load_records(const QString &kind) {
    // Another running copy, or a restore, may have written the list meanwhile.
    settings.sync();
    const QString key = kind + QStringLiteral("/records");
    const QVariant value = settings.value(key, QStringLiteral("[]"));
    const bool is_text = value.typeId() == QMetaType::QString;
    StoredRecords stored = read_records(is_text ? value.toString() : QString());
    // An absent key yields the default "[]", which is text, so a first start is no damage. A
    // stored value that is not text was read as an empty string above; what stored.complete says
    // about it means nothing, and it goes on to be kept.
    if (stored.complete && (is_text || !settings.contains(key))) {
        // A member is not moved implicitly on return, so std::move spares a copy of the whole
        // list.
        return std::move(stored.records);
    }
    // What a write would lose is kept first: the text, or the whole store file
    // when the store gives no text (a cut file, a value Qt reads as a list).
    QByteArray found;
    if (is_text) {
        // If the file cannot be opened, found stays empty and _keep_damaged is called with that.
        found = value.toString().toUtf8();
    } else if (QFile file(settings.fileName()); file.open(QIODevice::ReadOnly)) {
        found = file.readAll();
    }
    const ListTexts texts = list_texts(kind);
    const bool kept = _keep_damaged(
        found, {QStringLiteral("Beschädigte ") + texts.list, texts.list, QStringLiteral("txt"),
                QStringLiteral("Die gespeicherte %1 kann nicht vollständig gelesen werden.")
                    .arg(texts.list),
                is_text ? QStringLiteral("Ihr gespeicherter Text")
                        : QStringLiteral("Die ganze Einstellungsdatei"),
                QStringLiteral("Die Tabelle zeigt, was lesbar ist. Die nächste Änderung speichert "
                               "die %1 neu; die aufbewahrte Datei bleibt erhalten.")
                    .arg(texts.list)});
    // _save_records refuses a kind in this set, so damaged content without a kept copy is not
    // overwritten by the next change.
    if (!kept) {
        _unkept_lists.insert(kind);
    } else {
        _unkept_lists.remove(kind);
    }
    return std::move(stored.records);
}

// Depends on an earlier _load_records for the same kind, because that is where _unkept_lists is
// filled. A false result tells _change_records that the stored list stayed as it was.
bool MainWindow::_save_records(const QString &kind, const RecordList &records) {
    const QString intro =
        QStringLiteral("Die %1 konnte nicht gespeichert werden.").arg(list_texts(kind).list);
    if (_unkept_lists.contains(kind)) {
        dialogs->critical(this, QStringLiteral("Speichern fehlgeschlagen"),
                          intro + QStringLiteral("\n\nDetails: Die beschädigte gespeicherte "
                                                 "Liste konnte nicht aufbewahrt werden und wird "
                                                 "darum nicht überschrieben."));
        return false;
    }
    return _write_settings(intro, {{kind + QStringLiteral("/records"), records_to_json(records)}});
}

// The two optionals choose the action: no row appends the record, a row with a record replaces it,
// and a row without a record removes it. With no row, record must be set, as it is dereferenced
// unchecked.
void MainWindow::_change_records(const QString &kind, std::optional<int> row,
                                 const std::optional<Record> &record) {
    const RecordList &shown = kind == kCustomers ? customer_records : article_records;
    // Read anew so that entries another running copy has saved since are carried along instead of
    // being overwritten with the shown list.
    RecordList stored = _load_records(kind);
    // row counts in the shown list, *at in the stored one, and they can differ: if an entry ahead
    // of shown row 2 was removed elsewhere, the same record may sit at 1. Changing stored[*row]
    // could then hit a different record.
    if (!row) {
        stored.push_back(*record);
    } else if (const auto at = locate_record(shown, std::size_t(*row), stored)) {
        if (record) {
            stored[*at] = *record;
        } else {
            stored.erase(stored.begin() + std::ptrdiff_t(*at));
        }
    } else {
        dialogs->warning(this, QStringLiteral("Liste wurde geändert"),
                         QStringLiteral("%1 wurde inzwischen an anderer Stelle geändert oder "
                                        "entfernt. Die Tabelle zeigt jetzt den gespeicherten "
                                        "Stand; bitte dort erneut auswählen.")
                             .arg(list_texts(kind).one));
        show_records(*this, kind, std::move(stored));
        return;
    }
    // The table shows what is stored: the new list, or the one that stayed.
    if (_save_records(kind, stored)) {
        show_records(*this, kind, std::move(stored));
    } else {
        // stored already holds the change that was not written, so the list is read from the
        // settings again.
        show_records(*this, kind, _load_records(kind));
    }
}

// Gives no record when the dialog is cancelled. Otherwise the result starts empty and takes one
// trimmed value for each field, so nothing of initial survives that has no field.
std::optional<Record> MainWindow::_record_dialog(const QString &title,
                                                 const std::vector<RecordField> &fields,
                                                 const Record &initial) {
    QDialog dialog(this);
    dialog.setWindowTitle(title);
    dialog.setMinimumWidth(520);
    auto *layout = new QVBoxLayout(&dialog);
    auto *form = new QFormLayout;
    // readers[i] belongs to fields[i], so each branch below must add exactly one reader. They hold
    // plain pointers to the dialog's widgets and may run only while the dialog exists.
    std::vector<std::function<QString()>> readers;
    for (const RecordField &field : fields) {
        const QString text = initial.value(field.key);
        QWidget *widget = nullptr;
        // Tested ahead of the flags, so a field with this key becomes a choice list whatever its
        // flags say.
        if (field.key == QStringLiteral("unit")) {
            QComboBox *combo = unit_choice(text);
            readers.emplace_back([combo] { return combo->currentText(); });
            widget = combo;
        } else if (field.mark) {
            auto *check = new QCheckBox(field.label);
            // Only the exact mark ticks the box; an empty or different text leaves it clear and is
            // saved as empty.
            check->setChecked(text == PUBLIC_BUYER_MARK);
            readers.emplace_back(
                [check] { return check->isChecked() ? PUBLIC_BUYER_MARK : QString(); });
            widget = check;
        } else if (field.multiline) {
            auto *edit = new QPlainTextEdit(text);
            // Tab moves on to the next field instead of typing a tab into the address.
            edit->setTabChangesFocus(true);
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
        // A mark carries its label beside its box.
        form->addRow(field.mark ? QString() : field.label, widget);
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
        // Trimming turns an entry of blanks into an empty one, which the editors' checks for
        // missing values count on.
        result.set(fields[i].key, readers[i]().trimmed());
    }
    return result;
}

void MainWindow::_build_customer_article_tab(QWidget *customers_page, QWidget *articles_page) {
    customers_table = records_table(
        customer_records, kCustomerColumns,
        {QStringLiteral("Kundenname"), QStringLiteral("Anschrift"), QStringLiteral("Steuernummer"),
         QStringLiteral("USt-IdNr."), QStringLiteral("E-Mail"), QStringLiteral("Leitweg-ID")},
        {0, 1}, true);
    fill_records_page(
        customers_page, this,
        QStringLiteral("Kundenstammdaten für die schnelle Übernahme in neue Rechnungen."),
        customers_table,
        {{QStringLiteral("Kunde anlegen"), &MainWindow::add_customer},
         {QStringLiteral("Kunde bearbeiten"), &MainWindow::edit_customer},
         {QStringLiteral("Kunde entfernen"), &MainWindow::remove_customer}});

    articles_table =
        records_table(article_records, kArticleColumns,
                      {QStringLiteral("Artikelname"), QStringLiteral("Einheit"),
                       QStringLiteral("Zusatztext"), QStringLiteral("Netto (Einzelpreis)")},
                      {0, 2}, false);
    fill_records_page(articles_page, this,
                      QStringLiteral("Artikel und Leistungen mit Einheit, optionalem kursivem "
                                     "Zusatztext und Nettopreis."),
                      articles_table,
                      {{QStringLiteral("Artikel anlegen"), &MainWindow::add_article},
                       {QStringLiteral("Artikel bearbeiten"), &MainWindow::edit_article},
                       {QStringLiteral("Artikel entfernen"), &MainWindow::remove_article}});

    // Reading waits until a page is first shown. This has to follow fill_records_page, which gives
    // the tables their parent pages.
    _fill_when_first_shown(customers_table->parentWidget(), [this] { refresh_customer_table(); });
    _fill_when_first_shown(articles_table->parentWidget(), [this] { refresh_article_table(); });
}

// Does nothing until the table has been built.
void MainWindow::refresh_customer_table() {
    if (customers_table) {
        // The former list goes first, so a long one is not held twice while reading.
        show_records(*this, kCustomers, {});
        show_records(*this, kCustomers, _load_records(kCustomers));
    }
}

void MainWindow::refresh_article_table() {
    if (articles_table) {
        show_records(*this, kArticles, {});
        show_records(*this, kArticles, _load_records(kArticles));
    }
}

void MainWindow::add_customer() { _customer_editor(std::nullopt); }

void MainWindow::edit_customer() {
    if (const auto row = current_record(customers_table, customer_records)) {
        _customer_editor(row);
    }
}

// row must be a valid index into customer_records, as current_record gives it, or none for a new
// customer. Only a faulty Leitweg-ID leads to another round; cancelling, a missing name or a
// handled change ends the loop.
void MainWindow::_customer_editor(std::optional<int> row) {
    Record initial = row ? customer_records[*row] : Record{};
    for (;;) {
        const std::optional<Record> record = _record_dialog(
            row ? QStringLiteral("Kunde bearbeiten") : QStringLiteral("Kunde anlegen"),
            customer_fields(), initial);
        if (!record) {
            return;
        }
        if (record->value(QStringLiteral("name")).isEmpty()) {
            dialogs->warning(this, QStringLiteral("Angabe fehlt"),
                             QStringLiteral("Bitte einen Kundennamen eingeben."));
            return;
        }
        // A wrong Leitweg-ID would reach every invoice to this customer; the dialog
        // comes back with what was typed, so that one slip costs no other field.
        const QString reference = record->value(QStringLiteral("buyer_reference"));
        // The field also takes other buyer references, so one that does not look like a Leitweg-ID
        // is accepted as typed.
        const auto problem =
            looks_like_leitweg_id(reference) ? leitweg_id_problem(reference) : std::nullopt;
        if (!problem) {
            _change_records(kCustomers, row, record);
            return;
        }
        dialogs->warning(this, QStringLiteral("Angaben prüfen"),
                         *problem + QStringLiteral("\n\nBitte die Leitweg-ID so eintragen, wie "
                                                   "der Auftraggeber sie vorgibt."));
        initial = *record;
    }
}

void MainWindow::remove_customer() {
    const auto row = current_record(customers_table, customer_records);
    if (row && dialogs->question(this, QStringLiteral("Kunde entfernen"),
                                 QStringLiteral("Diesen Kunden wirklich entfernen?"), QString(),
                                 QString(), false)) {
        // No record means removal. _change_records looks the customer up in the stored list first
        // and warns if it has changed there.
        _change_records(kCustomers, row, std::nullopt);
    }
}

void MainWindow::add_article() { _article_editor(std::nullopt); }

void MainWindow::edit_article() {
    if (const auto row = current_record(articles_table, article_records)) {
        _article_editor(row);
    }
}

// Asks once, without the customer editor's loop, and writes only when name, unit and price all
// pass.
void MainWindow::_article_editor(std::optional<int> row) {
    std::optional<Record> record = _record_dialog(
        row ? QStringLiteral("Artikel bearbeiten") : QStringLiteral("Artikel anlegen"),
        article_fields(), row ? article_records[*row] : Record{});
    if (!record) {
        return;
    }
    const std::optional<Decimal> price = _to_decimal(record->value(QStringLiteral("price")));
    // The test for a missing price must stand before is_negative, which dereferences it. A price
    // of 0 passes, -1 is refused.
    if (record->value(QStringLiteral("name")).isEmpty() ||
        record->value(QStringLiteral("unit")).isEmpty() || !price || price->is_negative()) {
        dialogs->warning(this, QStringLiteral("Angaben prüfen"),
                         QStringLiteral("Bitte Name, Einheit und einen gültigen "
                                        "Netto-Einzelpreis eingeben."));
        return;
    }
    // Stores the price as _money writes it, so the list does not depend on how the number was
    // typed.
    record->set(QStringLiteral("price"), _money(*price));
    _change_records(kArticles, row, record);
}

void MainWindow::remove_article() {
    const auto row = current_record(articles_table, article_records);
    if (row && dialogs->question(this, QStringLiteral("Artikel entfernen"),
                                 QStringLiteral("Diesen Artikel wirklich entfernen?"), QString(),
                                 QString(), false)) {
        _change_records(kArticles, row, std::nullopt);
    }
}

}  // namespace tarvello
