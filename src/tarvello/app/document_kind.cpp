// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The kind of document in the form: invoice, credit note or correction, and
// the invoice the latter two refer to.
#include "tarvello/app/mainwindow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace tarvello {

namespace {

// Puts the rows for the kind of document into an existing form and shows the three referring rows
// just when the kind calls for them. form_label ties a label to its field, as buddy and as
// accessible name, and gives both the same height. _add_document_kind_rows builds the widgets and
// stores the form; from then on _invoice_type_changed switches the rows whenever the combo box
// changes.
QLabel *form_label(const QString &text, QWidget *buddy, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("formLabel"));
    label->setMinimumWidth(220);
    label->setFixedHeight(34);
    label->setBuddy(buddy);
    buddy->setAccessibleName(text);
    buddy->setFixedHeight(34);
    return label;
}

}  // namespace

void MainWindow::_add_document_kind_rows(QFormLayout *form, QWidget *parent) {
    _details_form = form;
    invoice_type_combo = new QComboBox(parent);
    for (const InvoiceType &type : invoice_types()) {
        invoice_type_combo->addItem(type.label, type.code);
    }
    form->insertRow(0, form_label(QStringLiteral("Rechnungsart"), invoice_type_combo, parent),
                    invoice_type_combo);

    preceding_invoice_edit = new QLineEdit(parent);
    preceding_invoice_edit->setPlaceholderText(
        QStringLiteral("Nummer der Rechnung, auf die sich das Dokument bezieht"));
    preceding_invoice_date_edit = new QLineEdit(parent);
    preceding_invoice_date_edit->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    // After "Rechnungsart", "Rechnungsnummer", "Rechnungsdatum" and the service date.
    form->insertRow(4, form_label(QStringLiteral("Bezugsrechnung"), preceding_invoice_edit, parent),
                    preceding_invoice_edit);
    form->insertRow(
        5,
        form_label(QStringLiteral("Datum der Bezugsrechnung"), preceding_invoice_date_edit, parent),
        preceding_invoice_date_edit);
    buyer_iban_edit = new QLineEdit(parent);
    buyer_iban_edit->setPlaceholderText(
        QStringLiteral("Konto des Empfängers, auf das erstattet wird (für die XRechnung nötig)"));
    form->insertRow(6,
                    form_label(QStringLiteral("IBAN für die Erstattung"), buyer_iban_edit, parent),
                    buyer_iban_edit);
    // Connected after the items and rows exist: adding the first item already changes the index,
    // and the slot needs the three rows in place. The direct call then sets the starting state.
    connect(invoice_type_combo, &QComboBox::currentIndexChanged, this,
            &MainWindow::_invoice_type_changed);
    _invoice_type_changed(invoice_type_combo->currentIndex());
}

void MainWindow::_invoice_type_changed(int index) {
    // The position in the combo box is compared, not the code, so the order of invoice_types()
    // must agree with INVOICE_COMMERCIAL. An index of -1, no selection, shows the rows too.
    const bool refers = index != INVOICE_COMMERCIAL;
    // Hiding a row hides its label as well but keeps the text typed into the field.
    _details_form->setRowVisible(preceding_invoice_edit, refers);
    _details_form->setRowVisible(preceding_invoice_date_edit, refers);
    _details_form->setRowVisible(buyer_iban_edit, refers);
}

}  // namespace tarvello
