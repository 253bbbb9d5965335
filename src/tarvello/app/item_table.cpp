// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/item_table_view.h"
#include "tarvello/app/line_items.h"
#include "tarvello/app/mainwindow.h"
#include "tarvello/core/german_amount.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>

namespace tarvello {

// Builds the table of invoice positions and keeps rows, unit lists, tax rates and totals in step
// while the user edits. Edits arrive in on_item_changed, which recalculates or checks the row and,
// except for a unit, goes on to _update_totals_from_items, where the net sum enters the invoice
// totals. _set_unit_combo, _set_row_tax_mode and _write_item_row raise _loading_items while they
// write, so the handler ignores them, and then put the earlier value back so that nested calls
// keep it raised. _build_items_table has to run first, since the other methods use the table it
// creates.
const QStringList &item_units() {
    static const QStringList units = {
        QStringLiteral("Stück"),     QStringLiteral("Stunde"),  QStringLiteral("Tag"),
        QStringLiteral("Pauschale"), QStringLiteral("km"),      QStringLiteral("kg"),
        QStringLiteral("Liter"),     QStringLiteral("m"),       QStringLiteral("m²"),
        QStringLiteral("m³"),        QStringLiteral("Monat"),   QStringLiteral("Woche"),
        QStringLiteral("Set"),       QStringLiteral("Einheit"), OWN_UNIT_ENTRY,
    };
    return units;
}

QWidget *MainWindow::_build_items_table(QWidget *parent) {
    items_table = new ItemTableWidget(0, ITEM_TABLE_COLUMN_COUNT, parent);
    items_table->setHorizontalHeaderLabels({
        QStringLiteral("Pos."),
        QStringLiteral("Menge"),
        QStringLiteral("Einheit"),
        QStringLiteral("Beschreibung"),
        QStringLiteral("Einzelpreis"),
        QStringLiteral("Rabatt"),
        QStringLiteral("Gesamt"),
        QStringLiteral("USt."),
    });
    items_table->setAccessibleName(QStringLiteral("Rechnungspositionen"));
    QHeaderView *header = items_table->horizontalHeader();
    // All columns start out fitting their contents, and the unit, description and rate columns are
    // overridden afterwards, so this loop must stay first. Moving the rate column further down
    // changes only where it is shown: the logical column numbers, and with them the COL_
    // constants, stay the same.
    for (int column = 0; column < ITEM_TABLE_COLUMN_COUNT; ++column) {
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    header->setSectionResizeMode(COL_UNIT, QHeaderView::Fixed);
    header->resizeSection(COL_UNIT, 125);
    header->setSectionResizeMode(COL_DESCRIPTION, QHeaderView::Stretch);
    // Wide enough for the longest short rate, "0 % (§ 13b Bau)".
    header->setSectionResizeMode(COL_TAX_MODE, QHeaderView::Fixed);
    header->resizeSection(COL_TAX_MODE, 120);
    // The rate stands before the line total it taxes.
    header->moveSection(header->visualIndex(COL_TAX_MODE), header->visualIndex(COL_LINE_TOTAL));
    // Columns fit what is in view: measuring every row on every edit makes long invoices sluggish.
    header->setResizeContentsPrecision(0);
    items_table->verticalHeader()->setDefaultSectionSize(34);
    items_table->verticalHeader()->setVisible(false);
    items_table->setAlternatingRowColors(true);
    items_table->setMinimumHeight(230);
    items_table->setMaximumHeight(360);
    items_table->setEditTriggers(QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::SelectedClicked);
    items_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    items_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // One list for each cell being edited, not one box per row: long invoices fill fast.
    items_table->setItemDelegateForColumn(
        COL_UNIT, new ChoiceDelegate(
                      [](const QModelIndex &index) {
                          std::vector<ChoiceDelegate::Choice> choices;
                          // The cell's own units come first, then the standard list, whose last
                          // entry is OWN_UNIT_ENTRY.
                          const QStringList units =
                              index.data(OWN_UNITS_ROLE).toStringList() + item_units();
                          for (const QString &unit : units) {
                              choices.push_back({unit, QVariant(), QString()});
                          }
                          return choices;
                      },
                      -1, items_table));
    // Stores the chosen mode's index under TAX_MODE_ROLE and leaves the visible text alone; the
    // change then reaches on_item_changed, where _set_row_tax_mode writes the matching label and
    // tooltip.
    items_table->setItemDelegateForColumn(
        COL_TAX_MODE,
        new ChoiceDelegate(
            [this](const QModelIndex &) {
                std::vector<ChoiceDelegate::Choice> choices;
                for (std::size_t mode = 0; mode < tax_modes.size(); ++mode) {
                    choices.push_back({tax_modes[mode].short_label, static_cast<int>(mode),
                                       tax_modes[mode].label});
                }
                return choices;
            },
            TAX_MODE_ROLE, items_table));
    connect(items_table, &QTableWidget::itemChanged, this, &MainWindow::on_item_changed);
    return items_table;
}

// Rows without a unit choice have no unit or rate item; a missing cell reads as empty text.
QString MainWindow::_table_cell_text(int row, int col) const {
    const QTableWidgetItem *item = items_table->item(row, col);
    return item ? item->text() : QString();
}

namespace {

// Sets up the cell item of `row` and `column` with `fill`: an item of its own is
// filled before the table takes it, so that a long invoice fills without
// reporting every value of every new cell on its own.
template <typename Fill>
void fill_cell(QTableWidget *table, int row, int column, Fill fill) {
    if (QTableWidgetItem *cell = table->item(row, column)) {
        fill(*cell);
        return;
    }
    auto *cell = new ItemCell;
    fill(*cell);
    table->setItem(row, column, cell);
}

}  // namespace

// The text decides the cell's own list. "Palette" is not a standard unit, so it becomes the single
// own unit and stays selectable; "Stunde" leaves the list empty; an empty text shows DEFAULT_UNIT.
// Case counts, so "stunde" is an own unit.
void MainWindow::_set_unit_combo(int row, const QString &selected) {
    const bool was_loading = _loading_items;
    _loading_items = true;
    fill_cell(items_table, row, COL_UNIT, [&selected](QTableWidgetItem &cell) {
        const bool listed = item_units().contains(selected, Qt::CaseSensitive);
        cell.setData(OWN_UNITS_ROLE,
                     selected.isEmpty() || listed ? QStringList() : QStringList{selected});
        cell.setText(selected.isEmpty() ? DEFAULT_UNIT : selected);
    });
    _loading_items = was_loading;
}

// A missing or out-of-range mode falls back to the invoice's. With the invoice on mode 0, passing
// a valid 2 fixes the row at 2, while passing 0 or nothing makes it follow the invoice and move
// with later changes.
void MainWindow::_set_row_tax_mode(int row, std::optional<int> mode) {
    const int invoice_mode = tax_mode_combo->currentIndex();
    const bool valid = mode && *mode >= 0 && *mode < static_cast<int>(tax_modes.size());
    const int index = valid ? *mode : invoice_mode;
    const TaxMode &shown = tax_modes[static_cast<std::size_t>(index)];
    const bool was_loading = _loading_items;
    _loading_items = true;
    fill_cell(items_table, row, COL_TAX_MODE, [&](QTableWidgetItem &cell) {
        cell.setData(FOLLOWS_INVOICE_ROLE, index == invoice_mode);
        cell.setData(TAX_MODE_ROLE, index);
        cell.setData(Qt::ToolTipRole, shown.label);
        cell.setText(shown.short_label);
    });
    _loading_items = was_loading;
}

// Run this after the invoice's mode has changed: passing no mode makes each following row take the
// combo's current index. Rows with a mode of their own, and rows without a rate cell, are left
// alone.
void MainWindow::_follow_invoice_tax_mode() {
    for (int row = 0; row < items_table->rowCount(); ++row) {
        const QTableWidgetItem *cell = items_table->item(row, COL_TAX_MODE);
        if (cell != nullptr && cell->data(FOLLOWS_INVOICE_ROLE).toBool()) {
            _set_row_tax_mode(row, std::nullopt);
        }
    }
}

void MainWindow::_write_item_row(int row, const InvoiceRow &item) {
    const bool was_loading = _loading_items;
    _loading_items = true;
    for (int column = 0; column < ITEM_COLUMN_COUNT; ++column) {
        if (column != COL_UNIT) {
            auto *cell = new ItemCell(item.cell(column));
            if (column == COL_DESCRIPTION) {
                cell->setData(EXTRA_TEXT_ROLE, item.extra);
            }
            items_table->setItem(row, column, cell);
        }
    }
    if (item.has_unit_choice) {
        _set_unit_combo(row, item.cell(COL_UNIT));
        _set_row_tax_mode(row, item.tax_mode);
    } else {
        // takeItem hands the cell back without deleting it, hence the delete; where there is no
        // item it returns null, which delete ignores. Without a unit cell _read_form reads the row
        // as having no unit choice.
        delete items_table->takeItem(row, COL_UNIT);
        delete items_table->takeItem(row, COL_TAX_MODE);
    }
    _loading_items = was_loading;
}

void MainWindow::_unit_changed(int row, const QString &value) {
    QTableWidgetItem *cell = items_table->item(row, COL_UNIT);
    if (cell && value == OWN_UNIT_ENTRY) {
        const std::optional<QString> typed = dialogs->text(
            this, QStringLiteral("Eigene Einheit"), QStringLiteral("Bezeichnung der Einheit:"));
        const QString unit = typed.value_or(QString()).trimmed();
        QStringList own = cell->data(OWN_UNITS_ROLE).toStringList();
        // With "Palette" stored, typing "Rolle" gives the list "Rolle", "Palette" and shows
        // "Rolle". Cancelling or typing only spaces falls back to the first own unit, here
        // "Palette", or to DEFAULT_UNIT if there is none.
        if (!unit.isEmpty()) {
            own.prepend(unit);
        }
        // Written quietly: the refresh below is the one reaction to this change.
        const bool was_loading = _loading_items;
        _loading_items = true;
        cell->setData(OWN_UNITS_ROLE, own);
        cell->setText(own.isEmpty() ? DEFAULT_UNIT : own.first());
        _loading_items = was_loading;
    }
    _check_invoice_totals();
}

void MainWindow::add_item_row() {
    int row = items_table->rowCount();
    // A lone placeholder row makes way, so that the first real position is number 1.
    if (row == 1 && _table_cell_text(0, COL_POSITION) == NO_ITEMS_PLACEHOLDER) {
        items_table->removeRow(0);
        row = 0;
    }
    items_table->insertRow(row);
    const std::pair<int, QString> defaults[] = {
        {COL_POSITION, QString::number(row + 1)},
        {COL_QUANTITY, QStringLiteral("1")},
        {COL_DESCRIPTION, QString()},
        {COL_UNIT_PRICE, QStringLiteral("0,00")},
        {COL_DISCOUNT, QStringLiteral("0 %")},
        {COL_LINE_TOTAL, QStringLiteral("0,00")},
    };
    for (const auto &[column, text] : defaults) {
        items_table->setItem(row, column, new ItemCell(text));
    }
    _set_unit_combo(row, DEFAULT_UNIT);
    _set_row_tax_mode(row, std::nullopt);
    _recalculate_position(row);
    if (is_new_invoice) {
        _update_totals_from_items();
    }
    items_table->setCurrentCell(row, COL_DESCRIPTION);
    items_table->editItem(items_table->item(row, COL_DESCRIPTION));
    status->setText(QStringLiteral("Neue Position hinzugefügt. Bitte alle Angaben prüfen."));
}

void MainWindow::remove_item_rows() {
    std::vector<int> rows;
    for (const QModelIndex &index : items_table->selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty()) {
        dialogs->information(this, QStringLiteral("Keine Position ausgewählt"),
                             QStringLiteral("Bitte markiere zuerst eine oder mehrere Positionen."));
        return;
    }
    const QString count = QString::number(rows.size());
    if (!dialogs->question(
            this, QStringLiteral("Positionen entfernen"),
            QStringLiteral("Sollen %1 markierte Position(en) wirklich entfernt werden?").arg(count),
            QStringLiteral("Ja"), QStringLiteral("Nein"), true)) {
        return;
    }
    // From the bottom up, since each removal shifts the rows below it: with rows 1 and 3 selected,
    // removing 1 first would turn row 3 into row 2.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        items_table->removeRow(*row);
    }
    _update_totals_from_items();
    status->setText(
        QStringLiteral("%1 Position(en) entfernt. Summen wurden aktualisiert.").arg(count));
}

void MainWindow::on_item_changed(QTableWidgetItem *item) {
    if (_loading_items || item == nullptr) {
        return;
    }
    const int row = item->row();
    switch (item->column()) {
        case COL_UNIT_PRICE:
            // A readable price is rewritten in the form _price gives it; other text stays as
            // typed. Either way the row is recalculated.
            if (const std::optional<Decimal> price = _to_decimal(item->text())) {
                // setText reports the item as changed again, and the flag makes that nested call
                // return at once. It was false on entry, so false is the value to go back to.
                _loading_items = true;
                item->setText(_price(*price));
                _loading_items = false;
            }
            [[fallthrough]];
        case COL_QUANTITY:
        case COL_DISCOUNT:
            _recalculate_position(row);
            break;
        // The row is checked, not recalculated, and a line total typed by hand goes into the net
        // sum as it stands.
        case COL_POSITION:
        case COL_DESCRIPTION:
        case COL_LINE_TOTAL:
            _check_position_mismatch(row);
            break;
        case COL_UNIT:
            // A unit changes no amount.
            _unit_changed(row, item->text());
            // Leaves without the totals update at the end; _unit_changed has already called
            // _check_invoice_totals.
            return;
        case COL_TAX_MODE:
            // Chosen in the row: the row is taxed as the invoice again when it names its mode.
            _set_row_tax_mode(row, item->data(TAX_MODE_ROLE).toInt());
            break;
        default:
            break;
    }
    _update_totals_from_items();
}

// No value means that no row has a readable total, which callers can tell from a real sum of 0.
// Unreadable rows are skipped: "10,00", an unreadable text and "5,50" add up to 15,50.
std::optional<Decimal> MainWindow::_line_total_sum() const {
    std::optional<Decimal> sum;
    for (int row = 0; row < items_table->rowCount(); ++row) {
        if (const std::optional<Decimal> total =
                _to_decimal(_table_cell_text(row, COL_LINE_TOTAL))) {
            sum = sum.value_or(Decimal(0)) + *total;
        }
    }
    return sum;
}

void MainWindow::_update_totals_from_items() {
    const std::optional<Decimal> sum = _line_total_sum();
    // An existing invoice whose rows give no readable total keeps its net amount; a new one is set
    // to 0 instead.
    if (!sum && !is_new_invoice) {
        return;
    }
    _set_text_quietly(net_edit, _money(sum.value_or(Decimal(0))));
    _calculate_invoice_totals(QStringLiteral("net"));
}

}  // namespace tarvello
