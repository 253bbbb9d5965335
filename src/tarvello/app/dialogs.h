// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QDialog;
class QDialogButtonBox;
class QInputDialog;
class QWidget;

namespace tarvello {

// Every modal interaction of the window goes through this object, so that tests
// can answer dialogs instead of blocking on them.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void information(QWidget *parent, const QString &title, const QString &text);
    virtual void warning(QWidget *parent, const QString &title, const QString &text);
    virtual void critical(QWidget *parent, const QString &title, const QString &text);
    // Yes/No question; true only for Yes. Empty labels mean the standard Yes/No buttons.
    // Closing the box counts as No.
    virtual bool question(QWidget *parent, const QString &title, const QString &text,
                          const QString &yes, const QString &no, bool yesIsDefault);
    // A question with its own buttons; the index of the button chosen. Closing the
    // box (Escape) counts as the last button, which should be the harmless one.
    virtual int choice(QWidget *parent, const QString &title, const QString &text,
                       const QStringList &buttons, int defaultIndex);
    virtual QString openFileName(QWidget *parent, const QString &title, const QString &dir,
                                 const QString &filter);  // empty when cancelled
    virtual QString saveFileName(QWidget *parent, const QString &title, const QString &proposal,
                                 const QString &filter);  // asks before replacing
    virtual std::optional<QString> text(QWidget *parent, const QString &title,
                                        const QString &label);
    virtual std::optional<QString> item(QWidget *parent, const QString &title, const QString &label,
                                        const QStringList &items);
    virtual int exec(QDialog &dialog);  // the program's own modal dialogs
};

// Our dialogs' standard buttons in German, also where Qt's translations are missing:
// "OK", "Abbrechen", "Speichern", "Schließen", "Ja", "Nein".
void set_german_button_texts(QDialogButtonBox &buttons);

// The input dialog behind Dialogs::text and Dialogs::item, with German buttons.
std::unique_ptr<QInputDialog> make_input_dialog(QWidget *parent, const QString &title,
                                                const QString &label);

}  // namespace tarvello
