// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/store/record_json.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>

class QTableView;

namespace tarvello {

// The most of one value a table cell shows: a stored value of megabytes would
// otherwise be laid out whole for every paint and every fitted row.
inline constexpr int SHOWN_CHARACTERS = 1000;
inline constexpr int SHOWN_LINES = 20;

// A value as its cell shows it: whole, or cut after SHOWN_CHARACTERS characters
// or SHOWN_LINES lines and ended with "…".
QString shown_cell_text(const QString &value);

// One column per key of the records: the table reads the list in place instead
// of holding a copy of every text.
class RecordTableModel : public QAbstractTableModel {
public:
    RecordTableModel(const RecordList &records, QStringList keys, QStringList headers,
                     QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Runs `replace`, which gives the shown list new contents, and shows them.
    void reload(const std::function<void()> &replace);

private:
    const RecordList &records_;
    QStringList keys_;
    QStringList headers_;
};

// A read-only table of `records`: whole rows selected one at a time, word wrap
// on, the `stretched` columns sharing the spare width and the others fitting
// the rows in view. With `fit_rows`, each row in view gets the height of its
// content, so multi-line values show in full (fit_to_rows_in_view).
QTableView *records_table(const RecordList &records, const QStringList &keys,
                          const QStringList &headers, const QList<int> &stretched, bool fit_rows);

// The model of a table made by records_table.
RecordTableModel *records_model(const QTableView *table);

}  // namespace tarvello
