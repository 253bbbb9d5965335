// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/mainwindow.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvello {

QWidget *MainWindow::_build_invoice_page() {
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(22, 18, 22, 18);
    layout->setSpacing(10);

    date_edit = new QDateEdit(QDate::currentDate(), page);
    date_edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    date_edit->setCalendarPopup(true);
    date_edit->setAccessibleName(QStringLiteral("Rechnungsdatum"));
    layout->addWidget(date_edit);

    status = new QLabel(
        QStringLiteral("Quittora – neue Rechnung erstellen oder vorhandene Rechnung hochladen."),
        page);
    status->setObjectName(QStringLiteral("status"));
    status->setWordWrap(true);
    layout->addWidget(status);
    layout->addStretch();
    return page;
}

}  // namespace tarvello
