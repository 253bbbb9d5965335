// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace tarvello::testing {

using Fields = std::map<QString, QString>;

// Fills the record dialog's fields by key and saves it; a mark is set by any text.
inline std::function<int(QDialog &)> save_with(const Fields &fields) {
    return [fields](QDialog &dialog) {
        for (const auto &[key, text] : fields) {
            auto *widget = dialog.findChild<QWidget *>(key);
            if (auto *line = qobject_cast<QLineEdit *>(widget)) {
                line->setText(text);
            } else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget)) {
                plain->setPlainText(text);
            } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
                combo->setCurrentText(text);
            } else if (auto *mark = qobject_cast<QCheckBox *>(widget)) {
                mark->setChecked(!text.isEmpty());
            } else {
                ADD_FAILURE() << "no dialog field " << key.toStdString();
            }
        }
        return int(QDialog::Accepted);
    };
}

}  // namespace tarvello::testing
