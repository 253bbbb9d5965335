// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/german_language.h"
#include "scripted_dialogs.h"
#include "tarvello/app/mainwindow.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace tarvello {
namespace {

// Reads the labels from the dialog's button box, which the dialog must contain. Platforms put the
// buttons in different orders, so the list is sorted and callers compare it with a sorted list.
QStringList button_texts(const QWidget &dialog) {
    QStringList texts;
    for (const QAbstractButton *button :
         dialog.findChild<QDialogButtonBox *>()->findChildren<QPushButton *>()) {
        texts << button->text();
    }
    texts.sort();
    return texts;
}

// Qt's own buttons and names speak German once the program has started.
TEST(GermanLanguage, QtsOwnTextsAreGerman) {
    ASSERT_TRUE(use_german_language(*qApp)) << "Qt's German translations are missing";
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                             QDialogButtonBox::Open | QDialogButtonBox::Close);
    QStringList texts;
    for (QAbstractButton *button : buttons.buttons()) {
        texts << button->text();
    }
    // QString sorts by code unit, so Ö (U+00D6) comes after every ASCII letter and "Öffnen" stands
    // behind "Schließen".
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"Abbrechen", "OK", "Schließen", "Öffnen"}));
    EXPECT_EQ(QLocale().monthName(3), QStringLiteral("März"));
    EXPECT_EQ(QLocale().dayName(1, QLocale::ShortFormat), QStringLiteral("Mo."));
    // Translators and the default locale belong to the whole process. Both are reset here so that
    // the next test meets the dialogs without Qt's translations.
    for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
    }
    QLocale::setDefault(QLocale::c());
}

// Where our dialogs make their own buttons, those are German without Qt's translations.
TEST(GermanLanguage, OurDialogsLabelTheirButtons) {
    // The window takes ownership through the unique_ptr, while this raw pointer stays behind to
    // script the answers.
    auto *dialogs = new testing::ScriptedDialogs;
    MainWindow window{std::unique_ptr<Dialogs>(dialogs)};
    QStringList service_date_buttons;
    // The answer has to be queued before the dialog opens. The labels are read inside the
    // callback, where the open dialog is at hand, and Rejected then ends it like a cancel.
    dialogs->answer_exec([&](QDialog &dialog) {
        service_date_buttons = button_texts(dialog);
        return QDialog::Rejected;
    });
    window._pick_service_date();
    EXPECT_EQ(service_date_buttons, (QStringList{"Abbrechen", "OK"}));

    const std::unique_ptr<QInputDialog> input =
        make_input_dialog(&window, QStringLiteral("Eigene Einheit"), QStringLiteral("Einheit:"));
    EXPECT_EQ(button_texts(*input), (QStringList{"Abbrechen", "OK"}));
    // The temporary dialog lives until the end of the full expression, long enough for its labels
    // to be copied out.
    EXPECT_EQ(button_texts(*window._build_about_dialog()), (QStringList{"Schließen"}));
}

}  // namespace
}  // namespace tarvello
