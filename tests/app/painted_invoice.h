// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A window with an invoice typed in, painted into a PDF file, and the tools of
// poppler-utils that read the file back.

#include "qstring_printer.h"
#include "scripted_dialogs.h"
#include "tarvello/app/line_items.h"
#include "tarvello/app/mainwindow.h"
#include "tarvello/store/settings_store.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tarvello::testing {

// The output of a poppler tool run on `arguments`; fails the test when it cannot run.
inline QString poppler(const QString &tool, const QStringList &arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The page text as laid out, of all pages or of page `page` only.
inline QString layout_text(const QString &pdf, int page = 0) {
    QStringList arguments{QStringLiteral("-layout")};
    if (page > 0) {
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    }
    return poppler(QStringLiteral("pdftotext"), arguments << pdf << QStringLiteral("-"));
}

// One word of a page with its box in points.
struct PlacedWord {
    int page;
    QString text;
    QRectF box;
};
inline std::vector<PlacedWord> placed_words(const QString &pdf) {
    static const QRegularExpression word(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<PlacedWord> words;
    int page = 0;
    const QString html =
        poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    for (auto match = word.globalMatch(html); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        if (found.captured(0) == QLatin1String("<page ")) {
            ++page;
            continue;
        }
        const QPointF from(found.captured(1).toDouble(), found.captured(2).toDouble());
        const QPointF to(found.captured(3).toDouble(), found.captured(4).toDouble());
        words.push_back({page, found.captured(5), QRectF(from, to)});
    }
    return words;
}

inline int page_count(const QString &pdf) {
    for (const QString &line : poppler(QStringLiteral("pdfinfo"), {pdf}).split('\n')) {
        if (line.startsWith(QStringLiteral("Pages:"))) {
            return line.mid(6).trimmed().toInt();
        }
    }
    return 0;
}

// A window over an empty store, with its dialogs scripted.
class PaintedInvoice : public ::testing::Test {
protected:
    PaintedInvoice() {
        store().clear();
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        window = std::make_unique<MainWindow>(std::move(scripted));
        window->build_all_tabs();
    }
    ~PaintedInvoice() override { store().clear(); }

    static QSettings store() { return open_settings_store(); }
    void set_profile(const QString &key, const QVariant &value) {
        window->settings.setValue(QStringLiteral("company/") + key, value);
    }
    void full_profile() {
        const char *const values[][2] = {
            {"company_name", "Muster GmbH"},
            {"street", "Hauptstraße 1"},
            {"postal_code", "10115"},
            {"city", "Berlin"},
            {"country", "Deutschland"},
            {"email", "info@muster.de"},
            {"phone", "030 123456"},
            {"vat_id", "DE123456789"},
            {"tax_number", "12/345/67890"},
            {"bank", "Musterbank"},
            {"iban", "DE02120300000000202051"},
            {"bic", "BYLADEM1001"},
            {"invoice_intro", "Vielen Dank für Ihren Auftrag."},
            {"invoice_closing", "Zahlbar ohne Abzug."},
        };
        for (const auto &[key, value] : values) {
            set_profile(QString::fromLatin1(key), QString::fromUtf8(value));
        }
        // As saving the company tab does: the form's seller is the one the page prints.
        window->apply_company_profile();
    }
    void set_buyer(const QString &name, const QString &address) {
        window->buyer_name_edit->setPlainText(name);
        window->buyer_address_edit->setText(address);
    }
    // Writes the rows as the program writes them; `extra` goes to the description.
    void set_rows(const std::vector<InvoiceRow> &rows) {
        window->items_table->setRowCount(0);
        for (const InvoiceRow &row : rows) {
            window->add_item_row();
            window->_write_item_row(window->items_table->rowCount() - 1, row);
        }
    }
    static InvoiceRow row(const QString &position, const QString &description, const QString &price,
                          const QString &discount, const QString &total,
                          const QString &extra = QString()) {
        return {{position, QStringLiteral("1"), QStringLiteral("Stück"), description, price,
                 discount, total},
                extra,
                true,
                std::nullopt};
    }
    // Paints the form into a PDF in the test's folder and gives its path.
    QString paint(const QString &name = QStringLiteral("rechnung.pdf")) {
        const QString path = folder.filePath(name);
        window->_paint_invoice_to_pdf_file(path);
        return path;
    }

    QTemporaryDir folder;
    ScriptedDialogs *dialogs = nullptr;
    std::unique_ptr<MainWindow> window;
};

}  // namespace tarvello::testing
