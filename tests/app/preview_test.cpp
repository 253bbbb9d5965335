// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "painted_invoice.h"

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>

#include <stdexcept>

namespace tarvello::testing {
namespace {

using Preview = PaintedInvoice;

TEST_F(Preview, ButtonOpensTheTitledPreviewWhichPaintsTheInvoicePages) {
    std::vector<InvoiceRow> rows;
    // Forty one-line positions are more than one page holds, so the count of 2 below also shows
    // that the page break reaches the preview.
    for (int i = 1; i <= 40; ++i) {
        rows.push_back(row(QString::number(i), "Artikel", "1,00", "", "1,00"));
    }
    set_rows(rows);
    // Written from inside the dialog answer; it stays 0 when no preview widget is found, and the
    // comparison with 2 then fails without a null pointer being used.
    int pages = 0;
    dialogs->answer_exec([&](QDialog &dialog) {
        EXPECT_NE(qobject_cast<QPrintPreviewDialog *>(&dialog), nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("PDF-Vorschau"));
        EXPECT_EQ(dialog.size(), QSize(1000, 760));
        EXPECT_EQ(dialog.parentWidget(), window.get());
        auto *preview = dialog.findChild<QPrintPreviewWidget *>();
        if (preview) {
            // The page count describes the last painting, so the preview is painted before it is
            // asked.
            preview->updatePreview();
            pages = preview->pageCount();
        }
        return static_cast<int>(QDialog::Rejected);
    });
    window->preview_pdf_btn->click();
    EXPECT_EQ(pages, 2);
    EXPECT_TRUE(dialogs->all_answered());
}

TEST_F(Preview, FailureShowsTheCriticalBoxWithItsDetails) {
    // The exception leaves the dialog answer and passes into preview_invoice_pdf, whose box must
    // carry its text. The return type is spelled out because a body that only throws would be
    // deduced as void.
    dialogs->answer_exec([](QDialog &) -> int { throw std::runtime_error("Kein Drucker."); });
    dialogs->expect_critical();
    window->preview_invoice_pdf();
    // One call for the preview and one for the box; with fewer, last() would not be the box.
    ASSERT_EQ(dialogs->calls().size(), 2u);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Vorschau fehlgeschlagen"));
    EXPECT_EQ(
        dialogs->last().text,
        QStringLiteral("Die PDF-Vorschau konnte nicht geöffnet werden.\n\nDetails: Kein Drucker."));
}

}  // namespace
}  // namespace tarvello::testing
