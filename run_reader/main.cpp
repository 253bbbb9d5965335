// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// quittora-reader: the process in which Quittora reads an invoice file and
// recognises the invoice in it (arguments in reader_process.h).
#include "tarvello/parser/reader_process.h"

#include "tarvello/parser/reader_sandbox.h"

#if QUITTORA_ADDRESS_SANITIZER
// The leak check at exit traces the process from a thread of its own, which
// the sandbox forbids.
extern "C" int __lsan_is_turned_off() { return 1; }
#endif

int main(int argc, char **argv) { return tarvello::parser::run_reader_process(argc, argv); }
