// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scripted_dialogs.h"

#include <QDialog>

#include <gtest/gtest.h>

namespace tarvello::testing {

// Plays a script of prepared answers to the code that asks for dialogs. The expect and answer
// methods append steps to script_, and each dialog method goes through take(), which records the
// call in calls_ and removes the front step when its kind fits. A step must therefore be announced
// before its dialog is asked for. Without a fitting step the dialog method returns a fallback such
// as "no" or "cancelled", so the code under test can run on after the reported failure. Steps
// still left at destruction are each reported here.
ScriptedDialogs::~ScriptedDialogs() {
    for (const Step &step : script_) {
        ADD_FAILURE() << "expected dialog never appeared: " << step.kind.toStdString();
    }
}

ScriptedDialogs &ScriptedDialogs::add(const QString &kind, bool yes, std::optional<QString> value,
                                      std::function<int(QDialog &)> handler) {
    // The kind must be spelled exactly as the dialog method passes it to take(), since the two
    // strings are compared there.
    script_.push_back(Step{kind, yes, std::move(value), std::move(handler)});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expect_information() { return add("information"); }
ScriptedDialogs &ScriptedDialogs::expect_warning() { return add("warning"); }
ScriptedDialogs &ScriptedDialogs::expect_critical() { return add("critical"); }
ScriptedDialogs &ScriptedDialogs::answer_question(bool yes) { return add("question", yes); }
ScriptedDialogs &ScriptedDialogs::answer_choice(int index) {
    add("choice");
    // add() has no parameter for an index, so it is set on the step just appended. It counts from
    // 0 and is not checked against the buttons.
    script_.back().index = index;
    return *this;
}
ScriptedDialogs &ScriptedDialogs::answer_open_file(const QString &path) {
    return add("openFileName", false, path);
}
ScriptedDialogs &ScriptedDialogs::answer_save_file(const QString &path) {
    return add("saveFileName", false, path);
}
ScriptedDialogs &ScriptedDialogs::answer_text(std::optional<QString> value) {
    // An empty optional comes back from text() unchanged and means cancelled, while an empty
    // string is an answer.
    return add("text", false, std::move(value));
}
ScriptedDialogs &ScriptedDialogs::answer_item(std::optional<QString> value) {
    return add("item", false, std::move(value));
}
ScriptedDialogs &ScriptedDialogs::answer_exec(std::function<int(QDialog &)> handler) {
    return add("exec", false, std::nullopt, std::move(handler));
}

const ScriptedDialogs::Call &ScriptedDialogs::last() const {
    // Static, so that the reference stays valid after the return. A reference into calls_ lasts
    // only until the next dialog is recorded, which may move the vector's elements.
    static const Call none;
    if (calls_.empty()) {
        ADD_FAILURE() << "no dialog appeared";
        return none;
    }
    return calls_.back();
}

std::optional<ScriptedDialogs::Step> ScriptedDialogs::take(const QString &kind,
                                                           const QString &title,
                                                           const QString &text) {
    // Recorded before the checks, so calls() also shows unexpected dialogs and calls_.back() is
    // this call for the methods that add a filter or buttons.
    calls_.push_back({kind, title, text});
    if (script_.empty()) {
        ADD_FAILURE() << "unexpected " << kind.toStdString() << " dialog \"" << title.toStdString()
                      << "\": " << text.toStdString();
        return std::nullopt;
    }
    // The step stays at the front on a mismatch: a later dialog of its kind can still take it,
    // otherwise the destructor reports it too.
    if (script_.front().kind != kind) {
        ADD_FAILURE() << "expected a " << script_.front().kind.toStdString() << " dialog, got "
                      << kind.toStdString() << " \"" << title.toStdString()
                      << "\": " << text.toStdString();
        return std::nullopt;
    }
    Step step = std::move(script_.front());
    script_.pop_front();
    return step;
}

void ScriptedDialogs::information(QWidget *, const QString &title, const QString &text) {
    take("information", title, text);
}

void ScriptedDialogs::warning(QWidget *, const QString &title, const QString &text) {
    take("warning", title, text);
}

void ScriptedDialogs::critical(QWidget *, const QString &title, const QString &text) {
    take("critical", title, text);
}

bool ScriptedDialogs::question(QWidget *, const QString &title, const QString &text,
                               const QString &, const QString &, bool) {
    const auto step = take("question", title, text);
    // An unexpected question counts as answered with no, whatever its default button is.
    return step && step->yes;
}

int ScriptedDialogs::choice(QWidget *, const QString &title, const QString &text,
                            const QStringList &buttons, int) {
    const auto step = take("choice", title, text);
    calls_.back().buttons = buttons;
    // Without a step the last button is taken: index 2 of three buttons, or -1 for an empty list.
    return step ? step->index : int(buttons.size()) - 1;
}

QString ScriptedDialogs::openFileName(QWidget *, const QString &title, const QString &dir,
                                      const QString &filter) {
    const auto step = take("openFileName", title, dir);
    calls_.back().filter = filter;
    // An unset value and a missing step both give the empty path of a cancelled dialog.
    return step ? step->value.value_or(QString()) : QString();
}

QString ScriptedDialogs::saveFileName(QWidget *, const QString &title, const QString &proposal,
                                      const QString &filter) {
    const auto step = take("saveFileName", title, proposal);
    calls_.back().filter = filter;
    return step ? step->value.value_or(QString()) : QString();
}

std::optional<QString> ScriptedDialogs::text(QWidget *, const QString &title,
                                             const QString &label) {
    const auto step = take("text", title, label);
    return step ? step->value : std::nullopt;
}

std::optional<QString> ScriptedDialogs::item(QWidget *, const QString &title, const QString &label,
                                             const QStringList &) {
    const auto step = take("item", title, label);
    return step ? step->value : std::nullopt;
}

int ScriptedDialogs::exec(QDialog &dialog) {
    const auto step = take("exec", dialog.windowTitle(), QString());
    // The dialog is not shown; the handler works on it directly. Its step has already left the
    // script, so dialogs the handler triggers take the steps after it.
    return step && step->handler ? step->handler(dialog) : QDialog::Rejected;
}

}  // namespace tarvello::testing
