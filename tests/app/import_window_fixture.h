// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor_window.h"
#include "painted_pdf.h"
#include "test_files.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace tarvello::testing {

// A window to import into, with a folder for the files the test makes.
class ImportWindow : public ::testing::Test, protected TestFiles {
protected:
    // A one-page PDF of `lines` in the test's folder.
    QString pdf(const QString &name, const QStringList &lines) {
        return write(name, lines_pdf(lines));
    }
    // "Datei hochladen …" with the file dialog answering `path`.
    void choose(const QString &path) {
        editor.dialogs->answer_open_file(path);
        editor.window.upload_invoice_btn->click();
    }
    QString field(const char *key) const {
        return editor.window._read_form().field(QString::fromLatin1(key));
    }
    // Each row's seven cells joined by "|".
    QStringList rows() const {
        QStringList rows;
        for (const InvoiceRow &row : editor.window._read_form().rows) {
            rows << row.cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    static QList<QUrl> files(const QStringList &paths) {
        QList<QUrl> urls;
        for (const QString &path : paths) {
            urls << (path.contains(QLatin1String("://")) ? QUrl(path) : QUrl::fromLocalFile(path));
        }
        return urls;
    }
    // Whether `target` takes a drag of `urls` as the window would show it.
    static bool drag_accepted(QWidget *target, const QList<QUrl> &urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent event(QPoint(4, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        event.setAccepted(false);
        QApplication::sendEvent(target, &event);
        return event.isAccepted();
    }
    // A drag over `target` that ends in a drop there; Qt delivers the drop to
    // the widget that took the drag.
    static void drop(QWidget *target, const QList<QUrl> &urls) {
        if (!drag_accepted(target, urls)) {
            return;
        }
        QMimeData data;
        data.setUrls(urls);
        QDropEvent event(QPointF(4, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    EditorWindow editor;
};

}  // namespace tarvello::testing
