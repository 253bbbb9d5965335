// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/record_table.h"
#include "tarvello/app/rows_in_view.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace tarvello {

// Shows a list of records as a read-only table, with one row per record and one column per key.
// The model looks each cell up by its key and shortens long text for display only, leaving the
// record itself unchanged. records_table() builds the view together with its model,
// records_model() gets that model back from the view, and a change to the records goes through
// reload() so that the view follows.
QString shown_cell_text(const QString &value) {
    qsizetype end = std::min<qsizetype>(value.size(), SHOWN_CHARACTERS);
    qsizetype line_end = -1;
    // Looks for the line break that ends the last line to be shown. If there are fewer breaks, or
    // one lies at or past the character limit, that limit stands. With SHOWN_LINES at 3,
    // "a\nb\nc\nd" is cut at its third break, index 5, and becomes "a\nb\nc…".
    for (int line = 0; line < SHOWN_LINES; ++line) {
        line_end = value.indexOf(QLatin1Char('\n'), line_end + 1);
        if (line_end < 0 || line_end >= end) {
            break;
        }
        if (line == SHOWN_LINES - 1) {
            end = line_end;
        }
    }
    return end == value.size() ? value : value.left(end) + QStringLiteral("…");
}

RecordTableModel::RecordTableModel(const RecordList &records, QStringList keys, QStringList headers,
                                   QObject *parent)
    : QAbstractTableModel(parent),
      records_(records),
      keys_(std::move(keys)),
      headers_(std::move(headers)) {}

// Qt asks for the children of a cell too; a flat table has to answer 0 there.
int RecordTableModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(records_.size());
}

int RecordTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(keys_.size());
}

QVariant RecordTableModel::data(const QModelIndex &index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() ||
        std::size_t(index.row()) >= records_.size()) {
        return {};
    }
    return shown_cell_text(records_[std::size_t(index.row())].value(keys_[index.column()]));
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headers and columns without a header text fall back to Qt's default, the section number
    // counted from 1.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < headers_.size()) {
        return headers_[section];
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

// The records may change only inside `replace`: the reset around it makes views drop their indexes
// and selection and read everything anew.
void RecordTableModel::reload(const std::function<void()> &replace) {
    beginResetModel();
    replace();
    endResetModel();
}

// Keys and headers belong together by position and need the same length. The table has no parent
// yet and is the caller's to place; the model is deleted with it.
QTableView *records_table(const RecordList &records, const QStringList &keys,
                          const QStringList &headers, const QList<int> &stretched, bool fit_rows) {
    auto *table = new QTableView;
    table->setModel(new RecordTableModel(records, keys, headers, table));
    QList<int> fitted;
    for (int col = 0; col < headers.size(); ++col) {
        if (stretched.contains(col)) {
            // A resize mode can be set only for an existing section, so the model has to be
            // attached before this loop.
            table->horizontalHeader()->setSectionResizeMode(col, QHeaderView::Stretch);
        } else {
            fitted << col;
        }
    }
    table->setWordWrap(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fit_to_rows_in_view(table, fitted, fit_rows);
    return table;
}

RecordTableModel *records_model(const QTableView *table) {
    // The cast checks nothing, so the table must be one whose model is still the one
    // records_table() gave it.
    return static_cast<RecordTableModel *>(table->model());
}

}  // namespace tarvello
