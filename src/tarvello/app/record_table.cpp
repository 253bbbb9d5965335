// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/record_table.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace tarvello {

namespace {

// Fits the rows in view whenever what is in view, or its size, may have changed.
class RowFitter : public QObject {
public:
    explicit RowFitter(QTableView *table) : QObject(table), table_(table) {
        table->installEventFilter(this);
        table->viewport()->installEventFilter(this);
        const auto fit = [this] { this->fit(); };
        connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this, fit);
        connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, fit);
        connect(table->model(), &QAbstractItemModel::modelReset, this, fit);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::FontChange:
            case QEvent::StyleChange:
                fit();
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Fitting moves the scroll bar's range, which asks for fitting again.
    void fit() {
        if (!fitting_) {
            fitting_ = true;
            fit_rows_in_view(table_);
            fitting_ = false;
        }
    }

    QTableView *table_;
    bool fitting_ = false;
};

}  // namespace

QString shown_cell_text(const QString &value) {
    qsizetype end = std::min<qsizetype>(value.size(), SHOWN_CHARACTERS);
    qsizetype line_end = -1;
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
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < headers_.size()) {
        return headers_[section];
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void RecordTableModel::reload(const std::function<void()> &replace) {
    beginResetModel();
    replace();
    endResetModel();
}

QTableView *records_table(const RecordList &records, const QStringList &keys,
                          const QStringList &headers, const QList<int> &stretched, bool fit_rows) {
    auto *table = new QTableView;
    table->setModel(new RecordTableModel(records, keys, headers, table));
    for (int col = 0; col < headers.size(); ++col) {
        table->horizontalHeader()->setSectionResizeMode(
            col, stretched.contains(col) ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    }
    table->horizontalHeader()->setResizeContentsPrecision(0);
    table->setWordWrap(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (fit_rows) {
        new RowFitter(table);
    }
    return table;
}

RecordTableModel *records_model(const QTableView *table) {
    return static_cast<RecordTableModel *>(table->model());
}

void fit_rows_in_view(QTableView *table) {
    QHeaderView *rows = table->verticalHeader();
    const int count = table->model()->rowCount();
    const int bottom = table->viewport()->height();
    const QAbstractItemView *view = table;  // the hint is public only there
    for (int row = std::max(0, rows->logicalIndexAt(0));
         row < count && rows->sectionViewportPosition(row) < bottom; ++row) {
        const int height = std::max(view->sizeHintForRow(row), rows->sectionSizeHint(row));
        if (rows->sectionSize(row) != height) {
            rows->resizeSection(row, height);
        }
    }
}

}  // namespace tarvello
