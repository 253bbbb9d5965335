// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/tax_mode_box.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace tarvello {

namespace {

// The read-only line of the box. Its text stays the whole label (the box's
// current text); only what it paints is cut, at the end, where the label does
// not fit, so that it never shows a label's tail without its start.
class ElidedLine : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    QString shown_text() const {
        return fontMetrics().elidedText(text(), Qt::ElideRight, room().width());
    }

protected:
    void paintEvent(QPaintEvent *event) override {
        if (fontMetrics().horizontalAdvance(text()) <= room().width()) {
            QLineEdit::paintEvent(event);
            return;
        }
        QPainter painter(this);
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(room(), int(alignment()), shown_text());
    }

private:
    QRect room() const {
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        return style()
            ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
            .adjusted(2, 0, -2, 0);
    }
};

}  // namespace

TaxModeBox::TaxModeBox(QWidget *parent) : QComboBox(parent) {
    setEditable(true);
    setLineEdit(new ElidedLine(this));
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setReadOnly(true);
    lineEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lineEdit()->installEventFilter(this);
    view()->setTextElideMode(Qt::ElideNone);
    // The whole label, also where the box cuts it.
    connect(this, &QComboBox::currentIndexChanged, this,
            [this](int index) { setToolTip(itemText(index)); });
}

QString TaxModeBox::shown_text() const {
    return static_cast<const ElidedLine *>(lineEdit())->shown_text();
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
