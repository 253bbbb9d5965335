// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/zugferd_export/preflight.h"
#include "invoice_builder.h"
#include "preflight_findings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvello::zugferd_export {
namespace {

using testing::finding_of;
using testing::listed;
using testing::position;
using testing::valid_invoice;
using testing::with;

// The finding about a rate field that does not fit the 19 % mode.
std::string rate_misfit(const char *rate) {
    // The rate is the one the check works with, not always the one typed. Once an amount field is
    // missing or unreadable, the report gives the rate as 0 and the net as 0,00 even where those
    // fields are filled in, so such cases pass "0" here.
    return std::string("Der Umsatzsteuersatz ") + rate +
           " % passt nicht zur Besteuerung „19 % Umsatzsteuer“. Unterstützt werden 19 % und 7 % "
           "Umsatzsteuer und die Besteuerungsarten ohne Umsatzsteuer (0 %).";
}

TEST(Preflight, MapsAValidInvoiceOntoTheBusinessTermsInTheirOrder) {
    // Blanks around a field must go, while the line break inside the buyer's name stays. The empty
    // seller tax number leaves the seller with the VAT id alone, so neither party map below needs
    // a tax number.
    InvoiceFields invoice = with(valid_invoice(), {{"buyer_name", " Kunde AG\nEinkauf "},
                                                   {"buyer_vat_id", " DE987654321 "},
                                                   {"seller_tax", ""}});
    // A second position with a total of 0,00 leaves the net at 100,00, so a decimal quantity,
    // another unit and a line break in the description are covered without new totals.
    invoice.rows.push_back(position(QStringLiteral(" 2,50 "), QStringLiteral("Std."),
                                    QStringLiteral(" Montage\nmit Anfahrt "),
                                    QStringLiteral("0,00")));

    // Adds no tax_identifier: a party whose tax number is empty must lack the entry altogether,
    // and an empty text in its place would make the maps differ.
    const auto party = [](const char *name, const char *street, const char *postcode,
                          const char *city, const char *vat_id) {
        facturx::DataMap map;
        map.insert(QStringLiteral("name"), QString::fromUtf8(name));
        map.insert(QStringLiteral("addr_l1"), QString::fromUtf8(street));
        map.insert(QStringLiteral("postcode"), QString::fromUtf8(postcode));
        map.insert(QStringLiteral("city"), QString::fromUtf8(city));
        map.insert(QStringLiteral("country_code"), QStringLiteral("DE"));
        map.insert(QStringLiteral("vat_identifier"), QString::fromUtf8(vat_id));
        return map;
    };
    facturx::DataMap breakdown;
    breakdown.insert(QStringLiteral("BT-116"), QStringLiteral("100.00"));
    breakdown.insert(QStringLiteral("BT-117"), QStringLiteral("19.00"));
    breakdown.insert(QStringLiteral("BT-118"), QStringLiteral("S"));
    breakdown.insert(QStringLiteral("BT-119"), QStringLiteral("19"));
    // The numbers are passed as text because their digits count: 2,50 must come out as 2.50, not
    // as 2.5. Category and rate are fixed, since both positions follow the invoice's 19 % mode.
    const auto line = [](const char *id, const char *name, const char *price, const char *quantity,
                         const char *unit, const char *total) {
        facturx::DataMap map;
        map.insert(QStringLiteral("BT-126"), QString::fromUtf8(id));
        map.insert(QStringLiteral("BT-153"), QString::fromUtf8(name));
        map.insert(QStringLiteral("BT-146"), QString::fromUtf8(price));
        map.insert(QStringLiteral("BT-129"), QString::fromUtf8(quantity));
        map.insert(QStringLiteral("BT-149"), QStringLiteral("1"));
        map.insert(QStringLiteral("BT-130"), QString::fromUtf8(unit));
        map.insert(QStringLiteral("BT-151"), QStringLiteral("S"));
        map.insert(QStringLiteral("BT-152"), QStringLiteral("19"));
        map.insert(QStringLiteral("BT-131"), QString::fromUtf8(total));
        return map;
    };
    // The order of these inserts is part of what is tested, as keys() returns the terms in that
    // order and not sorted by number: BT-9, BT-20 and BT-72 come last, after the lines.
    facturx::DataMap expected;
    expected.insert(QStringLiteral("BT-1"), QStringLiteral("RE-2024-001"));
    expected.insert(QStringLiteral("BT-2"), QDate(2024, 3, 15));
    expected.insert(QStringLiteral("BT-3"), QStringLiteral("380"));
    expected.insert(QStringLiteral("BT-5"), QStringLiteral("EUR"));
    expected.insert(QStringLiteral("BG-4"),
                    party("Muster GmbH", "Musterweg 4", "12345", "Musterstadt", "DE123456789"));
    expected.insert(QStringLiteral("BG-7"), party("Kunde AG\nEinkauf", "Kundenstraße 1", "54321",
                                                  "Kundenstadt", "DE987654321"));
    expected.insert(QStringLiteral("BG-23"), facturx::DataMap::List{breakdown});
    expected.insert(QStringLiteral("BT-106"), QStringLiteral("100.00"));
    expected.insert(QStringLiteral("BT-109"), QStringLiteral("100.00"));
    expected.insert(QStringLiteral("BT-110"), QStringLiteral("19.00"));
    expected.insert(QStringLiteral("BT-112"), QStringLiteral("119.00"));
    expected.insert(QStringLiteral("BT-115"), QStringLiteral("119.00"));
    expected.insert(
        QStringLiteral("BG-25"),
        facturx::DataMap::List{line("1", "Beratung", "100.00", "1", "C62", "100.00"),
                               line("2", "Montage\nmit Anfahrt", "0.00", "2.50", "HUR", "0.00")});
    expected.insert(QStringLiteral("BT-9"), QDate(2024, 3, 29));
    expected.insert(QStringLiteral("BT-20"), QStringLiteral("Zahlbar innerhalb von 14 Tagen"));
    expected.insert(QStringLiteral("BT-72"), QDate(2024, 3, 14));

    const facturx::DataMap map = validate_zugferd_data(invoice);
    // The key lists go first because their failure shows which term is missing or out of place,
    // whereas the comparison of the maps only yields true or false.
    EXPECT_EQ(map.keys(), expected.keys());
    EXPECT_TRUE(map == expected);
}

TEST(Preflight, LeavesOutTheOptionalTermsAndTaxNumbersThatAreEmpty) {
    // A due date of blanks counts as empty. The invoice still passes because its payment terms are
    // filled in, and one of the two is enough for an amount to be paid.
    const facturx::DataMap map = validate_zugferd_data(with(valid_invoice(), {{"due_date", "  "}}));
    EXPECT_EQ(map.keys(),
              (QStringList{"BT-1", "BT-2", "BT-3", "BT-5", "BG-4", "BG-7", "BG-23", "BT-106",
                           "BT-109", "BT-110", "BT-112", "BT-115", "BG-25", "BT-20", "BT-72"}));
    // A party without a tax number has no such entry at all, while the seller's number is passed
    // on with its slashes.
    EXPECT_FALSE(map.map(QStringLiteral("BG-7")).contains(QStringLiteral("tax_identifier")));
    EXPECT_EQ(map.map(QStringLiteral("BG-4")).text(QStringLiteral("tax_identifier")).toStdString(),
              "12/345/67890");
}

// Quantity and total are typed input in German notation, the next three fields are the texts the
// export must write. The defaults at the end let a case leave out price and discount.
struct Line {
    const char *quantity;
    const char *total;
    const char *price;       // BT-146
    const char *billed;      // BT-129
    const char *line_total;  // BT-131
    // The typed unit price and discount; without a readable price it comes from the line total.
    const char *unit_price = "";
    // The discount lowers a typed price before it is compared with the total: 33,33 less 10 % is
    // 29.997, and three of them make 89.991, which rounds to 89,99.
    const char *discount = "0 %";
};

TEST(Preflight, TakesTheTypedPriceWhereItGivesTheLineTotalAndDerivesItOtherwise) {
    // A derived price has six decimals and rounds this tie up: 1,00 / 128 = 0.0078125 becomes
    // 0.007813. Line totals round ties to even, so 10,015 and 10,025 both become 10.02. The price
    // comes from the total as typed, before that rounding: 10,005 / 2,50 = 4.002, not 4.000. A
    // typed price keeps its own decimals if price times quantity rounds to the total, as in
    // 1234,5678 × 2 = 2469,1356. 33,33 × 3 = 99,99 misses 100,00 and gives way to 33.333333.
    const Line cases[] = {
        {"1,5", "150,00", "100.000000", "1.5", "150.00"},
        {"3", "100,00", "33.333333", "3", "100.00"},
        {"3", "200,00", "66.666667", "3", "200.00"},
        {"128", "1,00", "0.007813", "128", "1.00"},
        {"2,50", "10,005", "4.002000", "2.50", "10.00"},
        {"1", "10,015", "10.015000", "1", "10.02"},
        {"1", "10,025", "10.025000", "1", "10.02"},
        {"0,001", "0,00", "0.000000", "0.001", "0.00"},
        {"1E2", "100,00", "1.000000", "100", "100.00"},
        {"1000", "125,00", "0.125", "1000", "125.00", "0,125"},
        {"0,5", "37,46", "74.91", "0.5", "37.46", "74,91"},
        {"3", "89,99", "29.997", "3", "89.99", "33,33", "10 %"},
        {"2", "2.469,14", "1234.5678", "2", "2469.14", "1.234,5678"},
        // Typed off the computed total: the price follows the total.
        {"3", "100,00", "33.333333", "3", "100.00", "33,33"},
        {"2", "50,00", "25.000000", "2", "50.00", "auf Anfrage"},
    };
    for (const Line &c : cases) {
        InvoiceFields invoice = valid_invoice();
        invoice.rows = {
            testing::priced_position(QString::fromUtf8(c.quantity), QStringLiteral("Stück"),
                                     QStringLiteral("Ware"), QString::fromUtf8(c.unit_price),
                                     QString::fromUtf8(c.total), QString::fromUtf8(c.discount))};
        // Net, VAT and gross are rebuilt from the rounded line total. With the valid invoice's own
        // 100,00, a line of 150,00 would end in a finding about the sum instead of a result.
        const QString total = QString::fromUtf8(c.line_total);
        // from_plain() gives an optional that is read without a check, so line_total in the table
        // must be a plain number with a decimal point.
        const Decimal net = *Decimal::from_plain(total.toStdString());
        // Decimal(1, -2) is 0.01, so this takes 19 % in decimal arithmetic: 10.02 gives 1.9038 and
        // then 1.90.
        const Decimal vat = (net * Decimal(19) * Decimal(1, -2)).rounded(2, Rounding::HalfEven);
        // Bound by reference so that the assignments change the invoice itself. The new texts have
        // a decimal point instead of a comma, which the amount fields accept too.
        for (auto &[key, text] : invoice.fields) {
            if (key == QStringLiteral("net")) text = total;
            if (key == QStringLiteral("vat")) text = QString::fromStdString(vat.to_plain());
            // Adds the rounded VAT, so that net + VAT is the gross to the cent, as the export
            // demands.
            if (key == QStringLiteral("gross"))
                text = QString::fromStdString((net + vat).to_plain());
        }
        // Copied by value because the map it comes from is a temporary that is gone after this
        // statement.
        const facturx::DataMap line =
            validate_zugferd_data(invoice).list(QStringLiteral("BG-25")).at(0);
        EXPECT_EQ(line.text(QStringLiteral("BT-146")).toStdString(), c.price)
            << c.quantity << " " << c.total;
        // Trailing zeros of the quantity are kept, 2,50 as 2.50, while an exponent is written out,
        // 1E2 as 100.
        EXPECT_EQ(line.text(QStringLiteral("BT-129")).toStdString(), c.billed) << c.quantity;
        EXPECT_EQ(line.text(QStringLiteral("BT-131")).toStdString(), c.line_total) << c.total;
    }
}

// A skipped row must neither raise a finding nor use up a line number.
TEST(Preflight, CountsOnlyAcceptedLinesAndSkipsEmptyRows) {
    InvoiceFields invoice = with(valid_invoice(), {{"net", "100,00"}});
    InvoiceRow placeholder;
    placeholder.cells = {QStringLiteral("Keine Positionen sicher erkannt")};
    placeholder.has_unit_choice = false;
    // Only the 2 and the 0 % are filled in, and the row still counts as empty. Blank, empty and
    // null strings are mixed because they must be treated alike. A row with a unit and a total of
    // 0,00, as in the start-up invoice, is not skipped and gets a finding about its description.
    InvoiceRow blank;
    blank.cells = {QStringLiteral("2"), QStringLiteral(" "),   QStringLiteral(""), QString(),
                   QStringLiteral(""),  QStringLiteral("0 %"), QString()};
    blank.has_unit_choice = false;
    // The skipped rows stand before and between the real ones, so numbering by row would give 2
    // and 4 instead of 1 and 2. The real ones add up to the net: 60,00 + 40,00 = 100,00.
    invoice.rows = {placeholder, position("1", "Stück", "Teil A", "60,00"), blank,
                    position("1", "Stück", "Teil B", "40,00")};
    const facturx::DataMap::List lines =
        validate_zugferd_data(invoice).list(QStringLiteral("BG-25"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text(QStringLiteral("BT-126")).toStdString(), "1");
    EXPECT_EQ(lines[1].text(QStringLiteral("BT-126")).toStdString(), "2");
    EXPECT_EQ(lines[1].text(QStringLiteral("BT-153")).toStdString(), "Teil B");
}

TEST(Preflight, KeepsTheRateAsTyped) {
    // 19,00 equals 19 as a number and so fits the mode, yet its zeros are kept and only the comma
    // turns into a point.
    const facturx::DataMap map =
        validate_zugferd_data(with(valid_invoice(), {{"vat_rate", "19,00"}}));
    EXPECT_EQ(map.list(QStringLiteral("BG-23")).at(0).text(QStringLiteral("BT-119")).toStdString(),
              "19.00");
    EXPECT_EQ(map.list(QStringLiteral("BG-25")).at(0).text(QStringLiteral("BT-152")).toStdString(),
              "19.00");
    // A rate of 7 is accepted although the invoice is in the 19 % mode, provided the amounts
    // follow it: 100,00 × 7 % = 7,00, together 107,00. A rate of 16 is refused in the same mode.
    const facturx::DataMap reduced = validate_zugferd_data(
        with(valid_invoice(), {{"vat_rate", "7"}, {"vat", "7,00"}, {"gross", "107,00"}}));
    EXPECT_EQ(
        reduced.list(QStringLiteral("BG-23")).at(0).text(QStringLiteral("BT-119")).toStdString(),
        "7");
}

TEST(Preflight, ReadsDatesInEveryAcceptedForm) {
    // A two-digit year 24 is read as 2024, day and month may have a single digit, and blanks
    // around the date are ignored.
    const std::pair<const char *, QDate> cases[] = {
        {"15.03.24", QDate(2024, 3, 15)},
        {"2024-03-15", QDate(2024, 3, 15)},
        {"15/03/2024", QDate(2024, 3, 15)},
        {" 5.3.2024 ", QDate(2024, 3, 5)},
    };
    for (const auto &[text, date] : cases) {
        const facturx::DataMap map = validate_zugferd_data(
            with(valid_invoice(), {{"service_date", text}, {"due_date", text}}));
        EXPECT_EQ(map.date(QStringLiteral("BT-72")), date) << text;
        EXPECT_EQ(map.date(QStringLiteral("BT-9")), date) << text;
    }
}

// The cases hold the bare messages and listed() puts them into the form of the report, so the
// tables do not depend on its layout.
struct Findings {
    const char *what;
    InvoiceFields invoice;
    std::vector<std::string> findings;
};

// A new invoice as the form holds it right after start.
InvoiceFields start_up_invoice(bool company_data_stored) {
    // The amounts are 0,00 rather than empty, so they can be read and add up. The blank service
    // date is not reported in the cases below, because dates are examined only once nothing else
    // is wrong.
    InvoiceFields invoice = with(valid_invoice(), {{"invoice_number", ""},
                                                   {"service_date", ""},
                                                   {"net", "0,00"},
                                                   {"vat", "0,00"},
                                                   {"gross", "0,00"},
                                                   {"buyer_name", ""},
                                                   {"buyer_address", ""},
                                                   {"payment_terms", ""},
                                                   {"due_date", ""}});
    // Without company data the tax numbers are gone as well, which adds a finding at the end of
    // the report. The empty address is not listed: for a party without a name, only the name is
    // reported.
    if (!company_data_stored) {
        invoice = with(invoice, {{"seller_name", ""},
                                 {"seller_address", ""},
                                 {"seller_tax", ""},
                                 {"seller_vat_id", ""}});
    }
    // Lacking a description, this row is refused, and as there is no other row the report also
    // says that no valid position was found.
    invoice.rows = {position("1", "Stück", "", "0,00")};
    return invoice;
}

InvoiceFields with_rows(InvoiceFields invoice, std::vector<InvoiceRow> rows) {
    invoice.rows = std::move(rows);
    return invoice;
}

TEST(Preflight, ListsEveryFindingInTheOrderOfTheChecks) {
    // Shows which faults bring on others. If an amount cannot be read, only the first such field
    // is named, and net and rate then count as 0, which adds findings about rate and sum. A
    // refused row adds nothing to the sum, so Paket alone leaves 0,00, while bad rows beside a
    // good one of 100,00 cause no sum finding. 1,50 × 19 % = 0,285 is taken as 0,29, so 0,27 is
    // two cents off; ties to even would give 0,28 and let it pass.
    const Findings cases[] = {
        {"start-up, no company data",
         start_up_invoice(false),
         {"Rechnungsnummer fehlt.", "Rechnungssteller: Name fehlt.",
          "Rechnungsempfänger: Name fehlt.", "Position 1: Beschreibung fehlt.",
          "Es wurde keine gültige Rechnungsposition gefunden.",
          "Rechnungssteller: USt-IdNr. oder Steuernummer fehlt. Eine Rechnung mit Umsatzsteuer "
          "muss "
          "eine der beiden nennen. Bitte im Reiter „Firma“ eintragen und speichern."}},
        {"start-up with company data",
         start_up_invoice(true),
         {"Rechnungsnummer fehlt.", "Rechnungsempfänger: Name fehlt.",
          "Position 1: Beschreibung fehlt.", "Es wurde keine gültige Rechnungsposition gefunden."}},
        {"buyer without street",
         with(valid_invoice(), {{"buyer_address", "12345 Musterstadt"}}),
         {"Rechnungsempfänger: Straße/Hausnummer fehlt vor der PLZ-/Ort-Zeile."}},
        {"four-digit postcode",
         with(valid_invoice(), {{"buyer_address", "Weg 1, 1234 Ort"}}),
         {"Rechnungsempfänger: Postleitzahl und Ort konnten nicht sicher erkannt werden. Bitte PLZ "
          "und Ort angeben."}},
        {"seller without address",
         with(valid_invoice(), {{"seller_address", ""}}),
         {"Rechnungssteller: Adresse fehlt."}},
        {"gross two cents off",
         with(valid_invoice(), {{"gross", "119,02"}}),
         {"Netto + Umsatzsteuer ergibt nicht den Bruttobetrag."}},
        {"VAT two cents off",
         with(valid_invoice(), {{"vat", "19,02"}, {"gross", "119,02"}}),
         {"Umsatzsteuerbetrag passt nicht zum angegebenen Steuersatz und Nettobetrag."}},
        {"VAT two cents below 1,50 × 19 % = 0,285 rounded half away from zero",
         with_rows(with(valid_invoice(), {{"net", "1,50"}, {"vat", "0,27"}, {"gross", "1,77"}}),
                   {position("1", "Stück", "A", "1,50")}),
         {"Umsatzsteuerbetrag passt nicht zum angegebenen Steuersatz und Nettobetrag."}},
        {"rate 0 under the 19 % mode",
         with(valid_invoice(), {{"vat_rate", "0"}, {"vat", "0,00"}, {"gross", "100,00"}}),
         {rate_misfit("0")}},
        {"rate 16",
         with(valid_invoice(), {{"vat_rate", "16"}, {"vat", "16,00"}, {"gross", "116,00"}}),
         {rate_misfit("16")}},
        {"net left empty",
         with(valid_invoice(), {{"net", ""}, {"vat", "kaputt"}}),
         {"Nettobetrag: Angabe fehlt.", rate_misfit("0"),
          "Positionssumme (100,00 €) stimmt nicht mit dem Nettobetrag (0,00 €) überein."}},
        {"net empty, positions add up to 0",
         with_rows(with(valid_invoice(), {{"net", ""}}),
                   {position("1", "Stück", "Gratis", "0,00")}),
         {"Nettobetrag: Angabe fehlt.", rate_misfit("0")}},
        {"unreadable rate",
         with(valid_invoice(), {{"vat_rate", "neunzehn"}}),
         {"Umsatzsteuersatz: „neunzehn“ ist kein gültiger Betrag.", rate_misfit("0"),
          "Positionssumme (100,00 €) stimmt nicht mit dem Nettobetrag (0,00 €) überein."}},
        {"unit without code",
         with_rows(valid_invoice(), {position("1", "Paket", "Versand", "100,00")}),
         {"Position mit Einheit „Paket“: Einheit ist nicht eindeutig zuordenbar. Bitte eine "
          "unterstützte Einheit verwenden (Stück, Stunde, Tag, Woche, Monat, Pauschale, Set, "
          "Einheit, km, m, m², m³, kg oder Liter).",
          "Es wurde keine gültige Rechnungsposition gefunden.",
          "Positionssumme (0,00 €) stimmt nicht mit dem Nettobetrag (100,00 €) überein."}},
        {"deductions and bad rows",
         with_rows(valid_invoice(),
                   {position("1", "Stück", "Beratung", "100,00"),
                    position("1", "Stück", "[Abzug] Anzahlung", "50,00"),
                    position("1", "Stück", "Gutschrift", "-5,00"),
                    position("1", "Stück", "", "5,00"), position("zwei", "Stück", "Teil", "5,00"),
                    position("1", "Stück", "Teil", ""), position("0", "Stück", "Teil", "5,00"),
                    position("-1", "Stück", "Teil", "5,00"), position("1", "", "Teil", "5,00")}),
         {"Position 2: Anzahlungen/Abzüge werden im ersten Export noch nicht unterstützt.",
          "Position 3: Negative Beträge sind in einer Rechnung nicht vorgesehen. Für eine "
          "Erstattung bitte die Rechnungsart „Gutschrift“ wählen, für eine Minderung "
          "„Rechnungskorrektur“.",
          "Position 4: Beschreibung fehlt.", "Position 5, Menge: „zwei“ ist kein gültiger Betrag.",
          "Position 6, Gesamt: Angabe fehlt.",
          "Position 7: Menge und Gesamtbetrag müssen positiv sein.",
          "Position 8: Menge und Gesamtbetrag müssen positiv sein.",
          "Position mit Einheit „(leer)“: Einheit ist nicht eindeutig zuordenbar. Bitte eine "
          "unterstützte Einheit verwenden (Stück, Stunde, Tag, Woche, Monat, Pauschale, Set, "
          "Einheit, km, m, m², m³, kg oder Liter)."}},
        {"line sum two cents off",
         with_rows(valid_invoice(), {position("1", "Stück", "A", "99,98")}),
         {"Positionssumme (99,98 €) stimmt nicht mit dem Nettobetrag (100,00 €) überein."}},
        {"line sum off a net typed with three decimals, shown with ties to even",
         with_rows(with(valid_invoice(), {{"net", "100,005"}}),
                   {position("1", "Stück", "A", "99,98")}),
         {"Positionssumme (99,98 €) stimmt nicht mit dem Nettobetrag (100,00 €) überein."}},
    };
    for (const Findings &c : cases) {
        EXPECT_EQ(finding_of(c.invoice), listed(c.findings)) << c.what;
    }
}

// The gross has to move together with the VAT: 100,00 + 19,01 = 119,01 passes, but the same VAT
// beside 119,00 would be refused. An empty string means that no check found anything, the dates
// included.
TEST(Preflight, PassesTheOneCentToleranceOfTheSumAndVatChecksWhereTheTotalsStillAddUp) {
    // VAT one cent off the rate passes, as long as net + VAT is the gross exactly.
    EXPECT_EQ(finding_of(with(valid_invoice(), {{"vat", "19,01"}, {"gross", "119,01"}})), "");
    EXPECT_EQ(finding_of(with(valid_invoice(), {{"vat", "18,99"}, {"gross", "118,99"}})), "");
    // 1,50 × 19 % = 0,285 rounds half away from zero to 0,29, so 0,30 is within the cent.
    EXPECT_EQ(finding_of(with_rows(
                  with(valid_invoice(), {{"net", "1,50"}, {"vat", "0,30"}, {"gross", "1,80"}}),
                  {position("1", "Stück", "A", "1,50")})),
              "");
}

TEST(Preflight, MendsWhatTheCentToleranceWouldLetThroughIntoAnInvalidEInvoice) {
    // Three times 33,33 is 99,99. One cent short passes the tolerant sum check and is caught by
    // the exact one, which has a wording of its own.
    const std::string exact_line_sum_9999 =
        "Positionssumme (99,99 €) und Nettobetrag (100,00 €) müssen für die E-Rechnung auf den "
        "Cent "
        "genau übereinstimmen. Bitte den Nettobetrag oder die Gesamtbeträge der Positionen "
        "korrigieren.";
    // The amounts here are one cent off, while those two cents off in the test of the check order
    // get the shorter texts; no case gets both for the same difference. A VAT id of blanks counts
    // as missing. The buyer's de123 is quoted without its blanks and refused because the prefix is
    // in small letters.
    const Findings cases[] = {
        {"gross one cent above net + VAT",
         with(valid_invoice(), {{"gross", "119,01"}}),
         {"Nettobetrag (100,00 €) plus Umsatzsteuerbetrag (19,00 €) ergibt 119,00 €, der "
          "Gesamtbetrag ist aber 119,01 €. Für die E-Rechnung muss die Summe auf den Cent genau "
          "stimmen. Bitte Umsatzsteuerbetrag oder Gesamtbetrag korrigieren."}},
        {"gross one cent below net + VAT",
         with(valid_invoice(), {{"gross", "118,99"}}),
         {"Nettobetrag (100,00 €) plus Umsatzsteuerbetrag (19,00 €) ergibt 119,00 €, der "
          "Gesamtbetrag ist aber 118,99 €. Für die E-Rechnung muss die Summe auf den Cent genau "
          "stimmen. Bitte Umsatzsteuerbetrag oder Gesamtbetrag korrigieren."}},
        {"three thirds one cent short",
         with_rows(valid_invoice(),
                   {position("1", "Stück", "A", "33,33"), position("1", "Stück", "B", "33,33"),
                    position("1", "Stück", "C", "33,33")}),
         {exact_line_sum_9999}},
        {"line sum one cent above",
         with_rows(valid_invoice(), {position("1", "Stück", "A", "100,01")}),
         {"Positionssumme (100,01 €) und Nettobetrag (100,00 €) müssen für die E-Rechnung auf den "
          "Cent genau übereinstimmen. Bitte den Nettobetrag oder die Gesamtbeträge der Positionen "
          "korrigieren."}},
        {"no due date and no payment terms",
         with(valid_invoice(), {{"due_date", ""}, {"payment_terms", " "}}),
         {"Für den zu zahlenden Betrag fehlt ein Fälligkeitsdatum oder eine Zahlungsbedingung. "
          "Bitte "
          "„Fälligkeitsdatum“ oder „Zahlungsbedingungen“ ausfüllen."}},
        {"seller without tax numbers",
         with(valid_invoice(), {{"seller_tax", ""}, {"seller_vat_id", " "}}),
         {"Rechnungssteller: USt-IdNr. oder Steuernummer fehlt. Eine Rechnung mit Umsatzsteuer "
          "muss "
          "eine der beiden nennen. Bitte im Reiter „Firma“ eintragen und speichern."}},
        {"VAT numbers without country prefix",
         with(valid_invoice(), {{"seller_vat_id", "123456789"}, {"buyer_vat_id", " de123 "}}),
         {"Rechnungssteller: USt-IdNr. „123456789“ beginnt nicht mit einem Länderkürzel. Bitte die "
          "vollständige USt-IdNr. mit Länderkürzel eintragen, z. B. DE123456789.",
          "Rechnungsempfänger: USt-IdNr. „de123“ beginnt nicht mit einem Länderkürzel. Bitte die "
          "vollständige USt-IdNr. mit Länderkürzel eintragen, z. B. DE123456789."}},
    };
    for (const Findings &c : cases) {
        EXPECT_EQ(finding_of(c.invoice), listed(c.findings)) << c.what;
    }
    // The export names a seller without VAT number by the tax number.
    EXPECT_EQ(finding_of(with(valid_invoice(), {{"seller_vat_id", ""}})), "");
    // Nothing is due on an invoice of 0,00, so it needs neither due date nor terms.
    EXPECT_EQ(finding_of(with_rows(with(valid_invoice(), {{"net", "0,00"},
                                                          {"vat", "0,00"},
                                                          {"gross", "0,00"},
                                                          {"due_date", ""},
                                                          {"payment_terms", ""}}),
                                   {position("1", "Stück", "Gratis", "0,00")})),
              "");
}

TEST(Preflight, ExaminesDueAndDeliveryDateAloneAndOnlyOnceAllElsePassed) {
    // Date messages are compared without listed(), because such a finding stands alone and not in
    // a list. With both dates bad only the due date is named, so it is examined first, and a
    // missing invoice number keeps both from being reported. 31.02.2024 has the right form but is
    // no day in the calendar, so the period is refused.
    const std::pair<InvoiceFields, std::string> cases[] = {
        {with(valid_invoice(), {{"service_date", "März 2024"}}),
         "Leistungsdatum: Bitte ein gültiges Datum (TT.MM.JJJJ) eintragen."},
        {with(valid_invoice(), {{"service_date", "01.03.2024 - 31.02.2024"}}),
         "Leistungszeitraum: Bitte Beginn und Ende als gültige Daten eintragen (TT.MM.JJJJ - "
         "TT.MM.JJJJ)."},
        {with(valid_invoice(), {{"service_date", "  "}}),
         "Leistungsdatum fehlt. Bitte ein Leistungsdatum oder einen Leistungszeitraum "
         "(TT.MM.JJJJ - TT.MM.JJJJ) eintragen."},
        {with(valid_invoice(), {{"due_date", "sofort"}, {"service_date", ""}}),
         "Fälligkeitsdatum: Bitte ein gültiges Datum (TT.MM.JJJJ) eintragen."},
        {with(valid_invoice(),
              {{"invoice_number", ""}, {"due_date", "sofort"}, {"service_date", ""}}),
         listed({"Rechnungsnummer fehlt."})},
    };
    for (const auto &[invoice, message] : cases) {
        EXPECT_EQ(finding_of(invoice), message);
    }
}

}  // namespace
}  // namespace tarvello::zugferd_export
