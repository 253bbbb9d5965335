// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/mainwindow.h"
#include "tarvello/app/style_sheet.h"
#include "tarvello/app/wrapped_label.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace tarvello {

namespace {

// Builds the invoice page out of cards and holds the handlers that start, empty and partly refill
// its form. The page builder stores the widgets in the window's members, and the field table, the
// tab order and the reset all work on those members, so the page has to be built before they are
// used. Values without a visible place live in hidden line edits and are reached through the same
// table as the visible ones. A new invoice first resets the form, then adds its number, a first
// item row and the totals, and is marked clean last.
QLabel *make_label(const QString &text, const char *object_name, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(object_name));
    return label;
}

// The object name is what a style sheet can select the label by. It is read as Latin-1, so names
// should stay plain ASCII.
QLabel *make_wrapped_label(const QString &text, const char *object_name, QWidget *parent) {
    auto *label = new WrappedLabel(text, parent);
    label->setObjectName(QString::fromLatin1(object_name));
    return label;
}

// The visible text doubles as the accessible name. A button whose text is only a symbol, such as
// the calendar button, needs its own name set afterwards.
QPushButton *make_button(const QString &text, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setAccessibleName(text);
    return button;
}

// A card frame with its heading row; the caller adds to the row after the stretch.
struct Card {
    // None of the three pointers owns anything: the frame belongs to its Qt parent and takes its
    // layouts with it. The struct can therefore be copied or dropped freely.
    QFrame *frame;
    QVBoxLayout *layout;
    QHBoxLayout *heading_row;
};

Card make_card(const QString &heading, const QMargins &margins, int spacing, QWidget *parent) {
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("card"));
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    // Made without a parent; addLayout below hands it over to the card's layout.
    auto *row = new QHBoxLayout;
    // Headings take the spare width and wrap only rather than push the page wider than the window;
    // the narrow gaps keep the items card's three buttons within the smallest window too.
    row->setSpacing(4);
    row->addWidget(make_wrapped_label(heading, "section", frame), 1);
    row->addStretch();
    layout->addLayout(row);
    return {frame, layout, row};
}

// The layout comes back without a parent. The caller must install it in a widget or nest it in
// another layout, which then owns it.
QFormLayout *make_form(int horizontal, int vertical) {
    auto *form = new QFormLayout;
    form->setHorizontalSpacing(horizontal);
    form->setVerticalSpacing(vertical);
    // Fields take the spare width unless their size policy is fixed, and a label stays beside its
    // field even when space is short.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    return form;
}

// A labelled form row; the field is announced to screen readers by its label.
QLabel *add_form_row(QFormLayout *form, const QString &text, QWidget *field, QWidget *focus_field,
                     const char *object_name, QWidget *parent) {
    QLabel *label = make_label(text, object_name, parent);
    // The two widgets differ when a row is a container. The service date row holds an edit and a
    // button, so buddy and name must go to the edit, which takes the input, and not to the box
    // around it.
    label->setBuddy(focus_field);
    focus_field->setAccessibleName(text);
    form->addRow(label, field);
    // Handed back so that the caller can set the label's size for its own card.
    return label;
}

QLineEdit *make_line_edit(const QString &placeholder, QWidget *parent) {
    auto *edit = new QLineEdit(parent);
    edit->setPlaceholderText(placeholder);
    return edit;
}

// A combo box selects its first entry when it is filled from empty, so a caller that wants another
// start value must set the index itself.
QComboBox *make_choice(const QStringList &entries, QWidget *parent) {
    auto *combo = new QComboBox(parent);
    combo->addItems(entries);
    return combo;
}

// A disabled button names what unlocks it in its tool tip; an enabled one needs none.
class DisabledReason : public QObject {
public:
    // The button is the parent, so this object is deleted with it and button_ cannot outlive its
    // target. That is also why a caller may drop the result of new.
    DisabledReason(QPushButton *button, QString reason)
        : QObject(button), button_(button), reason_(std::move(reason)) {
        button->installEventFilter(this);
        // Sets the tip for the state the button is in already; no change event will arrive for
        // that.
        show();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // The event is sent once the new state is in place, so show() reads the current value. It
        // also comes when the state changes through a parent widget.
        if (watched == button_ && event->type() == QEvent::EnabledChange) {
            show();
        }
        // The filter only listens: the base class answers false, and the button still receives the
        // event.
        return QObject::eventFilter(watched, event);
    }

private:
    void show() { button_->setToolTip(button_->isEnabled() ? QString() : reason_); }

    QPushButton *button_;
    QString reason_;
};

// Ends a card with its word-wrapped hint and puts it on the page.
void finish_card(const Card &card, const QString &hint, const char *object_name,
                 QVBoxLayout *page_layout) {
    // The layout appends, so this must follow the card's own content. The order of these calls is
    // also the order of the cards on the page.
    card.layout->addWidget(make_wrapped_label(hint, object_name, card.frame));
    page_layout->addWidget(card.frame);
}

}  // namespace

// Pairs each field key with the widget that holds its value. The widgets are of several types,
// among them a date edit and a multi-line edit, so whoever walks the table must not assume line
// edits. The pointers are copied as they are at the call, which makes the table useful only once
// the page is built. The choices for endpoint scheme, document kind and tax mode are combo boxes
// and are not listed.
MainWindow::FieldTable MainWindow::_project_fields() const {
    return {
        {field_key(InvoiceField::invoice_number), number_edit},
        {field_key(InvoiceField::invoice_date), date_edit},
        {field_key(InvoiceField::service_date), service_date_edit},
        {field_key(InvoiceField::net), net_edit},
        {field_key(InvoiceField::vat_rate), vat_rate_edit},
        {field_key(InvoiceField::vat), vat_edit},
        {field_key(InvoiceField::gross), total_edit},
        {field_key(InvoiceField::buyer_endpoint), buyer_endpoint_edit},
        {field_key(InvoiceField::seller_name), seller_name_edit},
        {field_key(InvoiceField::seller_address), seller_address_edit},
        {field_key(InvoiceField::seller_tax), seller_tax_edit},
        {field_key(InvoiceField::seller_vat_id), seller_vat_id_edit},
        {field_key(InvoiceField::buyer_name), buyer_name_edit},
        {field_key(InvoiceField::buyer_address), buyer_address_edit},
        {field_key(InvoiceField::buyer_tax), buyer_tax_edit},
        {field_key(InvoiceField::buyer_vat_id), buyer_vat_id_edit},
        {field_key(InvoiceField::payment_terms), payment_terms_edit},
        {field_key(InvoiceField::due_date), due_date_edit},
        {field_key(InvoiceField::preceding_invoice_number), preceding_invoice_edit},
        {field_key(InvoiceField::preceding_invoice_date), preceding_invoice_date_edit},
        {field_key(InvoiceField::seller_iban), seller_iban_edit},
        {field_key(InvoiceField::seller_bic), seller_bic_edit},
        {field_key(InvoiceField::seller_bank), seller_bank_edit},
        {field_key(InvoiceField::buyer_reference), buyer_reference_edit},
        {field_key(InvoiceField::seller_contact), seller_contact_edit},
        {field_key(InvoiceField::seller_phone), seller_phone_edit},
        {field_key(InvoiceField::seller_email), seller_email_edit},
        {field_key(InvoiceField::seller_endpoint), seller_endpoint_edit},
        {field_key(InvoiceField::buyer_iban), buyer_iban_edit},
        {field_key(InvoiceField::public_buyer), public_buyer_edit},
    };
}

// Returns a page without a parent, so the caller takes ownership. Cards are added from top to
// bottom, and that sequence is the layout. The status label is made here as a child of the page
// but left out of its layout.
QWidget *MainWindow::_build_invoice_page() {
    auto *page = new QWidget;
    // Made in the sheet's font, the boxes need not rebuild their lists when it comes.
    page->setFont(style_sheet_font(QApplication::font()));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(22, 18, 22, 18);
    layout->setSpacing(10);

    // Title row
    auto *title_row = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->addWidget(make_label(QString::fromUtf8(APP_TITLE), "title", page));
    titles->addWidget(make_wrapped_label(
        QStringLiteral("Rechnungen erstellen, verwalten oder vorhandene PDF-, Word- und "
                       "Excel-Rechnungen in ZUGFeRD-E-Rechnungen umwandeln."),
        "subtitle", page));
    // The stretch of 1 gives the titles the width left over beside the upload button.
    title_row->addLayout(titles, 1);
    auto *upload = new QVBoxLayout;
    upload_invoice_btn = make_button(QStringLiteral("Datei hochladen …"), page);
    upload_invoice_btn->setObjectName(QStringLiteral("primary"));
    // Ctrl+O is the menu's "Datei hochladen …", which clicks this button.
    upload_invoice_btn->setToolTip(QStringLiteral(
        "Vorhandene PDF-, Word- oder Excel-Rechnung zum Konvertieren auswählen (Strg+O)"));
    upload->addWidget(upload_invoice_btn, 0, Qt::AlignRight);
    upload->addWidget(
        make_label(QStringLiteral("Vorhandene Rechnung zum Konvertieren"), "fieldCaption", page), 0,
        Qt::AlignRight);
    title_row->addLayout(upload);
    layout->addLayout(title_row);
    layout->addWidget(_build_einvoice_findings(page));

    // Parties card
    const Card parties = make_card(QStringLiteral("Absender und Rechnungsempfänger"),
                                   QMargins(16, 13, 16, 14), 9, page);
    pick_customer_btn = make_button(QStringLiteral("Kunde auswählen …"), parties.frame);
    parties.heading_row->addWidget(pick_customer_btn);
    parties.heading_row->addWidget(new QLabel(QStringLiteral("Absenderdaten aus:"), parties.frame));
    seller_source_combo = make_choice(
        {QStringLiteral("Dokument"), QStringLiteral("Gespeicherte Firmendaten")}, parties.frame);
    // Index 1 stands for the stored company data. _reset_form and _seller_source_changed rely on
    // the same position, so the two entries cannot be swapped here alone.
    seller_source_combo->setCurrentIndex(1);
    seller_source_combo->setAccessibleName(QStringLiteral("Absenderdaten aus:"));
    parties.heading_row->addWidget(seller_source_combo);
    QFormLayout *parties_form = make_form(18, 7);
    buyer_name_edit = new QPlainTextEdit(parties.frame);
    buyer_name_edit->setMinimumHeight(54);
    buyer_name_edit->setMaximumHeight(62);
    // Tab leaves the field instead of typing a tab character; otherwise the keyboard path through
    // the page would end here.
    buyer_name_edit->setTabChangesFocus(true);
    buyer_address_edit = make_line_edit({}, parties.frame);
    buyer_tax_edit = make_line_edit({}, parties.frame);
    buyer_vat_id_edit = make_line_edit({}, parties.frame);
    payment_terms_edit = make_line_edit({}, parties.frame);
    due_date_edit = make_line_edit({}, parties.frame);
    const std::pair<const char *, QWidget *> party_rows[] = {
        {"Rechnungsempfänger", buyer_name_edit},
        {"Anschrift des Empfängers", buyer_address_edit},
        {"Steuernummer des Empfängers (optional)", buyer_tax_edit},
        {"USt-IdNr. des Empfängers (optional)", buyer_vat_id_edit},
        {"Zahlungsbedingungen", payment_terms_edit},
        {"Fälligkeitsdatum", due_date_edit},
    };
    for (const auto &[text, field] : party_rows) {
        // The recipient's name may take several lines and keeps its range of 54 to 62 pixels,
        // which a fixed height would override.
        if (field != buyer_name_edit) {
            field->setFixedHeight(34);
        }
        // The captions are UTF-8 literals with umlauts, so they need fromUtf8; read as Latin-1,
        // the "ä" in "Rechnungsempfänger" would turn into two characters.
        add_form_row(parties_form, QString::fromUtf8(text), field, field, "formLabel",
                     parties.frame)
            ->setMinimumWidth(260);
    }
    parties.layout->addLayout(parties_form);
    finish_card(
        parties,
        QStringLiteral("Diese Angaben werden aus der Quelldatei nur übernommen, wenn sie eindeutig "
                       "erkannt werden. Bitte fehlende Angaben ergänzen und alle Werte mit dem "
                       "Original vergleichen."),
        "hint", layout);

    // Details card
    const Card details =
        make_card(QStringLiteral("Rechnungsdaten"), QMargins(16, 13, 16, 14), 9, page);
    file_label = make_label(QStringLiteral("Keine Datei geöffnet"), "fileName", details.frame);
    file_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Lets the user mark and copy the file name with the mouse.
    file_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    details.heading_row->addWidget(file_label);
    auto *details_box = new QWidget(details.frame);
    // Keeps the fields from being squeezed: at 720 pixels, a label column of 220 and a gap of 18
    // leave 482 for the input.
    details_box->setMinimumWidth(720);
    QFormLayout *details_form = make_form(18, 7);
    // The card around the box has margins already; a second set would indent these rows against
    // the heading.
    details_form->setContentsMargins(0, 0, 0, 0);
    details_form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    details_form->setFormAlignment(Qt::AlignTop);
    details_box->setLayout(details_form);
    number_edit = make_line_edit({}, details_box);
    date_edit = new QDateEdit(QDate::currentDate(), details_box);
    // _pick_service_date writes its result in the same format, so both dates read alike.
    date_edit->setDisplayFormat(DATE_FORMAT);
    date_edit->setCalendarPopup(true);
    // A line edit and not a date edit, because a period must fit in as well as a single day. The
    // calendar button beside it only helps with the single day.
    service_date_edit = make_line_edit(QStringLiteral("TT.MM.JJJJ oder Zeitraum"), details_box);
    service_date_calendar_btn = make_button(QStringLiteral("📅"), details_box);
    service_date_calendar_btn->setAccessibleName(QStringLiteral("Leistungsdatum auswählen"));
    service_date_calendar_btn->setFixedWidth(38);
    service_date_calendar_btn->setFixedHeight(34);
    auto *service_row = new QWidget(details_box);
    auto *service_layout = new QHBoxLayout(service_row);
    service_layout->setContentsMargins(0, 0, 0, 0);
    service_layout->setSpacing(6);
    service_layout->addWidget(service_date_edit, 1);
    service_layout->addWidget(service_date_calendar_btn);
    buyer_reference_edit = make_line_edit(
        QStringLiteral("Für öffentliche Auftraggeber: Leitweg-ID, z. B. 04011000-1234512345-06"),
        details_box);
    buyer_endpoint_edit = make_line_edit(
        QStringLiteral("Optional: E-Mail-Adresse oder elektronische Kennung"), details_box);
    endpoint_scheme =
        make_choice({QStringLiteral("Nicht angegeben"), QStringLiteral("E-Mail-Adresse"),
                     QStringLiteral("Peppol-ID"), QStringLiteral("Andere elektronische Kennung")},
                    details_box);
    // Caption, widget placed in the row, and widget that takes the input. The last two differ only
    // for the service date.
    const std::tuple<const char *, QWidget *, QWidget *> detail_rows[] = {
        {"Rechnungsnummer", number_edit, number_edit},
        {"Rechnungsdatum", date_edit, date_edit},
        {"Leistungsdatum / Zeitraum", service_row, service_date_edit},
        {"Leitweg-ID / Käuferreferenz", buyer_reference_edit, buyer_reference_edit},
        {"Elektronische Empfängeradresse", buyer_endpoint_edit, buyer_endpoint_edit},
        {"Art der Kennung", endpoint_scheme, endpoint_scheme},
    };
    for (const auto &[text, field, focus_field] : detail_rows) {
        // The height goes to the input widget. In the service date row the container then follows
        // from its edit and its button, both 34 high.
        focus_field->setFixedHeight(34);
        QLabel *label = add_form_row(details_form, QString::fromUtf8(text), field, focus_field,
                                     "formLabel", details_box);
        label->setMinimumWidth(220);
        // As high as the field, so that the caption sits level with the text in it.
        label->setFixedHeight(34);
    }
    _add_document_kind_rows(details_form, details_box);
    details.layout->addWidget(details_box);
    finish_card(
        details,
        QStringLiteral("Die elektronische Empfängeradresse kann bei Bedarf ergänzt werden. Eine "
                       "E-Mail-Adresse ist nur eine mögliche Kennung. Jede Position kann in der "
                       "Spalte „USt.“ eine eigene Besteuerung erhalten."),
        "hint", layout);

    // Items card
    const Card items = make_card(QStringLiteral("Rechnungspositionen – prüfen und bearbeiten"),
                                 QMargins(14, 12, 14, 12), 8, page);
    add_article_btn = make_button(QStringLiteral("Artikel aus Katalog …"), items.frame);
    add_item_btn = make_button(QStringLiteral("+ Position hinzufügen"), items.frame);
    remove_item_btn = make_button(QStringLiteral("Markierte Position entfernen"), items.frame);
    for (QPushButton *button : {add_article_btn, add_item_btn, remove_item_btn}) {
        items.heading_row->addWidget(button);
    }
    items.layout->addWidget(_build_items_table(items.frame));
    // Aligned right, the totals keep their own width instead of being stretched across the card.
    items.layout->addWidget(_build_totals_form(items.frame), 0, Qt::AlignRight);
    finish_card(
        items,
        QStringLiteral("Tipp: Doppelklicke auf eine Zelle, um Position, Menge, Einheit, "
                       "Beschreibung, Einzelpreis, Rabatt oder Gesamtpreis zu ändern. Bei neu "
                       "erstellten Rechnungen werden Netto, Umsatzsteuer und Gesamtbetrag "
                       "automatisch aus den Positionen berechnet."),
        "fieldCaption", layout);

    // Actions card
    auto *actions = new QFrame(page);
    // Takes the same object name as the frames from make_card, so one style rule fits both.
    // make_card itself is not used because this card has no heading.
    actions->setObjectName(QStringLiteral("card"));
    auto *actions_row = new QHBoxLayout(actions);
    actions_row->setContentsMargins(14, 10, 14, 10);
    preview_pdf_btn = make_button(QStringLiteral("PDF-Vorschau"), actions);
    save_invoice_btn = make_button(QStringLiteral("Rechnung speichern"), actions);
    check_btn = make_button(QStringLiteral("Angaben prüfen"), actions);
    export_zugferd_btn = make_button(QStringLiteral("E-Rechnung erstellen"), actions);
    export_zugferd_btn->setObjectName(QStringLiteral("primary"));
    // Locked from the start and again by _reset_form. validate_invoice_data enables it after a
    // pass.
    export_zugferd_btn->setEnabled(false);
    new DisabledReason(export_zugferd_btn, QStringLiteral("Zuerst „Angaben prüfen“"));
    actions_row->addWidget(preview_pdf_btn);
    actions_row->addWidget(save_invoice_btn);
    // Pushes checking and exporting to the right, side by side in the order they are needed.
    actions_row->addStretch();
    actions_row->addWidget(check_btn);
    actions_row->addWidget(export_zugferd_btn);
    layout->addWidget(actions);

    status = make_wrapped_label(
        QStringLiteral("Quittora – neue Rechnung erstellen oder vorhandene Rechnung hochladen."),
        "status", page);
    // The window puts the status line at its foot (_build_ui), always in view.

    // Read-out card
    auto *readout = new QFrame(page);
    readout->setObjectName(QStringLiteral("card"));
    auto *readout_layout = new QVBoxLayout(readout);
    readout_layout->setContentsMargins(14, 10, 14, 10);
    const QString readout_caption = QStringLiteral("Ausgelesener Inhalt zur Kontrolle");
    readout_layout->addWidget(make_label(readout_caption, "fieldCaption", readout));
    text_preview = new QPlainTextEdit(readout);
    // The text can still be selected when it is read-only, which is needed for marking a line to
    // assign.
    text_preview->setReadOnly(true);
    text_preview->setTabChangesFocus(true);
    text_preview->setMinimumHeight(100);
    text_preview->setMaximumHeight(180);
    text_preview->setAccessibleName(readout_caption);
    readout_layout->addWidget(text_preview);
    auto *mapping_row = new QHBoxLayout;
    const QString mapping_caption = QStringLiteral("Markierte Textzeile zuordnen:");
    mapping_row->addWidget(make_label(mapping_caption, "fieldCaption", readout));
    mapping_target = new QComboBox(readout);
    mapping_target->setAccessibleName(mapping_caption);
    const std::pair<const char *, InvoiceField> targets[] = {
        {"Zahlungsbedingungen", InvoiceField::payment_terms},
        {"Fälligkeitsdatum", InvoiceField::due_date},
        {"Rechnungsnummer", InvoiceField::invoice_number},
        {"Rechnungsdatum", InvoiceField::invoice_date},
        {"Leistungsdatum / Zeitraum", InvoiceField::service_date},
        {"Rechnungsempfänger", InvoiceField::buyer_name},
        {"Anschrift Empfänger", InvoiceField::buyer_address},
    };
    for (const auto &[text, field] : targets) {
        // The field key travels as the item's data, so the target can be found without reading the
        // German caption. The captions need not match the form labels: "Anschrift Empfänger"
        // stands for the row "Anschrift des Empfängers".
        mapping_target->addItem(QString::fromUtf8(text), field_key(field));
    }
    mapping_row->addWidget(mapping_target);
    assign_line_btn = make_button(QStringLiteral("Markierte Zeile übernehmen"), readout);
    mapping_row->addWidget(assign_line_btn);
    readout_layout->addLayout(mapping_row);
    readout_layout->addWidget(make_wrapped_label(
        QStringLiteral("Tipp: Im Text oben eine Zeile markieren, Zielfeld auswählen und "
                       "übernehmen. Die Zuordnung bleibt manuell überprüfbar."),
        "hint", readout));
    layout->addWidget(readout);
    // Takes up spare height at the foot, so that the cards are not pulled apart in a tall window.
    layout->addStretch();

    // Data-only fields: in no layout, never shown, still named for assistive tools.
    const std::pair<QLineEdit **, const char *> hidden[] = {
        {&vat_rate_edit, "Umsatzsteuersatz (%)"},
        {&seller_name_edit, "Name des Absenders"},
        {&seller_address_edit, "Anschrift des Absenders"},
        {&seller_tax_edit, "Steuernummer des Absenders"},
        {&seller_vat_id_edit, "USt-IdNr. des Absenders"},
        {&seller_iban_edit, "IBAN des Absenders"},
        {&seller_bic_edit, "BIC des Absenders"},
        {&seller_bank_edit, "Bank des Absenders"},
        {&seller_contact_edit, "Ansprechpartner des Absenders"},
        {&seller_phone_edit, "Telefon des Absenders"},
        {&seller_email_edit, "E-Mail des Absenders"},
        {&seller_endpoint_edit, "Elektronische Adresse des Absenders"},
        {&public_buyer_edit, "Öffentlicher Auftraggeber"},
    };
    // The table holds the addresses of the members because the widgets do not exist yet; writing
    // through an address sets the member itself. The page owns the new edits. hide() is needed
    // because a visible child in no layout would appear in the page's top left corner.
    for (const auto &[member, name] : hidden) {
        *member = new QLineEdit(page);
        (*member)->setAccessibleName(QString::fromUtf8(name));
        (*member)->hide();
    }
    // The starting rate in percent. _reset_form sets the same value, and the two have to stay in
    // step.
    vat_rate_edit->setText(QStringLiteral("19"));

    // Comes after all the cards, since some of the listed widgets are not made in this method and
    // setTabOrder needs both of its widgets to exist.
    _order_tab_stops();
    // Connected only after the index was set to 1 above, so building the page does not call
    // apply_company_profile.
    connect(seller_source_combo, &QComboBox::currentIndexChanged, this,
            &MainWindow::_seller_source_changed);
    connect(service_date_calendar_btn, &QPushButton::clicked, this,
            &MainWindow::_pick_service_date);
    connect(add_item_btn, &QPushButton::clicked, this, &MainWindow::add_item_row);
    connect(remove_item_btn, &QPushButton::clicked, this, &MainWindow::remove_item_rows);
    connect(preview_pdf_btn, &QPushButton::clicked, this, &MainWindow::preview_invoice_pdf);
    connect(check_btn, &QPushButton::clicked, this, &MainWindow::validate_invoice_data);
    connect(export_zugferd_btn, &QPushButton::clicked, this, &MainWindow::export_zugferd);
    return page;
}

// Tab moves through the page from top to bottom, whatever order the widgets were made in.
void MainWindow::_order_tab_stops() {
    // A new control that takes the focus belongs in this list at the place where it is seen. The
    // hidden data fields are left out because they cannot receive the focus. A disabled button may
    // stay in: Tab passes over it until it is enabled.
    const QList<QWidget *> stops = {
        upload_invoice_btn,
        pick_customer_btn,
        seller_source_combo,
        buyer_name_edit,
        buyer_address_edit,
        buyer_tax_edit,
        buyer_vat_id_edit,
        payment_terms_edit,
        due_date_edit,
        invoice_type_combo,
        number_edit,
        date_edit,
        service_date_edit,
        service_date_calendar_btn,
        preceding_invoice_edit,
        preceding_invoice_date_edit,
        buyer_iban_edit,
        buyer_reference_edit,
        buyer_endpoint_edit,
        endpoint_scheme,
        add_article_btn,
        add_item_btn,
        remove_item_btn,
        items_table,
        net_edit,
        tax_mode_combo,
        vat_edit,
        total_edit,
        preview_pdf_btn,
        save_invoice_btn,
        check_btn,
        export_zugferd_btn,
        text_preview,
        mapping_target,
        assign_line_btn,
    };
    // Starts at 1 because each step links a widget to the one before it: 35 stops make 34 links.
    // Each call places the second widget right after the first, so the links must be made from
    // front to back.
    for (qsizetype index = 1; index < stops.size(); ++index) {
        QWidget::setTabOrder(stops[index - 1], stops[index]);
    }
}

void MainWindow::new_invoice() {
    // The ties to the former archive entry and source file are cut before the form is emptied, so
    // the calls below already find a new invoice.
    current_archive_id.reset();
    is_new_invoice = true;
    pdf_path.reset();
    file_label->setText(QStringLiteral("Neue Rechnung – keine Quelldatei"));
    _reset_form();
    // Has to follow _reset_form, which clears this field.
    number_edit->setText(_proposed_invoice_number());
    main_tabs->setCurrentIndex(0);
    // The reset leaves the table without rows; this gives the user one to fill in.
    add_item_row();
    // The reset also emptied the totals, so they are worked out again now that the row exists.
    _update_totals_from_items();
    status->setText(
        QStringLiteral("Neue Rechnung angelegt. Firmendaten wurden übernommen; bitte "
                       "Empfänger, Rechnungsdaten und Positionen ergänzen."));
    // Stays last: the calls above change fields themselves, and those starting values must not
    // count as the user's edits.
    _mark_form_clean();
}

// Puts the fields back to their starting values but leaves the archive id, the source path and the
// invoice number proposal to the caller.
void MainWindow::_reset_form() {
    text_preview->clear();
    for (QLineEdit *field :
         {number_edit, service_date_edit, net_edit, vat_edit, total_edit, buyer_endpoint_edit}) {
        field->clear();
    }
    // A multi-line edit, which has no place in the lists of QLineEdit around it.
    buyer_name_edit->clear();
    for (QLineEdit *field :
         {buyer_address_edit, buyer_tax_edit, buyer_vat_id_edit, payment_terms_edit, due_date_edit,
          preceding_invoice_edit, preceding_invoice_date_edit, buyer_reference_edit,
          buyer_iban_edit, public_buyer_edit}) {
        field->clear();
    }
    // The constant serves directly as an index, so the entries of the box must keep to its
    // numbering.
    invoice_type_combo->setCurrentIndex(INVOICE_COMMERCIAL);
    date_edit->setDate(QDate::currentDate());
    vat_rate_edit->setText(QStringLiteral("19"));
    tax_mode_combo->setCurrentIndex(0);
    // Emptied before the profile is applied, so that a seller value of the former invoice cannot
    // survive where the profile supplies none.
    _clear_seller_fields();
    items_table->setRowCount(0);
    // Called directly because setCurrentIndex(1) below signals only a change. If the box is on 1
    // already, the handler does not run; if it was on 0, the handler runs and the profile is
    // applied a second time.
    apply_company_profile();
    seller_source_combo->setCurrentIndex(1);
    // A pass applied to the former values; the new ones need a check of their own.
    export_zugferd_btn->setEnabled(false);
    // The former invoice's messages belong to it.
    _base_status_message.reset();
    _show_einvoice_findings({});
}

// These are all hidden fields, so nothing on the page shows that they were emptied. The hidden tax
// rate and the public buyer mark are not seller data and stay as they are.
void MainWindow::_clear_seller_fields() {
    for (QLineEdit *field :
         {seller_name_edit, seller_address_edit, seller_tax_edit, seller_vat_id_edit,
          seller_iban_edit, seller_bic_edit, seller_bank_edit, seller_contact_edit,
          seller_phone_edit, seller_email_edit, seller_endpoint_edit}) {
        field->clear();
    }
}

// Index 1 fills the seller fields from the stored company data. Any other index empties them;
// switching to "Dokument" does not read the document again.
void MainWindow::_seller_source_changed(int index) {
    if (index == 1) {
        apply_company_profile();
    } else {
        _clear_seller_fields();
    }
}

void MainWindow::_pick_service_date() {
    // Built once and kept between calls. It accepts a single day with one or two digits for day
    // and month, so "5.3.2026" matches while a period does not.
    static const QRegularExpression single_date(
        QStringLiteral("^([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4})$"),
        QRegularExpression::UseUnicodePropertiesOption);
    // Lives on the stack and owns the calendar and the buttons, so the selected date can still be
    // read after the dialog has closed.
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Leistungsdatum auswählen"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *calendar = new QCalendarWidget(&dialog);
    // Today remains selected if the field is empty, holds a period or names a day that does not
    // exist.
    calendar->setSelectedDate(QDate::currentDate());
    const QRegularExpressionMatch match = single_date.match(service_date_edit->text().trimmed());
    if (match.hasMatch()) {
        // QDate wants year, month and day, the reverse of the typed order: "5.3.2026" becomes
        // QDate(2026, 3, 5).
        const QDate typed(match.captured(3).toInt(), match.captured(2).toInt(),
                          match.captured(1).toInt());
        // The pattern checks digits only. "31.2.2026" matches it but is no real day and must not
        // reach the calendar.
        if (typed.isValid()) {
            calendar->setSelectedDate(typed);
        }
    }
    layout->addWidget(calendar);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    set_german_button_texts(*buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Cancelling leaves the field untouched. Accepting replaces its whole text, including a period
    // typed there before.
    if (dialogs->exec(dialog) == QDialog::Accepted) {
        service_date_edit->setText(calendar->selectedDate().toString(DATE_FORMAT));
    }
}

}  // namespace tarvello
