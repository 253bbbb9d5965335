// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/app/dialogs.h"

#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace tarvello::testing {

// A Dialogs double for tests: every interaction is recorded, and each one must
// have been announced with an expectation, in order. An interaction that was not
// expected, or of another kind than the next expectation, fails the test; so
// does an expectation left unused when the double is destroyed.
class ScriptedDialogs : public Dialogs {
public:
    struct Call {
        QString kind;  // "information", "warning", "critical", "question", "choice",
                       // "openFileName", "saveFileName", "text", "item", "exec"
        QString title;
        QString text;              // message, label, proposal or directory
        QString filter = {};       // the file dialogs' filter list
        QStringList buttons = {};  // a choice's button labels
    };

    ~ScriptedDialogs() override;

    ScriptedDialogs &expect_information();
    ScriptedDialogs &expect_warning();
    ScriptedDialogs &expect_critical();
    ScriptedDialogs &answer_question(bool yes);
    // Answers a choice() with the button of that index.
    ScriptedDialogs &answer_choice(int index);
    ScriptedDialogs &answer_open_file(const QString &path);  // empty: cancelled
    ScriptedDialogs &answer_save_file(const QString &path);  // empty: cancelled
    ScriptedDialogs &answer_text(std::optional<QString> value);
    ScriptedDialogs &answer_item(std::optional<QString> value);
    // Runs `handler` on the dialog (to read or fill its fields); its result is exec's.
    ScriptedDialogs &answer_exec(std::function<int(QDialog &)> handler);

    const std::vector<Call> &calls() const { return calls_; }
    const Call &last() const;
    bool all_answered() const { return script_.empty(); }

    void information(QWidget *parent, const QString &title, const QString &text) override;
    void warning(QWidget *parent, const QString &title, const QString &text) override;
    void critical(QWidget *parent, const QString &title, const QString &text) override;
    bool question(QWidget *parent, const QString &title, const QString &text, const QString &yes,
                  const QString &no, bool yesIsDefault) override;
    int choice(QWidget *parent, const QString &title, const QString &text,
               const QStringList &buttons, int defaultIndex) override;
    QString openFileName(QWidget *parent, const QString &title, const QString &dir,
                         const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &proposal,
                         const QString &filter) override;
    std::optional<QString> text(QWidget *parent, const QString &title,
                                const QString &label) override;
    std::optional<QString> item(QWidget *parent, const QString &title, const QString &label,
                                const QStringList &items) override;
    int exec(QDialog &dialog) override;

private:
    struct Step {
        QString kind;
        bool yes = false;
        std::optional<QString> value;
        std::function<int(QDialog &)> handler;
        int index = 0;  // a choice's answer
    };
    ScriptedDialogs &add(const QString &kind, bool yes = false, std::optional<QString> value = {},
                         std::function<int(QDialog &)> handler = {});
    // Records the call and takes the next step, which must be of `kind`.
    std::optional<Step> take(const QString &kind, const QString &title, const QString &text);

    std::vector<Call> calls_;
    std::deque<Step> script_;
};

}  // namespace tarvello::testing
