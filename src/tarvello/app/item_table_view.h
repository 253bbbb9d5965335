// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTableWidgetItem>

#include <functional>
#include <vector>

namespace tarvello {

// A cell of the item table. Screen readers read it by its column, its row and
// its value ("Einheit, Position 3: Stück"); the name follows the row when rows
// above it come or go. A unit cell shows its whole unit as its tooltip.
class ItemCell : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    QVariant data(int role) const override;
    QTableWidgetItem *clone() const override { return new ItemCell(*this); }
};

// The item table. The unit and rate cells are edited by a drop-down list that
// opens with its editor (F2, a double click); moving through the row with Tab
// passes them without opening one, and Tab out of the list goes back to the
// table at the next cell, as from any cell the keyboard stands on.
class ItemTableWidget : public QTableWidget {
public:
    ItemTableWidget(int rows, int columns, QWidget *parent);

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    static bool is_choice_column(int column);
};

// Edits a cell with a drop-down list made only while the cell is edited. The
// chosen entry's text becomes the cell's text, or, when the entries carry data,
// that data is written under `data_role`.
class ChoiceDelegate : public QStyledItemDelegate {
public:
    struct Choice {
        QString text;
        QVariant data;
        QString tooltip;
    };
    using Choices = std::function<std::vector<Choice>(const QModelIndex &)>;
    ChoiceDelegate(Choices choices, int data_role, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    Choices choices_;
    int data_role_;
};

}  // namespace tarvello
