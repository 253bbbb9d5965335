// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/item_table_view.h"
#include "tarvello/app/line_items.h"
#include "tarvello/app/mainwindow.h"
#include "tarvello/app/tax_mode_box.h"
#include "tarvello/core/amount_rules.h"
#include "tarvello/core/german_amount.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace tarvello {

namespace {

// Sets the flag for the lifetime of the guard and then restores what it was,
// so a caller that filled rows under the flag keeps it.
class FlagGuard {
public:
    // before_ copies the flag in the initialiser list, ahead of the body that raises it, so it
    // holds the earlier value.
    explicit FlagGuard(bool &flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~FlagGuard() { flag_ = before_; }
    FlagGuard(const FlagGuard &) = delete;
    FlagGuard &operator=(const FlagGuard &) = delete;

private:
    bool &flag_;
    bool before_;
};

}  // namespace

// Creates the amount fields, the tax mode box and the breakdown label that the other methods here
// read and write, so it has to run before any of them. Everything is parented to the returned
// widget, which deletes it.
QWidget *MainWindow::_build_totals_form(QWidget *parent) {
    auto *box = new QWidget(parent);
    box->setMaximumWidth(610);
    auto *form = new QFormLayout(box);
    form->setContentsMargins(0, 0, 18, 0);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFormAlignment(Qt::AlignRight | Qt::AlignTop);
    form->setHorizontalSpacing(14);
    form->setVerticalSpacing(6);

    auto amount_field = [box](const QString &placeholder) {
        auto *edit = new QLineEdit(box);
        edit->setPlaceholderText(placeholder);
        edit->setFixedWidth(180);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return edit;
    };
    net_edit = amount_field(QStringLiteral("z. B. 1.000,00"));
    vat_edit = amount_field(QStringLiteral("z. B. 190,00"));
    total_edit = amount_field(QStringLiteral("z. B. 1.190,00"));
    QFont bold = total_edit->font();
    bold.setBold(true);
    total_edit->setFont(bold);

    auto *modes_box = new TaxModeBox(box);
    tax_mode_combo = modes_box;
    tax_mode_combo->setFixedWidth(180);
    // The rate travels as item data, and _tax_mode_changed reads it back by index. The entries
    // keep the order of tax_modes.
    for (const TaxMode &mode : tax_modes) {
        tax_mode_combo->addItem(mode.label, mode.rate);
    }
    tax_mode_combo->setMaxVisibleItems(static_cast<int>(tax_modes.size()));
    // The box is fixed at 180 pixels, so the popup list gets a minimum width of its own.
    tax_mode_combo->view()->setMinimumWidth(modes_box->popup_width());
    tax_mode_combo->setCurrentIndex(0);

    const std::pair<const char *, QWidget *> rows[] = {
        {"Nettobetrag (€)", net_edit},
        {"Besteuerung", tax_mode_combo},
        {"Umsatzsteuerbetrag (€)", vat_edit},
        {"Gesamtbetrag (€)", total_edit},
    };
    for (const auto &[text, field] : rows) {
        auto *label = new QLabel(QString::fromUtf8(text), box);
        label->setBuddy(field);
        field->setAccessibleName(label->text());
        // The total row is set bold in both field and label.
        if (field == total_edit) {
            label->setFont(bold);
        }
        form->addRow(label, field);
    }
    vat_breakdown_label = new QLabel(box);
    vat_breakdown_label->setObjectName(QStringLiteral("hint"));
    vat_breakdown_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    vat_breakdown_label->setAccessibleName(QStringLiteral("Umsatzsteuer nach Steuersätzen"));
    // Stays hidden until _show_vat_breakdown finds more than one group.
    vat_breakdown_label->hide();
    form->addRow(vat_breakdown_label);
    // Connected last: adding the first entry to an empty combo box already changes its current
    // index, and _tax_mode_changed would then run during construction.
    connect(tax_mode_combo, &QComboBox::currentIndexChanged, this, &MainWindow::_tax_mode_changed);
    return box;
}

Decimal MainWindow::_selected_tax_rate() const {
    return rate_in_label(tax_mode_combo->currentText());
}

// Selects the entry that fits the rate text, the opposite direction of _tax_mode_changed. With
// signals blocked that handler does not run, so neither the rate nor the amounts are rewritten,
// and the rows have to be told explicitly afterwards.
void MainWindow::_sync_tax_mode_from_rate() {
    const bool was_blocked = tax_mode_combo->blockSignals(true);
    tax_mode_combo->setCurrentIndex(tax_mode_index_for(tax_modes, vat_rate_edit->text()));
    tax_mode_combo->blockSignals(was_blocked);
    _follow_invoice_tax_mode();
}

// Carries a newly chosen mode into the rows, the rate field and the amounts, in that order,
// because _calculate_invoice_totals reads both the rows and vat_rate_edit.
void MainWindow::_tax_mode_changed(int index) {
    _follow_invoice_tax_mode();
    const QString rate = tax_mode_combo->itemData(index).toString();
    // A mode without a rate counts as rate 0.
    const QString rate_text = rate.isEmpty() ? QStringLiteral("0") : rate;
    vat_rate_edit->setText(rate_text);
    const bool zero_rate = rate_text == QLatin1String("0");
    // Recalculating from a typed VAT amount at the rate 0 would turn the net into 0,00, and an
    // imported invoice would lose every amount; without tax the net stays what it was.
    if (!(zero_rate && _total_source == QLatin1String("vat"))) {
        _calculate_invoice_totals(_total_source);
    }
    // At rate 0 the VAT is cleared and the total follows from the net. With 1.000,00 net and
    // 190,00 typed as VAT, and no row with a rate of its own, the net stays 1.000,00 and the total
    // becomes 1.000,00.
    if (zero_rate) {
        _set_text_quietly(vat_edit, QStringLiteral("0,00"));
        _calculate_invoice_totals(QStringLiteral("net"));
    }
    if (is_new_invoice) {
        _update_totals_from_items();
    }
}

void MainWindow::_connect_calculation_fields() {
    _total_source = QStringLiteral("net");
    const std::pair<QLineEdit *, const char *> sources[] = {
        {net_edit, "net"}, {vat_edit, "vat"}, {total_edit, "gross"}};
    for (const auto &[field, source] : sources) {
        // The name is copied into the lambda, which lives on after the loop and its array are
        // gone.
        const QString name = QString::fromLatin1(source);
        connect(field, &QLineEdit::editingFinished, this,
                [this, name] { _calculate_invoice_totals(name); });
    }
}

// Writes a field without triggering its textChanged handlers. The earlier blocking state is put
// back, so a field that was already blocked stays blocked.
void MainWindow::_set_text_quietly(QLineEdit *widget, const QString &value) {
    const bool was_blocked = widget->blockSignals(true);
    widget->setText(value);
    widget->blockSignals(was_blocked);
}

// Recalculates the other amounts from the field named by source. _total_source changes only when
// amounts were really written, so a later change of tax mode starts from the last amount that led
// to a result.
void MainWindow::_calculate_invoice_totals(const QString &source) {
    QLineEdit *field = source == QLatin1String("vat")     ? vat_edit
                       : source == QLatin1String("gross") ? total_edit
                                                          : net_edit;
    const std::optional<Decimal> typed = _to_decimal(field->text());
    // Readable input is reformatted even if the calculation stops further down; unreadable input
    // stays as typed.
    if (typed) {
        _set_text_quietly(field, _money(*typed));
    }
    const RowTaxes taxes = _row_taxes();
    _show_vat_breakdown(taxes.lines);
    // Tested before typed, so mixed rows fill the amounts even when the edited field is empty or
    // unreadable.
    if (taxes.mixed) {
        // Several rates: the amounts come from the positions, whatever was typed.
        const BreakdownSums sums = breakdown_sums(vat_breakdown(taxes.lines, tax_modes));
        // The total is built from the rounded net and the VAT sum, so the three shown amounts add
        // up.
        const Decimal net = sums.net.rounded(2, Rounding::HalfAwayFromZero);
        _total_source = QStringLiteral("net");
        _set_text_quietly(net_edit, _money(net));
        _set_text_quietly(vat_edit, _money(sums.vat));
        _set_text_quietly(total_edit, _money(net + sums.vat));
        emit totals_calculated();
        _check_invoice_totals();
        return;
    }
    // A rate shared by all rows that do not follow the invoice takes precedence over the rate
    // field.
    const std::optional<Decimal> rate =
        taxes.own_rate ? taxes.own_rate : _to_decimal(vat_rate_edit->text());
    if (!typed || !rate) {
        return;
    }
    // For example, 1.190,00 as "gross" at 19 gives 1.000,00 net and 190,00 VAT.
    const std::optional<InvoiceTotals> totals = invoice_totals(source, *typed, *rate);
    if (!totals) {
        return;
    }
    _total_source = source;
    _set_text_quietly(net_edit, _money(totals->net));
    _set_text_quietly(vat_edit, _money(totals->vat));
    _set_text_quietly(total_edit, _money(totals->gross));
    // Emitted once all three fields and _total_source are set, so receivers see matching values.
    emit totals_calculated();
    _check_invoice_totals();
}

// Works out in one pass whether the rows differ in rate (mixed) or in category and rate (one_group
// false), then collects line totals if needed. Two rows at rate 0 with different categories are
// not mixed but still form two groups. Differing rates always mean differing groups, so mixed
// never comes without the second pass.
MainWindow::RowTaxes MainWindow::_row_taxes() const {
    RowTaxes taxes;
    std::vector<Decimal> mode_rates;
    for (const TaxMode &mode : tax_modes) {
        mode_rates.push_back(rate_in_label(mode.label));
    }
    const std::optional<Decimal> field_rate = _to_decimal(vat_rate_edit->text());
    std::optional<Decimal> first_rate;
    std::optional<std::pair<QString, Decimal>> first_group;
    bool one_group = true;
    bool any_follows = false;
    // Mode -1 marks a row without a tax mode cell; the second pass skips it.
    std::vector<std::pair<int, Decimal>> row_rates(
        static_cast<std::size_t>(items_table->rowCount()), {-1, Decimal(0)});
    for (int row = 0; row < items_table->rowCount(); ++row) {
        const QTableWidgetItem *cell = items_table->item(row, COL_TAX_MODE);
        if (cell == nullptr) {
            continue;
        }
        // The stored number must be an index into tax_modes, as it is used for both mode_rates and
        // the category. A cell without a stored number yields 0, the first mode.
        const int mode = cell->data(TAX_MODE_ROLE).toInt();
        const bool follows = cell->data(FOLLOWS_INVOICE_ROLE).toBool();
        const Decimal &mode_rate = mode_rates[static_cast<std::size_t>(mode)];
        // A following row takes the rate from the field: with 16 typed there, a row whose mode
        // says 19 counts at 16. An unreadable field falls back to the mode's own rate.
        const Decimal rate = follows ? field_rate.value_or(mode_rate) : mode_rate;
        any_follows = any_follows || follows;
        if (!first_rate) {
            first_rate = rate;
        } else if (*first_rate != rate) {
            taxes.mixed = true;
        }
        const std::pair<QString, Decimal> group{tax_modes[static_cast<std::size_t>(mode)].category,
                                                rate};
        if (!first_group) {
            first_group = group;
        } else if (first_group->first != group.first || first_group->second != group.second) {
            one_group = false;
        }
        row_rates[static_cast<std::size_t>(row)] = {mode, rate};
    }
    // Stays empty when any row follows the invoice or no row has a tax mode cell; the caller then
    // uses the rate field.
    if (!taxes.mixed && !any_follows) {
        taxes.own_rate = first_rate;
    }
    // The line totals count only where there is more than one group to show.
    for (int row = 0; !one_group && row < items_table->rowCount(); ++row) {
        const auto &[mode, rate] = row_rates[static_cast<std::size_t>(row)];
        if (mode < 0) {
            continue;
        }
        // A row with an unreadable line total adds nothing to the breakdown.
        if (const std::optional<Decimal> total =
                _to_decimal(_table_cell_text(row, COL_LINE_TOTAL))) {
            taxes.lines.push_back({mode, rate, *total});
        }
    }
    return taxes;
}

// Writes one text line per VAT group. Category "S" is named by its rate, the others by the short
// label of their tax mode.
void MainWindow::_show_vat_breakdown(const std::vector<TaxedLine> &lines) {
    const std::vector<VatGroup> groups = vat_breakdown(lines, tax_modes);
    QStringList texts;
    for (const VatGroup &group : groups) {
        texts << QStringLiteral("Umsatzsteuer %1 auf %2 €: %3 €")
                     .arg(group.category == QLatin1String("S")
                              ? german_rate(group.rate) + QStringLiteral(" %")
                              : tax_modes[static_cast<std::size_t>(group.tax_mode)].short_label,
                          _money(group.net), _money(group.vat));
    }
    vat_breakdown_label->setText(texts.join(QLatin1Char('\n')));
    // One group would only repeat the VAT field, and no lines at all leave the label empty, so
    // both cases hide it.
    vat_breakdown_label->setVisible(groups.size() > 1);
}

void MainWindow::_recalculate_position(int row) {
    const std::optional<Decimal> total =
        line_total(_table_cell_text(row, COL_QUANTITY), _table_cell_text(row, COL_UNIT_PRICE),
                   _table_cell_text(row, COL_DISCOUNT));
    // With an unreadable quantity or price, or a discount outside 0 to 100, the line total already
    // in the row is kept.
    if (!total) {
        return;
    }
    {
        // The flag is up only while the cell is written. The block ends before the signal, so
        // receivers of position_calculated find the flag as it was before.
        const FlagGuard loading(_loading_items);
        if (QTableWidgetItem *item = items_table->item(row, COL_LINE_TOTAL)) {
            item->setText(_money(*total));
        } else {
            // The table takes ownership of the new cell.
            items_table->setItem(row, COL_LINE_TOTAL, new ItemCell(_money(*total)));
        }
    }
    emit position_calculated(row);
    _check_position_mismatch(row);
}

QStringList MainWindow::_position_mismatch_messages() const {
    return _review_line_totals().mismatches;
}

// Gathers the line sum and the mismatch messages in one pass over the table. The sum stays empty
// until a line total is readable, which lets totals_warnings tell "no lines" from a sum of zero.
MainWindow::LineReview MainWindow::_review_line_totals() const {
    LineReview review;
    for (int row = 0; row < items_table->rowCount(); ++row) {
        const std::optional<Decimal> entered = _to_decimal(_table_cell_text(row, COL_LINE_TOTAL));
        if (!entered) {
            continue;
        }
        review.sum = review.sum.value_or(Decimal(0)) + *entered;
        if (std::optional<QString> message = position_mismatch(
                _table_cell_text(row, COL_POSITION), _table_cell_text(row, COL_QUANTITY),
                _table_cell_text(row, COL_UNIT_PRICE), _table_cell_text(row, COL_DISCOUNT),
                entered)) {
            review.mismatches << *message;
        }
    }
    return review;
}

// The status shows all warnings together, so a change in one row means checking every row again.
void MainWindow::_check_position_mismatch(int /*row*/) { _refresh_calculation_warnings(); }

void MainWindow::_check_invoice_totals() { _refresh_calculation_warnings(); }

// While _holding_warnings is set the call is dropped and not remembered, so the status is brought
// up to date only by another call after the flag is cleared.
void MainWindow::_refresh_calculation_warnings() {
    if (_holding_warnings) {
        return;
    }
    const LineReview review = _review_line_totals();
    QStringList warnings = review.mismatches;
    warnings << totals_warnings(review.sum, _to_decimal(net_edit->text()),
                                _to_decimal(vat_edit->text()), _to_decimal(total_edit->text()));
    if (!warnings.isEmpty()) {
        _set_status(calculation_warning_status(warnings), true);
    } else {
        // Without warnings the base message returns, or an empty status if there is none.
        _set_status(_base_status_message.value_or(QString()));
    }
}

}  // namespace tarvello
