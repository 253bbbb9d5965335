// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace tarvello {

// Carries out the window's modal interactions with Qt's message boxes, file dialogs and input
// dialogs, blocking until the user has answered. Questions are built button by button, so that the
// click can be mapped back to a bool or an index. Text and item prompts share make_input_dialog
// and with it the German buttons. Cancelling comes back as an empty path, as std::nullopt or as
// the button set for Escape, depending on the method.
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
    // Escape and the window's close control count as a click on this button, so the result is
    // false even when yesIsDefault makes Enter mean Yes.
    box.setEscapeButton(noButton);
    box.exec();
    return box.clickedButton() == yesButton;
}

int Dialogs::choice(QWidget *parent, const QString &title, const QString &text,
                    const QStringList &buttons, int defaultIndex) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QList<QPushButton *> added;
    for (const QString &label : buttons) {
        added << box.addButton(label, QMessageBox::ActionRole);
    }
    // Without labels the box isn't shown, and first() and last() below, which need a non-empty
    // list, are not reached.
    if (added.isEmpty()) {
        return -1;
    }
    // A defaultIndex outside the list falls back to the first button: with three labels, 5 and -1
    // both select index 0.
    box.setDefaultButton(added.value(defaultIndex, added.first()));
    box.setEscapeButton(added.last());
    box.exec();
    const qsizetype chosen = added.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
    return chosen < 0 ? int(added.size()) - 1 : int(chosen);
}

QString Dialogs::openFileName(QWidget *parent, const QString &title, const QString &dir,
                              const QString &filter) {
    return QFileDialog::getOpenFileName(parent, title, dir, filter);
}

namespace {

// The first pattern's extension of a filter such as "XRechnung (XML) (*.xml)".
QString filter_suffix(const QString &filter) {
    // The capture ends at a blank, a closing parenthesis or a semicolon, so "Bilder (*.jpg *.png)"
    // gives "jpg". Without such a pattern the result is empty.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^ );]+)"));
    return pattern.match(filter).captured(1);
}

}  // namespace

QString Dialogs::saveFileName(QWidget *parent, const QString &title, const QString &proposal,
                              const QString &filter) {
    // The dialog opens on the file type of the proposal; a name typed without
    // extension takes the one of the file type chosen.
    const QStringList filters = filter.split(QStringLiteral(";;"));
    QString selected = filters.value(0);
    // With the filter "PDF (*.pdf);;XML (*.xml)" and the proposal "R-7.XML", the first file type
    // is the starting value and the second replaces it, since case is ignored. If several types
    // match, the last wins.
    for (const QString &candidate : filters) {
        if (proposal.endsWith(QLatin1Char('.') + filter_suffix(candidate), Qt::CaseInsensitive)) {
            selected = candidate;
        }
    }
    QString chosen = QFileDialog::getSaveFileName(parent, title, proposal, filter, &selected);
    // A cancelled dialog must stay an empty string and not turn into a bare extension, so that is
    // checked first. By now selected holds the file type the user left the dialog on.
    if (!chosen.isEmpty() && QFileInfo(chosen).suffix().isEmpty() &&
        !filter_suffix(selected).isEmpty()) {
        chosen += QLatin1Char('.') + filter_suffix(selected);
    }
    return chosen;
}

std::optional<QString> Dialogs::text(QWidget *parent, const QString &title, const QString &label) {
    const std::unique_ptr<QInputDialog> dialog = make_input_dialog(parent, title, label);
    dialog->setInputMode(QInputDialog::TextInput);
    // An accepted empty text is still a value; only cancelling gives std::nullopt.
    return dialog->exec() == QDialog::Accepted ? std::optional<QString>(dialog->textValue())
                                               : std::nullopt;
}

std::optional<QString> Dialogs::item(QWidget *parent, const QString &title, const QString &label,
                                     const QStringList &items) {
    const std::unique_ptr<QInputDialog> dialog = make_input_dialog(parent, title, label);
    dialog->setComboBoxItems(items);
    dialog->setComboBoxEditable(false);
    return dialog->exec() == QDialog::Accepted ? std::optional<QString>(dialog->textValue())
                                               : std::nullopt;
}

int Dialogs::exec(QDialog &dialog) { return dialog.exec(); }

void set_german_button_texts(QDialogButtonBox &buttons) {
    const std::pair<QDialogButtonBox::StandardButton, const char *> texts[] = {
        {QDialogButtonBox::Ok, "OK"},          {QDialogButtonBox::Cancel, "Abbrechen"},
        {QDialogButtonBox::Save, "Speichern"}, {QDialogButtonBox::Close, "Schließen"},
        {QDialogButtonBox::Yes, "Ja"},         {QDialogButtonBox::No, "Nein"},
    };
    for (const auto &[which, text] : texts) {
        // button() returns null for a standard button the box lacks, so one table serves boxes
        // with different button sets.
        if (QPushButton *button = buttons.button(which)) {
            button->setText(QString::fromUtf8(text));
        }
    }
}

std::unique_ptr<QInputDialog> make_input_dialog(QWidget *parent, const QString &title,
                                                const QString &label) {
    // With a parent given, the dialog belongs both to it and to the returned pointer, so the
    // pointer must go first; text and item drop it on return.
    auto dialog = std::make_unique<QInputDialog>(parent);
    dialog->setWindowTitle(title);
    dialog->setLabelText(label);
    dialog->setOkButtonText(QStringLiteral("OK"));
    dialog->setCancelButtonText(QStringLiteral("Abbrechen"));
    return dialog;
}

}  // namespace tarvello
