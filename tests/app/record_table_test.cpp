// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/record_table.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

namespace tarvello {
namespace {

// Numbered lines with breaks only between them: lines(3) has two breaks and none at the end, so
// the count given is exactly the number of lines.
QString lines(int count) {
    QStringList result;
    for (int i = 1; i <= count; ++i) {
        result << QStringLiteral("Zeile %1").arg(i);
    }
    return result.join(QLatin1Char('\n'));
}

TEST(RecordTable, CellsShowLongValuesCut) {
    // One character over the limit, the shortest single line that has to be cut.
    const QString long_line(SHOWN_CHARACTERS + 1, QLatin1Char('x'));
    // The cases stand on both sides of each limit: exactly at it a value is shown whole, one step
    // beyond it is cut. A break after the last permitted line already counts as more text, so the
    // mark takes its place at the end of that line.
    const struct {
        QString value, shown;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("Weg 1\n12345 Ort"), QStringLiteral("Weg 1\n12345 Ort")},
        {QString(SHOWN_CHARACTERS, QLatin1Char('x')), QString(SHOWN_CHARACTERS, QLatin1Char('x'))},
        {long_line, long_line.left(SHOWN_CHARACTERS) + QStringLiteral("…")},
        {lines(SHOWN_LINES), lines(SHOWN_LINES)},
        {lines(SHOWN_LINES) + QStringLiteral("\n"), lines(SHOWN_LINES) + QStringLiteral("…")},
        {lines(SHOWN_LINES + 5), lines(SHOWN_LINES) + QStringLiteral("…")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(shown_cell_text(c.value), c.shown) << c.value.left(40).toStdString();
    }
}

TEST(RecordTable, FitsTheRowsInViewAndTheRestAsTheyScrollIn) {
    RecordList records;
    // Three-line addresses need more than the default row height, and 2000 rows are far more than
    // a view of 400 pixels can show.
    for (int i = 0; i < 2000; ++i) {
        records.push_back(Record{{{QStringLiteral("name"), QStringLiteral("Kunde %1").arg(i)},
                                  {QStringLiteral("address"), lines(3)}}});
    }
    const std::unique_ptr<QTableView> table(
        records_table(records, {QStringLiteral("name"), QStringLiteral("address")},
                      {QStringLiteral("Kundenname"), QStringLiteral("Anschrift")}, {0, 1}, true));
    table->resize(600, 400);
    table->show();
    // QTableView makes its size hint functions protected while the base class has them public, so
    // they are called through a base pointer.
    const QAbstractItemView *view = table.get();
    const int fitted = view->sizeHintForRow(0);
    // If the fitted height were no larger than the default, the comparisons below could not tell a
    // fitted row from an untouched one.
    ASSERT_GT(fitted, table->verticalHeader()->defaultSectionSize());
    EXPECT_EQ(table->rowHeight(0), fitted);
    // The last row is out of view and must keep the default height; fitting every row would show
    // here.
    EXPECT_EQ(table->rowHeight(1999), table->verticalHeader()->defaultSectionSize());

    // With row 1500 at the top, row 1501 is in view as well, while 1999 stays below the edge and
    // unfitted.
    table->scrollTo(table->model()->index(1500, 0), QAbstractItemView::PositionAtTop);
    EXPECT_EQ(table->rowHeight(1500), fitted);
    EXPECT_EQ(table->rowHeight(1501), fitted);
    EXPECT_EQ(table->rowHeight(1999), table->verticalHeader()->defaultSectionSize());
}

TEST(RecordTable, FittedColumnsMeasureOnlyTheRowsInViewAndOnlyWhenShown) {
    RecordList records;
    for (int i = 0; i < 2000; ++i) {
        records.push_back(Record{{{QStringLiteral("name"), QStringLiteral("Kunde %1").arg(i)},
                                  {QStringLiteral("tax"), QStringLiteral("1/2/%1").arg(i)}}});
    }
    // Far out of view: would make the column very wide if every row were measured.
    records.back().set(QStringLiteral("tax"), QString(200, QLatin1Char('9')));
    const std::unique_ptr<QTableView> table(
        records_table(records, {QStringLiteral("name"), QStringLiteral("tax")},
                      {QStringLiteral("Kundenname"), QStringLiteral("Steuernummer")}, {0}, false));
    QHeaderView *header = table->horizontalHeader();
    EXPECT_EQ(header->sectionSize(1), header->defaultSectionSize());  // hidden: nothing measured

    table->resize(600, 400);
    table->show();
    const QAbstractItemView *view = table.get();
    // A fitted column is as wide as the wider of its visible cells and its heading.
    const int in_view = std::max(view->sizeHintForColumn(1), header->sectionSizeHint(1));
    EXPECT_EQ(header->sectionSize(1), in_view);
    // These two bounds do not depend on the hint above: the width must exceed a text like those in
    // the first rows and stay below the 200 digits in the last row.
    EXPECT_GT(header->sectionSize(1), QFontMetrics(table->font()).horizontalAdvance("1/2/1"));
    EXPECT_LT(header->sectionSize(1),
              QFontMetrics(table->font()).horizontalAdvance(QString(200, QLatin1Char('9'))));
}

}  // namespace
}  // namespace tarvello
