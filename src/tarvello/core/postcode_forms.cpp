// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Postcode and town as the countries of our buyers write them.
#include "tarvello/core/postcode_forms.h"

#include <QHash>

namespace tarvello {

namespace {

// Turns a constant table of country rows into a hash that is looked up by country code. The rows
// are plain C strings; the first lookup converts them to PostcodeForm objects, splitting the
// placement bits into two booleans, and later lookups only read the result. Callers get a pointer
// into that hash, which is never changed once built, so they neither own nor free it. Supporting a
// further country takes one more row and no new code.
enum Placement { BEFORE = 1, AFTER = 2, EITHER = BEFORE | AFTER };

// Rows are filled by position, so the order of the members matters. The last two have defaults and
// are mostly left out; a row that sets only `optional` must still write "" for the subdivision, as
// IE, HK and AE do.
struct FormRow {
    const char *code;
    // Read as UTF-8, since the Japanese pattern contains a postal mark outside Latin-1.
    const char *postcode;
    Placement placement;
    const char *example;
    // The Australian value is a bare alternation, so it has to be put in a group before it is
    // built into a longer pattern; otherwise the "|" would split the whole pattern.
    const char *subdivision = "";
    bool optional = false;
};

// These patterns have no anchors. Whoever uses one must delimit the match, or four digits would
// also be found inside "75001".
const char *const FOUR_DIGITS = "[0-9]{4}";
const char *const FIVE_DIGITS = "[0-9]{5}";
const char *const SIX_DIGITS = "[0-9]{6}";
// Greece, Czechia, Slovakia and Sweden write their five digits as three and two.
const char *const THREE_AND_TWO = "[0-9]{3} ?[0-9]{2}";

// Each country's example names one of its towns. Postcodes that follow the
// town may also stand before it, as e-invoices read back give them.
const FormRow ROWS[] = {
    {"AT", FOUR_DIGITS, BEFORE, "1010 Wien"},
    {"BE", FOUR_DIGITS, BEFORE, "1000 Brüssel"},
    {"BG", FOUR_DIGITS, BEFORE, "1000 Sofia"},
    {"CY", FOUR_DIGITS, BEFORE, "1010 Nikosia"},
    {"DK", FOUR_DIGITS, BEFORE, "1050 Kopenhagen"},
    {"HU", FOUR_DIGITS, BEFORE, "1051 Budapest"},
    {"LI", FOUR_DIGITS, BEFORE, "9490 Vaduz"},
    {"LU", FOUR_DIGITS, BEFORE, "1111 Luxemburg"},
    {"LV", FOUR_DIGITS, BEFORE, "1050 Riga"},
    {"NO", FOUR_DIGITS, BEFORE, "0150 Oslo"},
    {"SI", FOUR_DIGITS, BEFORE, "1000 Ljubljana"},
    {"CH", FOUR_DIGITS, BEFORE, "8001 Zürich"},
    {"AL", FOUR_DIGITS, BEFORE, "1001 Tirana"},
    {"MK", FOUR_DIGITS, BEFORE, "1000 Skopje"},
    {"MD", FOUR_DIGITS, BEFORE, "2001 Chișinău"},
    {"ZA", FOUR_DIGITS, EITHER, "2000 Johannesburg"},
    {"FR", FIVE_DIGITS, BEFORE, "75001 Paris"},
    {"IT", FIVE_DIGITS, BEFORE, "00184 Roma"},
    {"ES", FIVE_DIGITS, BEFORE, "28013 Madrid"},
    {"FI", FIVE_DIGITS, BEFORE, "00100 Helsinki"},
    {"EE", FIVE_DIGITS, BEFORE, "10111 Tallinn"},
    {"HR", FIVE_DIGITS, BEFORE, "10000 Zagreb"},
    {"LT", FIVE_DIGITS, BEFORE, "01100 Vilnius"},
    {"MC", FIVE_DIGITS, BEFORE, "98000 Monaco"},
    {"SM", FIVE_DIGITS, BEFORE, "47890 San Marino"},
    {"TR", FIVE_DIGITS, BEFORE, "34000 Istanbul"},
    {"UA", FIVE_DIGITS, BEFORE, "01001 Kyjiw"},
    {"RS", FIVE_DIGITS, BEFORE, "11000 Belgrad"},
    {"BA", FIVE_DIGITS, BEFORE, "71000 Sarajevo"},
    {"ME", FIVE_DIGITS, BEFORE, "81000 Podgorica"},
    {"MX", FIVE_DIGITS, EITHER, "06000 Ciudad de México"},
    {"SA", FIVE_DIGITS, EITHER, "11564 Riad"},
    {"KR", FIVE_DIGITS, EITHER, "Seoul 04524"},
    {"GR", THREE_AND_TWO, BEFORE, "105 57 Athen"},
    {"CZ", THREE_AND_TWO, BEFORE, "110 00 Prag"},
    {"SK", THREE_AND_TWO, BEFORE, "811 01 Bratislava"},
    {"SE", THREE_AND_TWO, BEFORE, "111 51 Stockholm"},
    {"IS", "[0-9]{3}", BEFORE, "101 Reykjavík"},
    {"NL", "[1-9][0-9]{3} ?[A-Z]{2}", BEFORE, "1012 AB Amsterdam"},
    {"PL", "[0-9]{2}-[0-9]{3}", BEFORE, "00-950 Warszawa"},
    {"PT", "[0-9]{4}-[0-9]{3}", BEFORE, "1100-148 Lisboa"},
    {"RO", SIX_DIGITS, BEFORE, "010011 Bukarest"},
    {"AD", "AD[0-9]{3}", BEFORE, "AD500 Andorra la Vella"},
    {"MT", "[A-Z]{3} ?[0-9]{4}", EITHER, "Valletta VLT 1117"},
    {"GB", "[A-Z]{1,2}[0-9][A-Z0-9]? ?[0-9][A-Z]{2}", EITHER, "London SW1A 1AA"},
    {"IE", "(?:[AC-FHKNPRTV-Y][0-9]{2}|D6W) ?[0-9AC-FHKNPRTV-Y]{4}", EITHER, "Dublin D02 X285", "",
     true},
    {"US", "[0-9]{5}(?:-[0-9]{4})?", EITHER, "New York, NY 10001", "[A-Z]{2}"},
    {"CA", "[A-Z][0-9][A-Z] ?[0-9][A-Z][0-9]", EITHER, "Toronto, ON M5V 2T6", "[A-Z]{2}"},
    {"AU", FOUR_DIGITS, EITHER, "Sydney NSW 2000", "NSW|VIC|QLD|SA|WA|TAS|NT|ACT"},
    {"NZ", FOUR_DIGITS, EITHER, "Auckland 1010"},
    {"JP", "〒?[0-9]{3}-[0-9]{4}", EITHER, "Tokio 100-0001"},
    {"CN", SIX_DIGITS, EITHER, "Peking 100000"},
    {"IN", SIX_DIGITS, EITHER, "Mumbai 400001"},
    {"SG", SIX_DIGITS, EITHER, "Singapur 018956"},
    {"TW", "[0-9]{3}(?:[0-9]{2,3})?", EITHER, "Taipeh 100"},
    {"IL", "[0-9]{7}", EITHER, "Tel Aviv 6100000"},
    {"BR", "[0-9]{5}-?[0-9]{3}", EITHER, "São Paulo 01310-100"},
    {"HK", "", EITHER, "Hongkong", "", true},
    {"AE", "", EITHER, "Dubai", "", true},
};

}  // namespace

// The lookup is exact: "at" or " AT" finds nothing, so the caller has to pass the code in capitals
// and without spaces. "DE" has no row and gives nullptr as well.
const PostcodeForm *postcode_form(const QString &country_code) {
    // The lambda runs once, when the function is first called, and the language guards this
    // against simultaneous first calls from several threads.
    static const QHash<QString, PostcodeForm> forms = [] {
        QHash<QString, PostcodeForm> made;
        for (const FormRow &row : ROWS) {
            PostcodeForm form;
            form.postcode = QString::fromUtf8(row.postcode);
            // EITHER has both bits set (1 | 2 = 3), so both tests succeed; BEFORE alone leaves
            // after_town false.
            form.before_town = (row.placement & BEFORE) != 0;
            form.after_town = (row.placement & AFTER) != 0;
            form.subdivision = QString::fromUtf8(row.subdivision);
            form.postcode_optional = row.optional;
            form.example = QString::fromUtf8(row.example);
            // A second row with the same code would silently replace the first, so codes must be
            // unique in ROWS.
            made.insert(QString::fromLatin1(row.code), form);
        }
        return made;
    }();
    const auto found = forms.constFind(country_code);
    return found == forms.constEnd() ? nullptr : &*found;
}

}  // namespace tarvello
