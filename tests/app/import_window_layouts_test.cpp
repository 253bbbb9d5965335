// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Invoices in the layouts small businesses use, imported through the window:
// the amounts the form shows are the bookkeeper's, or the document's where
// the positions do not add up, never amounts of the import's own making.
#include "import_window_fixture.h"
#include "layout_files.h"
#include "tarvello/core/german_amount.h"

#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace tarvello::testing {
namespace {

using namespace parser::testing;

// An amount as the form shows it, or the text itself when it is none.
QString shown(const QString &text) {
    const std::optional<Decimal> amount = _to_decimal(text);
    return amount ? _money(*amount) : text;
}

TEST_F(ImportWindow, LayoutInvoicesShowTheBookkeepersAmounts) {
    for (const LayoutInvoice &invoice : layout_invoices()) {
        for (const QString &path : write_layout_files(invoice, QDir(dir.path()))) {
            SCOPED_TRACE(path.toStdString());
            choose(path);
            ASSERT_TRUE(editor.dialogs->all_answered());
            EXPECT_EQ(field("net"), shown(invoice.fields[3]));
            EXPECT_EQ(field("vat_rate"), invoice.fields[4]);
            EXPECT_EQ(field("vat"), shown(invoice.fields[5]));
            EXPECT_EQ(field("gross"), shown(invoice.fields[6]));
            EXPECT_EQ(field("service_date"), invoice.fields[2]);
            const QStringList table = rows();
            ASSERT_EQ(table.size(), invoice.items.size());
            for (qsizetype r = 0; r < table.size(); ++r) {
                const QStringList cells = table[r].split(QLatin1Char('|'));
                EXPECT_EQ(_to_decimal(cells[4]), _to_decimal(invoice.items[r].unit_price)) << r;
                EXPECT_EQ(cells[6], shown(invoice.items[r].line_total)) << r;
            }
        }
    }
}

}  // namespace
}  // namespace tarvello::testing
