// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/line_items.h"
#include "tarvello/app/mainwindow.h"
#include "tarvello/core/german_amount.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>

namespace tarvello {

namespace {

// The keyboard's way into and out of a row's unit box. On the table: F2 on a unit cell moves
// the focus into its box and opens the list. On a box: Tab and Shift+Tab go back to the table,
// to the row's next or previous cell, and Escape with the list closed to the unit cell itself.
class UnitCellKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (auto *table = qobject_cast<QTableWidget *>(watched)) {
            const QModelIndex current = table->currentIndex();
            auto *box = current.column() == COL_UNIT
                            ? qobject_cast<QComboBox *>(table->cellWidget(current.row(), COL_UNIT))
                            : nullptr;
            if (key != Qt::Key_F2 || box == nullptr) {
                return false;
            }
            box->setFocus(Qt::TabFocusReason);
            box->showPopup();
            return true;
        }
        auto *box = qobject_cast<QComboBox *>(watched);
        QWidget *viewport = box ? box->parentWidget() : nullptr;
        auto *table = viewport ? qobject_cast<QTableWidget *>(viewport->parentWidget()) : nullptr;
        const int step = key == Qt::Key_Tab ? 1 : key == Qt::Key_Backtab ? -1 : 0;
        if (table == nullptr ||
            (step == 0 && (key != Qt::Key_Escape || box->view()->isVisible()))) {
            return false;
        }
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->cellWidget(row, COL_UNIT) == box) {
                table->setCurrentCell(row, COL_UNIT + step);
                table->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return false;
    }
};

}  // namespace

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
    items_table = new QTableWidget(0, ITEM_COLUMN_COUNT, parent);
    items_table->setHorizontalHeaderLabels({
        QStringLiteral("Pos."),
        QStringLiteral("Menge"),
        QStringLiteral("Einheit"),
        QStringLiteral("Beschreibung"),
        QStringLiteral("Einzelpreis"),
        QStringLiteral("Rabatt"),
        QStringLiteral("Gesamt"),
    });
    items_table->setAccessibleName(QStringLiteral("Rechnungspositionen"));
    QHeaderView *header = items_table->horizontalHeader();
    for (int column = 0; column < ITEM_COLUMN_COUNT; ++column) {
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    header->setSectionResizeMode(COL_UNIT, QHeaderView::Fixed);
    header->resizeSection(COL_UNIT, 125);
    header->setSectionResizeMode(COL_DESCRIPTION, QHeaderView::Stretch);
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
    connect(items_table, &QTableWidget::itemChanged, this, &MainWindow::on_item_changed);
    // Unit boxes are named by their row, so rows that move get their names anew.
    const auto rename_from = [this](const QModelIndex &, int first) { _name_unit_cells(first); };
    connect(items_table->model(), &QAbstractItemModel::rowsInserted, this, rename_from);
    connect(items_table->model(), &QAbstractItemModel::rowsRemoved, this, rename_from);
    items_table->installEventFilter(new UnitCellKeys(items_table));
    return items_table;
}

QString MainWindow::_table_cell_text(int row, int col) const {
    if (col == COL_UNIT) {
        const auto *box = qobject_cast<QComboBox *>(items_table->cellWidget(row, col));
        return box ? box->currentText() : QString();
    }
    const QTableWidgetItem *item = items_table->item(row, col);
    return item ? item->text() : QString();
}

void MainWindow::_set_unit_combo(int row, const QString &selected) {
    // Made inside the table: a box made without a parent is styled twice, once
    // more when the table takes it, which made filling long invoices slow.
    auto *box = new QComboBox(items_table->viewport());
    box->setMinimumWidth(115);
    box->setMinimumHeight(28);
    box->addItems(item_units());
    box->setMaxVisibleItems(box->count());
    box->installEventFilter(new UnitCellKeys(box));
    if (!selected.isEmpty() &&
        box->findText(selected, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        box->insertItem(0, selected);
    }
    box->setCurrentText(selected.isEmpty() ? DEFAULT_UNIT : selected);
    // The box asks for its row when it changes: rows above it may have been removed since.
    connect(box, &QComboBox::currentTextChanged, this, [this, box](const QString &value) {
        for (int row_now = 0; row_now < items_table->rowCount(); ++row_now) {
            if (items_table->cellWidget(row_now, COL_UNIT) == box) {
                _unit_changed(row_now, value);
                return;
            }
        }
    });
    items_table->setCellWidget(row, COL_UNIT, box);
    // Screen readers see a table's cells, not the widgets placed in them: an item without text
    // carries the box's name into the cell, and is never edited, since the box edits the unit.
    const bool was_loading = _loading_items;
    _loading_items = true;
    auto *cell = new QTableWidgetItem;
    cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    items_table->setItem(row, COL_UNIT, cell);
    _loading_items = was_loading;
    _name_unit_cells(row, row + 1);
}

void MainWindow::_name_unit_cells(int from_row, int to_row) {
    const bool was_loading = _loading_items;
    _loading_items = true;
    to_row = to_row < 0 ? items_table->rowCount() : std::min(to_row, items_table->rowCount());
    for (int row = from_row; row < to_row; ++row) {
        QWidget *box = items_table->cellWidget(row, COL_UNIT);
        QTableWidgetItem *cell = items_table->item(row, COL_UNIT);
        if (box == nullptr || cell == nullptr) {
            continue;
        }
        const QString name = QStringLiteral("Einheit, Position %1").arg(row + 1);
        box->setAccessibleName(name);
        cell->setData(Qt::AccessibleTextRole, name);
    }
    _loading_items = was_loading;
}

void MainWindow::_write_item_row(int row, const InvoiceRow &item) {
    const bool was_loading = _loading_items;
    _loading_items = true;
    for (int column = 0; column < ITEM_COLUMN_COUNT; ++column) {
        if (column != COL_UNIT) {
            items_table->setItem(row, column, new QTableWidgetItem(item.cell(column)));
        }
    }
    items_table->item(row, COL_DESCRIPTION)->setData(EXTRA_TEXT_ROLE, item.extra);
    if (item.has_unit_choice) {
        _set_unit_combo(row, item.cell(COL_UNIT));
    } else {
        items_table->removeCellWidget(row, COL_UNIT);
        delete items_table->takeItem(row, COL_UNIT);
    }
    _loading_items = was_loading;
}

void MainWindow::_unit_changed(int row, const QString &value) {
    auto *box = qobject_cast<QComboBox *>(items_table->cellWidget(row, COL_UNIT));
    if (box && value == OWN_UNIT_ENTRY) {
        const std::optional<QString> typed = dialogs->text(
            this, QStringLiteral("Eigene Einheit"), QStringLiteral("Bezeichnung der Einheit:"));
        const QString unit = typed.value_or(QString()).trimmed();
        // Written quietly: the refresh below is the one reaction to this change.
        const bool was_blocked = box->blockSignals(true);
        if (!unit.isEmpty()) {
            box->insertItem(0, unit);
        }
        box->setCurrentIndex(0);
        box->blockSignals(was_blocked);
    }
    _check_invoice_totals();
}

void MainWindow::add_item_row() {
    int row = items_table->rowCount();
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
        items_table->setItem(row, column, new QTableWidgetItem(text));
    }
    _set_unit_combo(row, DEFAULT_UNIT);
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
            if (const std::optional<Decimal> price = _to_decimal(item->text())) {
                _loading_items = true;
                item->setText(_price(*price));
                _loading_items = false;
            }
            [[fallthrough]];
        case COL_QUANTITY:
        case COL_DISCOUNT:
            _recalculate_position(row);
            break;
        case COL_POSITION:
        case COL_DESCRIPTION:
        case COL_LINE_TOTAL:
            _check_position_mismatch(row);
            break;
        default:
            break;
    }
    _update_totals_from_items();
}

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
    if (!sum && !is_new_invoice) {
        return;
    }
    _set_text_quietly(net_edit, _money(sum.value_or(Decimal(0))));
    _calculate_invoice_totals(QStringLiteral("net"));
}

}  // namespace tarvello
