// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The page says what the e-invoice says: the kind of document, the seller of
// the invoice, payment terms and account, prices as typed, and rows that keep
// all of their cells, however tall.
#include "painted_invoice.h"

#include "tarvello/app/invoice_check.h"

#include <QTableWidget>

#include <algorithm>

namespace tarvello::testing {
namespace {

// Each test types an invoice into a real main window, paints it into a PDF and reads that file
// back with pdftotext, so what is checked is the printed page and not the form. The tests start
// from the seller, buyer, number and date that fill() puts in and then change what their case is
// about: type, terms, rows or archive state. The form has to be complete before paint() is called,
// because the file shows the form as it stands at that moment.
class PaintedDocument : public PaintedInvoice {
protected:
    void fill() {
        // The profile holds a bank account and a closing text, so when a test finds either missing
        // on the page, the kind of document left it out and not an empty setting.
        full_profile();
        set_buyer(QStringLiteral("Kunde AG"), QStringLiteral("Weg 2;12345 Köln"));
        window->number_edit->setText(QStringLiteral("GS-2024-001"));
        window->date_edit->setDate(QDate(2024, 3, 20));
    }
};

TEST_F(PaintedDocument, ACreditNoteIsTitledSoNamesItsInvoiceAndSaysTheAmountIsCredited) {
    fill();
    // The type constant serves as the combo's index, so the combo's entries must stay in the order
    // of the constants.
    window->invoice_type_combo->setCurrentIndex(INVOICE_CREDIT_NOTE);
    window->preceding_invoice_edit->setText(QStringLiteral("RE-2024-017"));
    window->preceding_invoice_date_edit->setText(QStringLiteral("15.03.2024"));
    set_rows({row("1", "Erstattung Beratung", "100,00", "", "100,00")});
    const QString text = layout_text(paint());
    // The credited amount is the gross one: 100,00 net plus 19 % tax, which is 19,00, gives
    // 119,00.
    for (const char *expected : {"Gutschrift", "Bezugsrechnung: RE-2024-017 vom 15.03.2024",
                                 "Der Betrag von 119,00 € wird Ihnen gutgeschrieben."}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    }
    EXPECT_FALSE(text.contains(QStringLiteral("Bankverbindung")));
    EXPECT_FALSE(text.contains(QStringLiteral("Zahlen mit Code")));
    // The company's closing text is written for invoices to be paid.
    EXPECT_FALSE(text.contains(QStringLiteral("Zahlbar ohne Abzug."))) << text.toStdString();
    // Only the type changes here. The row still adds up to a positive 119,00, so the correction is
    // an amount to be paid and gets the closing text back.
    window->invoice_type_combo->setCurrentIndex(INVOICE_CORRECTION);
    const QString correction = layout_text(paint());
    EXPECT_TRUE(correction.contains(QStringLiteral("Rechnungskorrektur")));
    EXPECT_TRUE(correction.contains(QStringLiteral("Zahlbar ohne Abzug.")));
}

TEST_F(PaintedDocument, ARefundNamesTheBuyersAccountAndAsksForNoPayment) {
    fill();
    window->preceding_invoice_edit->setText(QStringLiteral("RE-2024-017"));
    window->buyer_iban_edit->setText(QStringLiteral("DE89370400440532013000"));
    // The two types carry the refund with opposite signs: the credit note counts 100,00 as money
    // going back, the correction needs -100,00. Both must end in the same sentence with 119,00 and
    // no minus sign.
    const struct {
        int type;
        InvoiceRow position;
    } cases[] = {
        {INVOICE_CREDIT_NOTE, row("1", "Erstattung Beratung", "100,00", "", "100,00")},
        {INVOICE_CORRECTION, row("1", "Minderung Beratung", "-100,00", "", "-100,00")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        window->invoice_type_combo->setCurrentIndex(c.type);
        // set_rows empties the table first. Otherwise the second case would add -100,00 to the
        // 100,00 of the first and come to zero.
        set_rows({c.position});
        const QString text = layout_text(paint());
        EXPECT_TRUE(
            text.contains(QStringLiteral("Der Betrag von 119,00 € wird auf Ihr Konto IBAN "
                                         "DE89 3704 0044 0532 0130 00 erstattet.")))
            << text.toStdString();
        // Here the closing text must be missing from the correction too, unlike in the test above,
        // because its total is negative.
        for (const char *request : {"Bankverbindung", "Zahlen mit Code", "Zahlbar ohne Abzug."}) {
            EXPECT_FALSE(text.contains(QString::fromUtf8(request))) << request;
        }
    }
}

TEST_F(PaintedDocument, PaymentTermsAndTheSellersAccountArePrinted) {
    fill();
    window->payment_terms_edit->setText(
        QStringLiteral("2 % Skonto bei Zahlung innerhalb von 10 Tagen, 30 Tage netto"));
    set_rows({row("1", "Beratung", "100,00", "", "100,00")});
    const QString text = layout_text(paint());
    // The account is printed in two forms: in groups of four within the payment line, and without
    // spaces after "IBAN:". Each needs its own check, as neither string contains the other.
    for (const char *expected :
         {"Zahlungsbedingungen: 2 % Skonto bei Zahlung innerhalb von 10 Tagen, 30 Tage netto",
          "Bankverbindung: Musterbank · IBAN DE02 1203 0000 0000 2020 51 · BIC BYLADEM1001",
          "IBAN: DE02120300000000202051"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    }
}

TEST_F(PaintedDocument, AReopenedInvoiceNamesTheSellerItWasWrittenBy) {
    fill();
    window->service_date_edit->setText(QStringLiteral("01.03.2024 - 31.03.2024"));
    window->payment_terms_edit->setText(QStringLiteral("Zahlbar sofort"));
    set_rows({row("1", "Beratung", "100,00", "", "100,00")});
    // The message that saving shows is announced to the scripted dialogs beforehand.
    dialogs->expect_information();
    window->save_invoice_to_archive();
    // The company moves and takes a new VAT id after the invoice was written.
    set_profile(QStringLiteral("company_name"), QStringLiteral("Neue Muster AG"));
    set_profile(QStringLiteral("vat_id"), QStringLiteral("DE999999999"));
    set_profile(QStringLiteral("street"), QStringLiteral("Neuer Weg 9"));
    window->settings.sync();
    // The order counts: the form is emptied so that nothing typed above can be read back, the list
    // is reloaded to show the saved invoice, and opening works on the selected row.
    window->new_invoice();
    window->refresh_archive();
    window->archive_table->selectRow(0);
    window->open_selected_archive_invoice();

    const facturx::DataMap map = validate_zugferd_data(*window);
    // BG-4 is the seller group of the European e-invoice standard. The data and the page are both
    // checked, so they cannot name different sellers.
    const facturx::DataMap &seller = map.map(QStringLiteral("BG-4"));
    EXPECT_EQ(seller.text(QStringLiteral("name")), QStringLiteral("Muster GmbH"));
    EXPECT_EQ(seller.text(QStringLiteral("vat_identifier")), QStringLiteral("DE123456789"));
    const QString text = layout_text(paint());
    for (const char *expected :
         {"Muster GmbH · Hauptstraße 1 · 10115 Berlin · Deutschland", "USt-IdNr.: DE123456789",
          "Leistungszeitraum: 01.03.2024 - "
          "31.03.2024"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    }
    // Without this loop a page that printed the old and the new seller side by side would pass.
    for (const char *absent : {"Neue Muster AG", "DE999999999", "Neuer Weg 9"}) {
        EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent;
    }
}

TEST_F(PaintedDocument, PricesArePrintedAsTyped) {
    fill();
    // row() fixes the quantity at 1, so these rows are spelled out. 1000 × 0,125 is 125,00, and
    // 0,5 × 74,91 is 37,455, rounded to 37,46. Rounding the first price to cents would print 0,13.
    set_rows({{{"1", "1000", "Stück", "Schrauben", "0,125", "", "125,00"}, {}, true, std::nullopt},
              {{"2", "0,5", "Stunde", "Beratung", "74,91", "", "37,46"}, {}, true, std::nullopt}});
    const QString text = layout_text(paint());
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("0,125 € +125,00 €"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("74,91 € +37,46 €"))));
}

TEST_F(PaintedDocument, ARowIsAsTallAsItsTallestCell) {
    fill();
    // The quantity of the first row is too long for its column and breaks into pieces, while its
    // description is a single short line. A row measured by its description alone would let the
    // pieces run into "Danach".
    set_rows(
        {{{"1", "12.345,678", "Stück", "Kurz", "1,00", "", "12.345,68"}, {}, true, std::nullopt},
         {{"2", "1", "Stück", "Danach", "1,00", "", "1,00"}, {}, true, std::nullopt}});
    const std::vector<PlacedWord> words = placed_words(paint());
    const auto found = [&words](const char *text) {
        return *std::find_if(words.begin(), words.end(), [text](const PlacedWord &word) {
            return word.text == QString::fromUtf8(text);
        });
    };
    const QRectF first_row = found("Kurz").box;
    const qreal next_top = found("Danach").box.top();
    // The quantity's pieces, in the narrow column left of the description, below its top.
    qreal quantity_bottom = 0;
    // The pattern wants a digit at both ends, at least two characters, so the position numbers and
    // the second row's quantity of 1 do not count. The 2 points of slack allow for words of one
    // line whose boxes start slightly apart.
    for (const PlacedWord &word : words) {
        if (word.box.right() <= first_row.left() && word.box.top() >= first_row.top() - 2 &&
            word.box.top() < first_row.top() + 60 &&
            word.text.contains(QRegularExpression(QStringLiteral("[0-9][.,0-9]*[0-9]")))) {
            quantity_bottom = std::max(quantity_bottom, word.box.bottom());
        }
    }
    // Zero means that no piece was found, and the comparison below would then pass without having
    // checked anything.
    ASSERT_GT(quantity_bottom, 0);
    ASSERT_GT(next_top, 0);
    EXPECT_LT(quantity_bottom, next_top);
}

TEST_F(PaintedDocument, ADescriptionTallerThanAPageGoesOnOverTheNextPages) {
    fill();
    QStringList lines;
    // The joined text comes to about 56,000 characters, well over the editor's limit named below.
    for (int i = 1; i <= 1250; ++i) {
        lines << QStringLiteral("Arbeitsschritt %1 laut Leistungsverzeichnis").arg(i);
    }
    // Written as the import and the archive write rows, with no cell editor open:
    // a line editor holds no more than 32767 characters.
    const InvoiceRow rows[] = {row("1", lines.join(QLatin1Char('\n')), "1.000,00", "", "1.000,00"),
                               row("2", QStringLiteral("Anfahrt"), "20,00", "", "20,00")};
    window->items_table->setRowCount(2);
    for (int index = 0; index < 2; ++index) {
        window->_write_item_row(index, rows[index]);
    }
    const QString pdf = paint();
    const int pages = page_count(pdf);
    EXPECT_GE(pages, 20);
    const QString text = layout_text(pdf);
    // Every line once, in order, none cut.
    static const QRegularExpression step(QStringLiteral("Arbeitsschritt (\\d+) laut"));
    // The counter moves on with each line found, so a lost, repeated or swapped line shows up as a
    // wrong number. A missing end would go unnoticed in the loop; the check for 1251 after it
    // catches that.
    int expected = 1;
    for (auto match = step.globalMatch(text); match.hasNext();) {
        EXPECT_EQ(match.next().captured(1).toInt(), expected);
        ++expected;
    }
    EXPECT_EQ(expected, 1251);
    // The other cells stand once, on the first page; the next row and the totals follow.
    EXPECT_TRUE(layout_text(pdf, 1).contains(QStringLiteral("1.000,00 €")));
    EXPECT_TRUE(layout_text(pdf, pages).contains(QStringLiteral("Anfahrt")));
    EXPECT_TRUE(layout_text(pdf, pages).contains(QStringLiteral("Gesamtbetrag")));
    // Pages that hold nothing but the rest of one cell still repeat the column heads.
    for (int page = 2; page <= pages; ++page) {
        EXPECT_TRUE(layout_text(pdf, page).contains(
            QRegularExpression(QStringLiteral("Pos\\. +Menge +Einheit"))))
            << page;
    }
}

}  // namespace
}  // namespace tarvello::testing
