// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where each business term stands in the XML of one syntax (paths as in
// xml_path.h). A term with several paths takes the first that gives a text.

#include <vector>

namespace tarvello::parser {

struct TermPath {
    int term;
    const char *path;
};

// A repeated group: each node the path leads to is one entry, its terms
// read from there.
struct GroupPaths {
    const char *path;
    std::vector<TermPath> terms;
    std::vector<int> repeated = {};  // terms whose every text counts, joined by line feeds
};

struct SyntaxPaths {
    std::vector<TermPath> head;  // from the root
    std::vector<int> repeated;   // head terms whose every text counts, joined by line feeds
    GroupPaths seller_address;
    GroupPaths buyer_address;
    GroupPaths deliver_to_address;
    GroupPaths lines;
    GroupPaths vat;
    GroupPaths allowances;
    GroupPaths charges;
};

const SyntaxPaths &cii_paths();
const SyntaxPaths &ubl_paths();

}  // namespace tarvello::parser
