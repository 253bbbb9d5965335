// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/mainwindow.h"

#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tarvello {

namespace {}

// Reads and writes form widgets as plain text by trying each supported widget type in turn, with
// dates passing through DATE_FORMAT in both directions.
QString MainWindow::_widget_text(QWidget *widget) const {
    if (auto *plain = qobject_cast<QPlainTextEdit *>(widget)) {
        return plain->toPlainText();
    }
    if (auto *date = qobject_cast<QDateEdit *>(widget)) {
        return date->date().toString(DATE_FORMAT);
    }
    if (auto *line = qobject_cast<QLineEdit *>(widget)) {
        return line->text();
    }
    return {};
}

// A widget of another type is left untouched without an error.
void MainWindow::_set_widget_text(QWidget *widget, const QString &value) {
    if (auto *plain = qobject_cast<QPlainTextEdit *>(widget)) {
        plain->setPlainText(value);
    } else if (auto *date = qobject_cast<QDateEdit *>(widget)) {
        _set_date_edit_text(date, value);
    } else if (auto *line = qobject_cast<QLineEdit *>(widget)) {
        line->setText(value);
    }
}

void MainWindow::_set_date_edit_text(QDateEdit *widget, const QString &value) {
    // Text that does not match DATE_FORMAT, including empty text, gives an invalid date, and the
    // field keeps the date it had. Callers get no sign of this and must check the field if it
    // matters.
    const QDate date = QDate::fromString(value.trimmed(), DATE_FORMAT);
    // The field would move a date outside its range to the nearest end of it.
    if (date.isValid() && date >= widget->minimumDate() && date <= widget->maximumDate()) {
        widget->setDate(date);
    }
}

}  // namespace tarvello
