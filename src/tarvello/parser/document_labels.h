// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The labels an invoice prints beside its values: the information block
// beside the address (number, dates, customer number, contact) and the lines
// of totals and tax below the positions.

#include <QString>

namespace tarvello::parser {

// A line (cleaned) that starts with a total or a tax ("Summe netto",
// "zzgl. 19 % USt", "MwSt.", "Rechnungsbetrag", "Übertrag", "19 % MwSt" …):
// never a position, whatever amounts it holds.
bool names_tax_or_total(const QString &line);

// The pattern of an information-block label ("Rechnungsnummer:", "Datum:",
// "Kundennummer:", "Ansprechpartner:", "Telefon:" …), for splitting a printed
// line where the block beside the address begins.
const QString &info_label_pattern();

// A cell or line that is only a label whose value stands beside it.
bool is_value_label(const QString &text);

}  // namespace tarvello::parser
