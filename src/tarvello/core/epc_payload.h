// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/core/decimal.h"

#include <QString>

#include <optional>

namespace tarvello {

// The text of an EPC QR code (GiroCode, EPC069-12 version 002, UTF-8) for a
// credit transfer of `amount` euros to `name` at `iban` (with `bic`, which may
// be empty), the invoice number `reference` as the remittance text. None when
// the IBAN fails its check digits, no name is given or the amount lies outside
// 0,01 to 999.999.999,99 €: a code must never send money astray.
std::optional<QString> epc_payload(const QString &bic, const QString &name, const QString &iban,
                                   const Decimal &amount, const QString &reference);

}  // namespace tarvello
