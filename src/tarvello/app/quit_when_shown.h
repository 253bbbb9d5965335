// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The start-up benchmarks time a start as a whole process, library loading
// included: with QUITTORA_QUIT_WHEN_SHOWN set in the environment, the process
// ends as soon as its window has been painted. Only the benchmarks set it.
// Header-only and Widgets-only, so that the bare window they compare with
// uses it without linking anything of ours.

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace tarvello {

inline void quit_when_shown(QWidget &window) {
    if (!qEnvironmentVariableIsSet("QUITTORA_QUIT_WHEN_SHOWN")) {
        return;
    }
    class FirstPaint : public QObject {
    public:
        using QObject::QObject;
        bool eventFilter(QObject *, QEvent *event) override {
            if (event->type() == QEvent::Paint) {
                // Queued calls run once the children are painted and the frame is out.
                QTimer::singleShot(0, [] { std::_Exit(0); });
            }
            return false;
        }
    };
    window.installEventFilter(new FirstPaint(&window));
}

}  // namespace tarvello
