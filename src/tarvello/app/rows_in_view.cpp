// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/rows_in_view.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace tarvello {

namespace {

// Refits a table's columns and rows when its model is reset or it is resized, shown or restyled,
// and the rows also on scrolling and on a changed column width. The events arrive through an event
// filter on the table and its viewport, the rest through signals, and they end in fit_columns and
// fit_rows_in_view. Both do nothing while the table is hidden; the Show event catches up on what
// was missed.
class RowsInView : public QObject {
public:
    RowsInView(QTableView *table, const QList<int> &fitted, bool fit_rows)
        : QObject(table), table_(table), columns_(fitted), fit_rows_(fit_rows) {
        setObjectName(QStringLiteral("rows_in_view"));
        QHeaderView *header = table->horizontalHeader();
        for (const int column : fitted) {
            // Fixed keeps the user and the header from resizing these columns, while resizeSection
            // still works.
            header->setSectionResizeMode(column, QHeaderView::Fixed);
        }
        table->installEventFilter(this);
        table->viewport()->installEventFilter(this);
        // Tied to the model the table has now, so the model must be set before the fitter is made.
        connect(table->model(), &QAbstractItemModel::modelReset, this, [this] { fit(); });
        if (fit_rows) {
            const auto rows = [this] { fit_rows_in_view(); };
            connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this, rows);
            // With word wrap, a new column width changes how many lines a cell needs.
            connect(header, &QHeaderView::sectionResized, this, rows);
        }
    }

    void fit() {
        // Columns come first, because the row heights depend on their widths.
        fit_columns();
        fit_rows_in_view();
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
    // As wide as the header and the widest cell in view; the hint counts
    // only the rows in view while the table is shown.
    void fit_columns() {
        if (!table_->isVisible()) {
            return;
        }
        QHeaderView *header = table_->horizontalHeader();
        const QAbstractItemView *view = table_;  // the hint is public only there
        for (const int column : columns_) {
            const int width = std::clamp(
                std::max(view->sizeHintForColumn(column), header->sectionSizeHint(column)),
                header->minimumSectionSize(), header->maximumSectionSize());
            if (header->sectionSize(column) != width) {
                header->resizeSection(column, width);
            }
        }
    }

    // Fitting moves the scroll bar's range, which asks for fitting again.
    void fit_rows_in_view() {
        if (!fit_rows_ || fitting_ || !table_->isVisible()) {
            return;
        }
        fitting_ = true;
        QHeaderView *rows = table_->verticalHeader();
        const int count = table_->model()->rowCount();
        const int bottom = table_->viewport()->height();
        const QAbstractItemView *view = table_;
        // logicalIndexAt gives -1 for an empty table, which becomes 0 and fails the count test.
        // The position is read anew on each turn, since rows already fitted push the later ones
        // down: in a viewport 300 high, three rows grown to 100 each end the loop at the fourth.
        for (int row = std::max(0, rows->logicalIndexAt(0));
             row < count && rows->sectionViewportPosition(row) < bottom; ++row) {
            const int height = std::max(view->sizeHintForRow(row), rows->sectionSizeHint(row));
            if (rows->sectionSize(row) != height) {
                rows->resizeSection(row, height);
            }
        }
        fitting_ = false;
    }

    QTableView *table_;
    QList<int> columns_;
    bool fit_rows_;
    bool fitting_ = false;
};

}  // namespace

void fit_to_rows_in_view(QTableView *table, const QList<int> &fitted, bool fit_rows) {
    // Precision 0 makes the column hint look at the visible rows only.
    table->horizontalHeader()->setResizeContentsPrecision(0);
    // The table is the parent and deletes the fitter with itself.
    new RowsInView(table, fitted, fit_rows);
}

void refit_rows_in_view(QTableView *table) {
    // RowsInView has no meta-object of its own to look for: its name finds it.
    if (QObject *fitter = table->findChild<QObject *>(QStringLiteral("rows_in_view"),
                                                      Qt::FindDirectChildrenOnly)) {
        static_cast<RowsInView *>(fitter)->fit();
    }
}

}  // namespace tarvello
