// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/item_table_view.h"

#include "tarvello/app/line_items.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace tarvello {

QVariant ItemCell::data(int role) const {
    // The unit column is narrow: a longer unit shows cut off, whole on pointing at it.
    if (role == Qt::ToolTipRole && column() == COL_UNIT) {
        const QVariant own = QTableWidgetItem::data(role);
        return own.isValid() ? own : QVariant(text());
    }
    if (role != Qt::AccessibleTextRole) {
        return QTableWidgetItem::data(role);
    }
    const QTableWidget *table = tableWidget();
    const QTableWidgetItem *header = table ? table->horizontalHeaderItem(column()) : nullptr;
    if (header == nullptr) {
        return QTableWidgetItem::data(role);
    }
    // The rate is read by its full label, which the cell shows as its tooltip.
    const QString value =
        column() == COL_TAX_MODE ? QTableWidgetItem::data(Qt::ToolTipRole).toString() : text();
    return QStringLiteral("%1, Position %2: %3").arg(header->text()).arg(row() + 1).arg(value);
}

ItemTableWidget::ItemTableWidget(int rows, int columns, QWidget *parent)
    : QTableWidget(rows, columns, parent) {
    setItemPrototype(new ItemCell);
}

bool ItemTableWidget::is_choice_column(int column) {
    return column == COL_UNIT || column == COL_TAX_MODE;
}

bool ItemTableWidget::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) {
    // Moving on from another cell's editor asks for every trigger at once: a list
    // that opened then would pop up in the user's way while typing through the row.
    if (is_choice_column(index.column()) && trigger == AllEditTriggers) {
        return false;
    }
    if (!QTableWidget::edit(index, trigger, event)) {
        return false;
    }
    if (auto *box = qobject_cast<QComboBox *>(indexWidget(index))) {
        box->showPopup();
    }
    return true;
}

void ItemTableWidget::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
    if (!qobject_cast<QComboBox *>(editor)) {
        QTableWidget::closeEditor(editor, hint);
        return;
    }
    // Out of a list the keyboard stands on the table again: at the next or
    // previous cell for Tab and Shift+Tab, else at the cell itself.
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    const bool previous = hint == QAbstractItemDelegate::EditPreviousItem;
    QTableWidget::closeEditor(editor, next || previous ? QAbstractItemDelegate::NoHint : hint);
    if (next || previous) {
        const QModelIndex target = moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier);
        if (target.isValid()) {
            setCurrentIndex(target);
        }
    }
    setFocus(previous ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

ChoiceDelegate::ChoiceDelegate(Choices choices, int data_role, QObject *parent)
    : QStyledItemDelegate(parent), choices_(std::move(choices)), data_role_(data_role) {}

QWidget *ChoiceDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                      const QModelIndex &index) const {
    auto *box = new QComboBox(parent);
    for (const Choice &choice : choices_(index)) {
        box->addItem(choice.text, choice.data);
        if (!choice.tooltip.isEmpty()) {
            box->setItemData(box->count() - 1, choice.tooltip, Qt::ToolTipRole);
        }
    }
    box->setMaxVisibleItems(box->count());
    // The list shows its entries whole, however narrow the column is.
    box->view()->setTextElideMode(Qt::ElideNone);
    box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 32);
    box->setAccessibleName(index.data(Qt::AccessibleTextRole).toString());
    return box;
}

void ChoiceDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
    auto *box = static_cast<QComboBox *>(editor);
    const int found = data_role_ < 0 ? box->findText(index.data().toString(),
                                                     Qt::MatchExactly | Qt::MatchCaseSensitive)
                                     : box->findData(index.data(data_role_));
    box->setCurrentIndex(std::max(found, 0));
}

void ChoiceDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                  const QModelIndex &index) const {
    const auto *box = static_cast<QComboBox *>(editor);
    if (data_role_ < 0) {
        model->setData(index, box->currentText());
    } else {
        model->setData(index, box->currentData(), data_role_);
    }
}

}  // namespace tarvello
