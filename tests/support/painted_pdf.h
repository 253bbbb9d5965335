// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small PDFs painted in the test, with a text layer the import reads.

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QList>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QStringList>

namespace tarvello::testing {

// One printed line: its left edge and baseline in millimetres, and its text.
struct Printed {
    double x;
    double y;
    const char *text;
};
using Page = QList<Printed>;

inline QByteArray painted_pdf(const QList<Page> &pages) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("Liberation Sans"), 10));
    const double dots_per_mm = 300 / 25.4;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            writer.newPage();
        }
        for (const Printed &line : pages[i]) {
            painter.drawText(QPointF(line.x * dots_per_mm, line.y * dots_per_mm),
                             QString::fromUtf8(line.text));
        }
    }
    painter.end();
    return data;
}

// One page with `lines` printed at the left margin, one under the other.
inline QByteArray lines_pdf(const QStringList &lines) {
    QList<QByteArray> texts;
    Page page;
    for (const QString &line : lines) {
        texts.append(line.toUtf8());
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        page.append({20, 20 + 6.0 * double(i), texts[i].constData()});
    }
    return painted_pdf({page});
}

}  // namespace tarvello::testing
