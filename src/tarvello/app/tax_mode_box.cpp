// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/tax_mode_box.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>

#include <algorithm>

namespace tarvello {

TaxModeBox::TaxModeBox(QWidget *parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setReadOnly(true);
    lineEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lineEdit()->installEventFilter(this);
    view()->setTextElideMode(Qt::ElideNone);
}

int TaxModeBox::popup_width() const {
    const QFontMetrics metrics(font());
    int widest = 0;
    for (int index = 0; index < count(); ++index) {
        widest = std::max(widest, metrics.horizontalAdvance(itemText(index)));
    }
    return std::min(900, std::max(560, widest + 64));
}

void TaxModeBox::showPopup() {
    view()->setMinimumWidth(popup_width());
    QComboBox::showPopup();
}

bool TaxModeBox::eventFilter(QObject *watched, QEvent *event) {
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) {
        showPopup();
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

}  // namespace tarvello
