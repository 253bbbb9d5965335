// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The invoice the import benchmarks read: its text lines and the same lines
// painted onto 20 A4 pages.

#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <QTemporaryDir>

namespace tarvello::bench {

// Lines of a German invoice: a letter head, then numbered positions, then
// totals and payment terms, `lines` lines in all.
inline QStringList invoice_lines(int lines) {
    QStringList text = {
        QStringLiteral("Korvex Service GbR · Hafenstraße 1 · 12345 Aurenstadt"),
        QString(),
        QStringLiteral("Bau AG"),
        QStringLiteral("Lagerweg 3"),
        QStringLiteral("54321 Ostrelin"),
        QString(),
        QStringLiteral("Rechnungsnummer: RE-2016-17            Rechnungsdatum: 05.03.2016"),
        QStringLiteral("Leistungszeitraum: 01.02.2016 - 29.02.2016"),
        QStringLiteral("Sehr geehrte Damen und Herren,"),
        QStringLiteral(
            "Pos.  Menge     Beschreibung                         Einzelpreis    Gesamtpreis"),
    };
    const QStringList closing = {
        QStringLiteral(
            "Gesamt Netto                                                        1.000,00 €"),
        QStringLiteral(
            "zzgl. 19 % USt                                                        190,00 €"),
        QStringLiteral(
            "Gesamtbetrag                                                        1.190,00 €"),
        QStringLiteral("Zahlbar innerhalb von 14 Tagen ohne Abzug."),
    };
    for (int position = 1; text.size() + closing.size() < lines; ++position) {
        if (position % 40 == 0) {
            text.append(QStringLiteral("Seite %1 von 99").arg(position / 40));
            text.append(
                QStringLiteral("Pos.  Menge     Beschreibung     Einzelpreis    Gesamtpreis"));
            continue;
        }
        text.append(
            QStringLiteral(
                "%1     %2 Std.    Beratung und Umsetzung Teil %1         80,00 €       %3,00 €")
                .arg(position % 1000)
                .arg(position % 7 + 1)
                .arg((position % 7 + 1) * 80));
    }
    text.append(closing);
    return text;
}

// An invoice of `pages` pages painted like a real one: 48 lines a page.
class TwentyPages {
public:
    explicit TwentyPages(int pages = 20) {
        path = dir.filePath(QStringLiteral("rechnung.pdf"));
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("Liberation Sans"), 9));
        const QStringList lines = invoice_lines(pages * 48);
        const double line_height = 5.5 * 300 / 25.4;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0 && i % 48 == 0) {
                writer.newPage();
            }
            painter.drawText(QPointF(250, 250 + (i % 48) * line_height), lines[i]);
        }
    }

    QTemporaryDir dir;
    QString path;
};

inline const TwentyPages &twenty_pages() {
    static const TwentyPages pdf;
    return pdf;
}

}  // namespace tarvello::bench
