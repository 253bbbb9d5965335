// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class QTableView;

namespace tarvello {

// Keeps `table` fitted to the rows in view: the `fitted` columns as wide as
// their header and the cells of the rows in view, and with `fit_rows` each row
// in view as high as its content (rows scrolled into view are fitted as they
// come). It refits whenever what is in view, its size or its look may have
// changed, but only while the table is shown: a hidden table costs nothing
// however long its list, and a shown one never measures rows out of view.
void fit_to_rows_in_view(QTableView *table, const QList<int> &fitted, bool fit_rows);

// Refits a table set up by fit_to_rows_in_view now, for rows that changed
// without a model reset.
void refit_rows_in_view(QTableView *table);

}  // namespace tarvello
