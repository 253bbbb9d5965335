// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace tarvello {

void Dialogs::information(QWidget *parent, const QString &title, const QString &text) {
    QMessageBox::information(parent, title, text);
}

void Dialogs::warning(QWidget *parent, const QString &title, const QString &text) {
    QMessageBox::warning(parent, title, text);
}

void Dialogs::critical(QWidget *parent, const QString &title, const QString &text) {
    QMessageBox::critical(parent, title, text);
}

bool Dialogs::question(QWidget *parent, const QString &title, const QString &text,
                       const QString &yes, const QString &no, bool yesIsDefault) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton *yesButton = box.addButton(QMessageBox::Yes);
    QPushButton *noButton = box.addButton(QMessageBox::No);
    if (!yes.isEmpty()) {
        yesButton->setText(yes);
    }
    if (!no.isEmpty()) {
        noButton->setText(no);
    }
    box.setDefaultButton(yesIsDefault ? yesButton : noButton);
    box.setEscapeButton(noButton);
    box.exec();
    return box.clickedButton() == yesButton;
}

QString Dialogs::openFileName(QWidget *parent, const QString &title, const QString &dir,
                              const QString &filter) {
    return QFileDialog::getOpenFileName(parent, title, dir, filter);
}

QString Dialogs::saveFileName(QWidget *parent, const QString &title, const QString &proposal,
                              const QString &filter) {
    return QFileDialog::getSaveFileName(parent, title, proposal, filter);
}

std::optional<QString> Dialogs::text(QWidget *parent, const QString &title, const QString &label) {
    bool ok = false;
    const QString value = QInputDialog::getText(parent, title, label, QLineEdit::Normal, {}, &ok);
    return ok ? std::optional<QString>(value) : std::nullopt;
}

std::optional<QString> Dialogs::item(QWidget *parent, const QString &title, const QString &label,
                                     const QStringList &items) {
    bool ok = false;
    const QString value = QInputDialog::getItem(parent, title, label, items, 0, false, &ok);
    return ok ? std::optional<QString>(value) : std::nullopt;
}

int Dialogs::exec(QDialog &dialog) { return dialog.exec(); }

}  // namespace tarvello
