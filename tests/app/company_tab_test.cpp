// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scripted_dialogs.h"
#include "tarvello/app/mainwindow.h"
#include "tarvello/store/settings_store.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace tarvello {
namespace {

// Checks what the company tab shows, what its save methods write under "company/" in the settings,
// and how the stored profile reaches the seller fields of the invoice form. Each test begins with
// an emptied store and a window with its tabs built. Values enter the store through the edits and
// a save method, or directly through settings.setValue() when a test needs contents the edits
// would not produce; the seller fields are then compared after a save or after
// apply_company_profile(). A save ends in a dialog, whose answer must be queued on dialogs before
// the call.
class Company : public ::testing::Test {
protected:
    // The store is emptied before the window is built, because a new window shows what is stored.
    Company() {
        open_settings_store().clear();
        auto scripted = std::make_unique<testing::ScriptedDialogs>();
        // The pointer is taken before the ownership moves into the window, and it is valid only as
        // long as that window lives.
        dialogs = scripted.get();
        window = std::make_unique<MainWindow>(std::move(scripted));
        window->build_all_tabs();
    }

    // Searches the pairs in company_edits by key. An unknown key is reported by name before the
    // caller gets the null pointer.
    QLineEdit *edit(const QString &key) const {
        for (const auto &[name, field] : window->company_edits) {
            if (name == key) {
                return field;
            }
        }
        ADD_FAILURE() << "no company field " << key.toStdString();
        return nullptr;
    }
    // Reads through the window's own settings object. A missing key gives an invalid QVariant, so
    // tests that care about presence also ask contains().
    QVariant stored(const QString &key) const {
        return window->settings.value(QStringLiteral("company/") + key);
    }

    testing::ScriptedDialogs *dialogs = nullptr;
    std::unique_ptr<MainWindow> window;
};

TEST_F(Company, TabHasItsSubTabsFieldsNamedByLabelsInPageOrder) {
    QStringList tabs;
    for (int i = 0; i < window->main_tabs->count(); ++i) {
        tabs << window->main_tabs->tabText(i);
    }
    // Only the tabs from "Firma" onwards are compared, so those in front of it can change without
    // touching this test.
    EXPECT_EQ(tabs.mid(tabs.indexOf("Firma")), (QStringList{"Firma", "Kunden", "Artikel"}));

    const auto fields = MainWindow::_profile_fields();
    ASSERT_EQ(fields.size(), 16u);
    EXPECT_EQ(fields.back().key, QStringLiteral("invoice_number_pattern"));
    // The loop uses one index for both lists, so different lengths have to end the test here.
    ASSERT_EQ(window->company_edits.size(), fields.size());
    QWidget *previous = nullptr;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        QLineEdit *field = window->company_edits[i].second;
        EXPECT_EQ(window->company_edits[i].first, fields[i].key);
        EXPECT_EQ(field->accessibleName(), fields[i].label);
        if (previous) {
            // Tab moves from each field to the next one of the form.
            QWidget *next = previous->nextInFocusChain();
            // Qt's focus chain also holds widgets that take no focus, such as labels. They are
            // skipped to find the field that Tab would really reach.
            while (next->focusPolicy() == Qt::NoFocus) {
                next = next->nextInFocusChain();
            }
            EXPECT_EQ(next, field) << fields[i].label.toStdString();
        }
        previous = field;
    }
    EXPECT_EQ(window->logo_max_height->accessibleName(), QStringLiteral("Maximale Höhe (Pixel)"));
    EXPECT_EQ(window->intro_text_edit->accessibleName(), QStringLiteral("Einleitungstext"));
}

TEST_F(Company, FreshStoreShowsTheTabProposals) {
    // The store is empty at this point, so the texts and numbers below can only be the tab's own
    // defaults.
    EXPECT_EQ(window->intro_text_edit->toPlainText(),
              QStringLiteral("Vielen Dank für Ihren Auftrag."));
    EXPECT_EQ(window->closing_text_edit->toPlainText(),
              QStringLiteral("Bitte überweisen Sie den Rechnungsbetrag innerhalb des "
                             "vereinbarten Zahlungsziels."));
    EXPECT_EQ(window->logo_position_combo->currentText(), QStringLiteral("Links"));
    EXPECT_EQ(window->logo_horizontal_margin->text(), QStringLiteral("24"));
    EXPECT_EQ(window->logo_vertical_margin->text(), QStringLiteral("24"));
    EXPECT_EQ(window->logo_max_width->text(), QStringLiteral("180"));
    EXPECT_EQ(window->logo_max_height->text(), QStringLiteral("70"));
    EXPECT_TRUE(window->logo_path_edit->text().isEmpty());
    EXPECT_TRUE(window->logo_path_edit->isReadOnly());
}

TEST_F(Company, ProfileIsStoredTrimmedWhileInvoiceTextsAreStoredAsTyped) {
    // Moves the choice away from 1, so that the index 1 expected below shows that saving selected
    // the company profile.
    window->seller_source_combo->setCurrentIndex(0);
    edit("company_name")->setText(QStringLiteral("  Musterbau GmbH \t"));
    edit("street")->setText(QStringLiteral(" Hauptstraße 5 "));
    edit("city")->setText(QStringLiteral("Köln "));
    edit("vat_id")->setText(QStringLiteral(" DE123456789"));
    dialogs->expect_information();
    window->save_company_tab();

    EXPECT_EQ(dialogs->last().title, QStringLiteral("Firmendaten gespeichert"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Die Firmendaten wurden lokal gespeichert."));
    EXPECT_EQ(stored("company_name"), QStringLiteral("Musterbau GmbH"));
    EXPECT_EQ(stored("city"), QStringLiteral("Köln"));
    // The website was never typed. Its key is written all the same, with an empty value, and only
    // contains() shows that it is there.
    EXPECT_TRUE(window->settings.contains(QStringLiteral("company/website")));
    EXPECT_EQ(stored("website"), QString());
    // Trimming applies to the stored copy, while the edit keeps its blanks. The seller fields
    // below show the trimmed values.
    EXPECT_EQ(edit("company_name")->text(), QStringLiteral("  Musterbau GmbH \t"));
    EXPECT_EQ(window->seller_name_edit->text(), QStringLiteral("Musterbau GmbH"));
    // Postal code and country are empty here and leave no separator behind: "Hauptstraße 5" and
    // "Köln" become "Hauptstraße 5, Köln".
    EXPECT_EQ(window->seller_address_edit->text(), QStringLiteral("Hauptstraße 5, Köln"));
    EXPECT_EQ(window->seller_vat_id_edit->text(), QStringLiteral("DE123456789"));
    EXPECT_EQ(window->seller_source_combo->currentIndex(), 1);
    EXPECT_EQ(window->status->text(),
              QStringLiteral("Firmendaten gespeichert und als Absender übernommen."));

    // The blank lines in front and the spaces at the end must survive, because the user may have
    // set them as layout.
    const QString intro = QStringLiteral("\n\n  Guten Tag,  \n");
    window->intro_text_edit->setPlainText(intro);
    window->closing_text_edit->setPlainText(QString());
    dialogs->expect_information();
    window->save_company_texts();
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Rechnungstexte gespeichert"));
    EXPECT_EQ(stored("invoice_intro"), intro);
    EXPECT_EQ(stored("invoice_closing"), QString());
    // The key has to exist even for an empty text. A missing one brings back the proposed text in
    // the next window, an empty one does not.
    EXPECT_TRUE(window->settings.contains(QStringLiteral("company/invoice_closing")));
}

TEST_F(Company, EmptyProfileEmptiesTheSellerFields) {
    // Written past the edits, which stay empty. The save below therefore replaces "Alt" with an
    // empty name.
    window->settings.setValue(QStringLiteral("company/company_name"), QStringLiteral("Alt"));
    window->apply_company_profile();
    // Makes sure there is a name to be emptied; otherwise the checks below would pass without any
    // effect of the save.
    ASSERT_EQ(window->seller_name_edit->text(), QStringLiteral("Alt"));
    dialogs->expect_information();
    window->save_company_tab();
    for (const auto &field : MainWindow::_profile_fields()) {
        EXPECT_EQ(stored(field.key), QString()) << field.key.toStdString();
    }
    for (QLineEdit *seller : {window->seller_name_edit, window->seller_address_edit,
                              window->seller_tax_edit, window->seller_vat_id_edit}) {
        EXPECT_TRUE(seller->text().isEmpty());
    }
    EXPECT_EQ(window->seller_name_edit->toolTip(),
              QStringLiteral("Aus den gespeicherten Firmendaten übernommen"));
}

TEST_F(Company, SellerAddressJoinsOnlyTheStoredParts) {
    // Street, place and country are joined with ", ", while postal code and city share one part
    // with a space between them. Each value is trimmed first and dropped when nothing is left: "
    // Weg 1 ", "  ", " Berlin" and "DE " give "Weg 1, Berlin, DE".
    const struct {
        const char *street, *postal_code, *city, *country, *address;
    } cases[] = {
        {"Weg 1", "12345", "Berlin", "DE", "Weg 1, 12345 Berlin, DE"},
        {"Weg 1", "12345", "", "", "Weg 1, 12345"},
        {"", "", "Berlin", "", "Berlin"},
        {"", "12345", "Berlin", "", "12345 Berlin"},
        {" Weg 1 ", "  ", " Berlin", "DE ", "Weg 1, Berlin, DE"},
        {"", "", "", "", ""},
    };
    for (const auto &c : cases) {
        // The values go straight into the store, because save_company_tab() would trim them and
        // hide whether apply_company_profile() does so itself.
        window->settings.setValue(QStringLiteral("company/street"), QString::fromUtf8(c.street));
        window->settings.setValue(QStringLiteral("company/postal_code"),
                                  QString::fromUtf8(c.postal_code));
        window->settings.setValue(QStringLiteral("company/city"), QString::fromUtf8(c.city));
        window->settings.setValue(QStringLiteral("company/country"), QString::fromUtf8(c.country));
        window->apply_company_profile();
        EXPECT_EQ(window->seller_address_edit->text(), QString::fromUtf8(c.address)) << c.address;
    }
}

TEST_F(Company, SellerContactComesWithTheProfileAndItsAddressDefaultsToTheEMail) {
    const auto store = [&](const char *key, const char *value) {
        window->settings.setValue(QStringLiteral("company/") + QString::fromLatin1(key),
                                  QString::fromUtf8(value));
    };
    store("contact_name", " Erika Muster ");
    store("phone", "030 123456");
    store("email", "buero@muster-gmbh.de");
    window->apply_company_profile();
    EXPECT_EQ(window->seller_contact_edit->text(), QStringLiteral("Erika Muster"));
    EXPECT_EQ(window->seller_phone_edit->text(), QStringLiteral("030 123456"));
    EXPECT_EQ(window->seller_email_edit->text(), QStringLiteral("buero@muster-gmbh.de"));
    // No electronic address is stored yet, so the e-mail address takes its place.
    EXPECT_EQ(window->seller_endpoint_edit->text(), QStringLiteral("buero@muster-gmbh.de"));

    // A stored electronic address wins over the e-mail address and is shown whole, including the
    // part before the colon.
    store("electronic_address", "0204:991-33333TEST-33");
    window->apply_company_profile();
    EXPECT_EQ(window->seller_endpoint_edit->text(), QStringLiteral("0204:991-33333TEST-33"));
}

TEST_F(Company, LogoNumbersMustBeWholePixelCounts) {
    // Margins may be 0, while width and height start at 1. Blanks around a number and a plus sign
    // are accepted, so " 30 " and "+5" are stored as 30 and 5. Fractions, units, signs below zero
    // and empty fields are refused, and so is 99999999999, which does not fit into an int. The
    // stored column is compared only for accepted cases.
    const struct {
        const char *margin_x, *margin_y, *width, *height;
        bool accepted;
        int stored[4];
    } cases[] = {
        {"0", "0", "1", "1", true, {0, 0, 1, 1}},
        {" 30 ", "+5", "180", "70", true, {30, 5, 180, 70}},
        {"24", "24", "0", "70", false, {}},
        {"24", "24", "180", "0", false, {}},
        {"12.5", "24", "180", "70", false, {}},
        {"24", "12,5", "180", "70", false, {}},
        {"", "24", "180", "70", false, {}},
        {"24", "24", "abc", "70", false, {}},
        {"24", "24", "180", "70px", false, {}},
        {"-1", "24", "180", "70", false, {}},
        {"24", "24", "99999999999", "70", false, {}},
    };
    const char *const keys[] = {"logo_margin_x", "logo_margin_y", "logo_max_width",
                                "logo_max_height"};
    for (const auto &c : cases) {
        // Starts each case with an empty store, so that a key found after a refusal can only come
        // from that case.
        window->settings.clear();
        window->logo_horizontal_margin->setText(QString::fromUtf8(c.margin_x));
        window->logo_vertical_margin->setText(QString::fromUtf8(c.margin_y));
        window->logo_max_width->setText(QString::fromUtf8(c.width));
        window->logo_max_height->setText(QString::fromUtf8(c.height));
        // The kind of dialog has to be queued before the save, since it differs between an
        // accepted and a refused case.
        if (c.accepted) {
            dialogs->expect_information();
        } else {
            dialogs->expect_warning();
        }
        window->save_logo_settings();
        const std::string label =
            std::string(c.margin_x) + "|" + c.margin_y + "|" + c.width + "|" + c.height;
        if (!c.accepted) {
            EXPECT_EQ(dialogs->last().title, QStringLiteral("Ungültige Logo-Einstellungen"))
                << label;
            // One bad number holds back all four: with "24", "24", "180" and "70px" the three good
            // values are not stored either.
            EXPECT_TRUE(window->settings.allKeys().isEmpty()) << label;
            continue;
        }
        EXPECT_EQ(dialogs->last().title, QStringLiteral("Logo gespeichert")) << label;
        for (int i = 0; i < 4; ++i) {
            const QVariant value = stored(QString::fromLatin1(keys[i]));
            // toInt() would also read the text "30", so the type is checked on its own to show
            // that numbers are stored.
            EXPECT_EQ(value.typeId(), QMetaType::Int) << label << " " << keys[i];
            EXPECT_EQ(value.toInt(), c.stored[i]) << label << " " << keys[i];
        }
        EXPECT_EQ(stored("logo_position"), QStringLiteral("Links"));
    }
    // The last case was refused, and the margin typed for it is still in its field.
    EXPECT_EQ(window->logo_horizontal_margin->text(), QStringLiteral("24"));
}

TEST_F(Company, ChosenLogoIsStoredAtOnceAndRemovingItThenSavingLeavesAnEmptyKey) {
    // An empty name stands for a cancelled dialog and must leave the store without a logo path.
    dialogs->answer_open_file(QString());
    window->choose_company_logo();
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Firmenlogo auswählen"));
    EXPECT_FALSE(window->settings.contains(QStringLiteral("company/logo_path")));

    // The file does not exist, which shows that choosing a logo stores the path without needing to
    // read the image.
    dialogs->answer_open_file(QStringLiteral("/nirgends/logo.png"));
    window->choose_company_logo();
    EXPECT_EQ(window->logo_path_edit->text(), QStringLiteral("/nirgends/logo.png"));
    // Read through a second settings object, so the path is in the store and not just in the
    // window, although nothing has been saved yet.
    EXPECT_EQ(open_settings_store().value(QStringLiteral("company/logo_path")),
              QStringLiteral("/nirgends/logo.png"));
    // Choosing a logo writes its path alone; the position waits for save_logo_settings().
    EXPECT_FALSE(window->settings.contains(QStringLiteral("company/logo_position")));

    window->remove_company_logo();
    EXPECT_TRUE(window->logo_path_edit->text().isEmpty());
    // Removing the logo deletes the key, whereas the save further down writes it again with an
    // empty value. Code that reads the path has to treat both as no logo.
    EXPECT_FALSE(window->settings.contains(QStringLiteral("company/logo_path")));

    window->logo_position_combo->setCurrentText(QStringLiteral("Rechts"));
    dialogs->expect_information();
    window->save_logo_settings();
    const QSettings reread = open_settings_store();
    EXPECT_TRUE(reread.contains(QStringLiteral("company/logo_path")));
    EXPECT_EQ(reread.value(QStringLiteral("company/logo_path")), QString());
    EXPECT_EQ(reread.value(QStringLiteral("company/logo_position")), QStringLiteral("Rechts"));
}

TEST_F(Company, StoredValuesAreShownByTheNextWindow) {
    window->settings.setValue(QStringLiteral("company/city"), QStringLiteral("Ulm"));
    // Stored as empty on purpose: the next window must show an empty text and not the proposed
    // one.
    window->settings.setValue(QStringLiteral("company/invoice_intro"), QString());
    // "Oben" is not shown by the combo box, which falls back to "Links".
    window->settings.setValue(QStringLiteral("company/logo_position"), QStringLiteral("Oben"));
    window->settings.setValue(QStringLiteral("company/logo_max_width"), 250);
    window->settings.sync();
    // A second window is needed because the first one was built before these values were stored.
    MainWindow next(std::make_unique<testing::ScriptedDialogs>());
    next.build_all_tabs();
    // Index 3 is the place of the city in _profile_fields(), so a field inserted before it moves
    // this index.
    EXPECT_EQ(next.company_edits[3].second->text(), QStringLiteral("Ulm"));
    EXPECT_EQ(next.intro_text_edit->toPlainText(), QString());
    EXPECT_EQ(next.logo_position_combo->currentText(), QStringLiteral("Links"));
    EXPECT_EQ(next.logo_max_width->text(), QStringLiteral("250"));
    // The new window fills its seller fields from the store by itself, as the test never calls
    // apply_company_profile().
    EXPECT_EQ(next.seller_address_edit->text(), QStringLiteral("Ulm"));
}

}  // namespace
}  // namespace tarvello
