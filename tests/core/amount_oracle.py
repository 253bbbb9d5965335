# SPDX-FileCopyrightText: 2026 Quittora contributors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Independent reading of German amount texts, for the property test of the C++ code.

Reads one JSON string per line on stdin and writes, per line, the money form of the
amount or "-" when the text is no amount. Python's decimal module does the arithmetic:
28 significant digits, amounts rounded half away from zero (ROUND_HALF_UP).
"""
import decimal
import json
import re
import sys

CONTEXT = decimal.Context(prec=28, rounding=decimal.ROUND_HALF_UP)
NUMBER = re.compile(r"[+-]?(\d+\.?\d*|\.\d+)", re.ASCII)


def read_amount(text):
    text = text.replace("€", "").replace("%", "").replace(" ", "").strip()
    if not text:
        return None
    if "," in text:
        text = text.replace(".", "").replace(",", ".")
    if not NUMBER.fullmatch(text):
        return None
    return decimal.Decimal(text)


def money(value):
    cents = value.quantize(decimal.Decimal("0.01"), context=CONTEXT)
    if cents == 0:
        cents = abs(cents)  # no "-0,00"
    return f"{cents:,.2f}".replace(",", "_").replace(".", ",").replace("_", ".")


for line in sys.stdin:
    amount = read_amount(json.loads(line))
    print("-" if amount is None else money(amount))
