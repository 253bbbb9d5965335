// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "painted_invoice.h"

namespace tarvello::testing {
namespace {

using PaintedText = PaintedInvoice;

// These tests paint the form into a PDF and read it back with the poppler tools: as laid-out text,
// as words with their boxes, or as a list of fonts. They cover the page as a whole, from the
// columns and page breaks to the plain layout of imported documents and the tax reasons. The
// fixture clears the store before and after each test, so company data is on the page only where a
// test calls full_profile() first. The last test makes sure that painting only reads the form and
// the settings.
TEST_F(PaintedText, CreatedInvoiceShowsHeadPositionsTotalsTextsAndFooter) {
    full_profile();
    set_buyer(QStringLiteral("Kunde AG"), QStringLiteral("Weg 2;12345 Köln"));
    window->number_edit->setText(QStringLiteral("R-2024-001"));
    window->date_edit->setDate(QDate(2024, 3, 5));
    set_rows({row("1", "Beratung", "1.037,44", "", "1.037,44")});
    const QString text = layout_text(paint());
    // The amounts follow from the single row: 19 % of 1.037,44 is 197,1136, printed as 197,11, and
    // both together make 1.234,55.
    for (const char *expected : {"Muster GmbH · Hauptstraße 1 · 10115 Berlin · Deutschland",
                                 "Kunde AG",
                                 "Weg 2",
                                 "12345 Köln",
                                 "Rechnung",
                                 "Rechnungsnummer: R-2024-001",
                                 "Rechnungsdatum: 05.03.2024",
                                 "Vielen Dank für Ihren Auftrag.",
                                 "Beratung",
                                 "1.037,44 €",
                                 "Nettobetrag",
                                 "Umsatzsteuer 19 %",
                                 "197,11 €",
                                 "Gesamtbetrag",
                                 "1.234,55 €",
                                 "Zahlbar ohne Abzug.",
                                 "info@muster.de",
                                 "USt-IdNr.: DE123456789",
                                 "Steuernummer: 12/345/67890",
                                 "IBAN: DE02120300000000202051",
                                 "BIC: BYLADEM1001",
                                 "Zahlen mit Code",
                                 "Seite 1 von 1"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    }
    // No row has a discount, so the whole column is left out.
    EXPECT_FALSE(text.contains(QStringLiteral("Rabatt")));
}

TEST_F(PaintedText, DiscountColumnShowsPercentOrDashForEveryRow) {
    // One discounted row is enough to bring the column in, and the row without a discount then
    // shows a dash. The net amount adds the discounted totals: 90,00 + 20,00 = 110,00.
    set_rows({row("1", "Reparatur", "100,00", "10", "90,00"),
              row("2", "Anfahrt", "20,00", "", "20,00")});
    const QString text = layout_text(paint());
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Einzelpreis +Rabatt +Gesamt"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("100,00 € +10,00 % +90,00 €"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("20,00 € +— +20,00 €"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Nettobetrag +110,00 €"))));
}

TEST_F(PaintedText, ExtraTextPrintsInItalicsOnlyWhileTheDescriptionEndsWithIt) {
    struct Case {
        const char *description;
        bool extra_printed;
    };
    // Both cases store the same extra text, "verzinkt". In the second the description was edited
    // to end in "vernickelt", so the stored text no longer fits and must not be printed.
    for (const Case &c :
         {Case{"Schrauben\nverzinkt", true}, Case{"Schrauben\nvernickelt", false}}) {
        set_rows({row("1", QString::fromUtf8(c.description), "1,00", "", "1,00",
                      QStringLiteral("verzinkt"))});
        const QString pdf = paint();
        const QString text = layout_text(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Schrauben")));
        EXPECT_EQ(text.contains(QStringLiteral("verzinkt")), c.extra_printed) << c.description;
        EXPECT_EQ(text.contains(QStringLiteral("vernickelt")), !c.extra_printed);
        // The text alone does not tell how it was set, so the file's font list does: an italic
        // font is listed only when the extra text was printed. The check for Bold also shows that
        // the list was not empty when Italic is missing.
        const QString fonts = poppler(QStringLiteral("pdffonts"), {pdf});
        EXPECT_EQ(fonts.contains(QStringLiteral("Italic")), c.extra_printed) << fonts.toStdString();
        EXPECT_TRUE(fonts.contains(QStringLiteral("Bold")));
    }
}

TEST_F(PaintedText, SixtyPositionsRunOverThreePagesEachWithHeaderFooterAndLabel) {
    full_profile();
    set_buyer(QStringLiteral("Kunde AG\nz. Hd. Frau Beispiel"), QStringLiteral("Weg 2;12345 Köln"));
    window->number_edit->setText(QStringLiteral("R-1"));
    window->service_date_edit->setText(QStringLiteral("März 2024"));
    window->due_date_edit->setText(QStringLiteral("19.03.2024"));
    std::vector<InvoiceRow> rows;
    for (int i = 1; i <= 60; ++i) {
        rows.push_back(
            row(QString::number(i), QStringLiteral("Artikel %1").arg(i), "1,00", "", "1,00"));
    }
    set_rows(rows);
    const QString pdf = paint();
    // The checks below count on three pages, so the test stops here if there are more or fewer.
    ASSERT_EQ(page_count(pdf), 3);
    int printed_rows = 0;
    for (int page = 1; page <= 3; ++page) {
        const QString text = layout_text(pdf, page);
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pos\\. +Menge +Einheit"))))
            << page;
        // The foot of every page, and the head of every later one, say where it stands.
        EXPECT_EQ(text.count(QStringLiteral("Seite %1 von 3").arg(page)), page == 1 ? 1 : 2)
            << page;
        // Trimming drops blank lines at the top, so the first section is the first printed line.
        // The anchors make sure that it holds the invoice number and the page label and nothing
        // else.
        if (page > 1) {
            EXPECT_TRUE(text.trimmed()
                            .section(QLatin1Char('\n'), 0, 0)
                            .contains(QRegularExpression(
                                QStringLiteral("^Rechnung R-1 +Seite %1 von 3$").arg(page))))
                << text.toStdString();
        }
        EXPECT_TRUE(text.contains(QStringLiteral("IBAN: DE02120300000000202051"))) << page;
        // The invoice's details belong to the first page only and the totals to the last, while
        // the footer above is expected on all three.
        EXPECT_EQ(text.contains(QStringLiteral("Rechnungsdatum:")), page == 1);
        EXPECT_EQ(text.contains(QStringLiteral("Gesamtbetrag")), page == 3);
        // The pattern takes the whole number, so "Artikel 12" counts once. A sum of 60 over the
        // pages means that no row was lost or printed twice at a page break.
        printed_rows +=
            static_cast<int>(text.count(QRegularExpression(QStringLiteral("Artikel \\d+"))));
    }
    EXPECT_EQ(printed_rows, 60);
    // 60 rows at 1,00 plus 19 % tax, 11,40, make 71,40.
    EXPECT_TRUE(
        layout_text(pdf, 3).contains(QRegularExpression(QStringLiteral("Gesamtbetrag +71,40 €"))));
}

TEST_F(PaintedText, ImportedDocumentGetsThePlainLayout) {
    full_profile();
    // The path and the cleared flag make the form stand for an imported document. The profile is
    // filled as for a created invoice, so the texts missing below are missing because of the
    // layout.
    window->pdf_path = QStringLiteral("/tmp/beleg.pdf");
    window->is_new_invoice = false;
    set_buyer(QStringLiteral("Kunde AG"), QStringLiteral("Weg 2;12345 Köln"));
    window->number_edit->setText(QStringLiteral("IMP-7"));
    window->date_edit->setDate(QDate(2024, 3, 5));
    set_rows({row("1", "Reparatur", "100,00", "10", "90,00")});
    const QString text = layout_text(paint());
    // The label for the service date is expected although no such date was typed in.
    for (const char *expected : {"Rechnung", "Kunde AG", "12345 Köln", "Rechnungsnummer: IMP-7",
                                 "Rechnungsdatum: 05.03.2024", "Leistungsdatum / Zeitraum:",
                                 "90,00 €", "Seite 1", "IBAN: DE02120300000000202051"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    // The row has a 10 % discount, yet neither the column nor the rate is printed; the discount
    // shows only in the total of 90,00. The number with a space after it must be absent, which
    // means that nothing else stands to its right on that line.
    for (const char *absent : {"Rabatt", "10,00 %", "Vielen Dank", "Zahlbar ohne Abzug.",
                               "Muster GmbH · Hauptstraße 1", "Rechnungsnummer: IMP-7 "}) {
        EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent;
    }
}

TEST_F(PaintedText, EveryZeroRateModeNamesItsReasonRightAlignedUnderTheTotals) {
    set_rows({row("1", "Webdesign", "500,00", "", "500,00")});
    // The loop runs over the window's own list: 19 % comes first, 7 % second, and each mode from
    // index 2 on counts as zero-rated. A mode added to the list is tested along with the others,
    // and one with a rate above zero has to come with a change to the conditions below.
    for (int index = 0; index < static_cast<int>(window->tax_modes.size()); ++index) {
        window->tax_mode_combo->setCurrentIndex(index);
        const QString label = window->tax_modes[static_cast<std::size_t>(index)].label;
        const std::vector<PlacedWord> words = placed_words(paint());
        // Joining the words with single spaces evens out the gaps between columns and any line
        // breaks, so a reason can be found even if it is wrapped.
        const QString text = [&] {
            QStringList all;
            for (const PlacedWord &word : words) {
                all << word.text;
            }
            return all.join(' ');
        }();
        const bool zero_rate = index >= 2;
        EXPECT_TRUE(
            text.contains(zero_rate ? QStringLiteral("Umsatzsteuer 0 % 0,00 €")
                                    : QStringLiteral("Umsatzsteuer %1 %").arg(index == 0 ? 19 : 7)))
            << index;
        EXPECT_EQ(text.contains(label), zero_rate) << label.toStdString();
        if (!zero_rate) {
            continue;
        }
        // The reason's last word ends where the amounts end, below the gross amount.
        const QString last_word = label.split(' ').last();
        const PlacedWord *gross = nullptr;
        const PlacedWord *reason_end = nullptr;
        // There is no break, so each pointer ends on the last match: the euro sign of the gross
        // amount, and the end of the reason rather than an earlier use of the same word.
        for (const PlacedWord &word : words) {
            if (word.text == QStringLiteral("€")) {
                gross = &word;
            }
            if (word.text == last_word) {
                reason_end = &word;
            }
        }
        ASSERT_TRUE(gross && reason_end) << index;
        // One point of tolerance allows for small differences in the glyph boxes. The vertical
        // positions grow down the page, so a larger top means further below.
        EXPECT_NEAR(reason_end->box.right(), gross->box.right(), 1.0) << index;
        EXPECT_GT(reason_end->box.top(), gross->box.bottom()) << index;
    }
}

TEST_F(PaintedText, FreshStorePrintsNoCompanyDataAndNoTexts) {
    set_buyer(QStringLiteral("Kunde AG"), QString());
    set_rows({row("1", "Arbeit", "5,00", "", "5,00")});
    // The pattern also swallows the spaces around a line break and the form feed that pdftotext
    // puts after a page, so the page label really is the last entry.
    const QStringList lines = layout_text(paint()).split(
        QRegularExpression(QStringLiteral("\\s*\\n\\s*")), Qt::SkipEmptyParts);
    // The last line is the page label; above it only the totals.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.last(), QStringLiteral("Seite 1 von 1"));
    // With the totals directly above the label, there is no room for a closing text, a bank line
    // or a payment code.
    EXPECT_TRUE(lines[lines.size() - 2].contains(QStringLiteral("Gesamtbetrag")));
    EXPECT_FALSE(lines.join('\n').contains(QStringLiteral("Vielen Dank für Ihren Auftrag.")));
}

TEST_F(PaintedText, PaintingChangesNeitherFormNorStore) {
    full_profile();
    set_rows({row("1", "Arbeit", "5,00", "", "999,00")});  // line total typed over
    window->net_edit->setText(QStringLiteral("1,00"));     // and a net that does not fit
    const InvoiceFields before = window->_read_form();
    // Only the names of the settings are compared later, so this notices a key that painting adds
    // or removes.
    const QStringList keys = window->settings.allKeys();
    const QString text = layout_text(paint());
    // The net amount is added up from the row totals as they stand: 999,00, neither the 5,00 of
    // the price nor the 1,00 typed into the net field.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Nettobetrag +999,00 €"))));
    const InvoiceFields after = window->_read_form();
    // The form must still hold the typed 1,00, so the sum worked out for the page may not be
    // written back.
    EXPECT_EQ(after.fields, before.fields);
    ASSERT_EQ(after.rows.size(), before.rows.size());
    EXPECT_EQ(after.rows[0].cells, before.rows[0].cells);
    EXPECT_EQ(window->settings.allKeys(), keys);
}

}  // namespace
}  // namespace tarvello::testing
