// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/app_main.h"

int main(int argc, char *argv[]) { return tarvello::main(argc, argv); }
