// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Invoices as small businesses lay them out (letterhead, a sender line above
// the address window, the information block beside the address, an item table
// with their own headings, totals as label and value), each with the values a
// careful bookkeeper would type into the form.

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace tarvello::parser::testing {

using Labelled = QList<std::pair<QString, QString>>;

// One item row after reading, with the layout's habits evened out. Quantities use a decimal point
// while prices and totals keep the German comma and lose the euro sign: "142,35" becomes "142.35",
// but "4,80 €" becomes "4,80". "01" and "1." both become position "1", "pauschal" becomes
// "Pauschale", and "7,490 €" becomes "7,49" although "0,034" keeps its third decimal.
struct ExpectedItem {
    QString position, quantity, unit, description, unit_price, line_total;
};

struct LayoutInvoice {
    // Becomes the base name of the three files that write_layout_files() writes, so it must be
    // valid in a file name and differ between invoices that share a folder.
    QString name;
    QStringList letterhead;  // the seller's name and address at the top
    // Repeats the letterhead lines joined by " · ". It puts the seller's name directly above the
    // recipient, where a reader could mistake it for the buyer.
    QString sender_line;     // small print above the address window
    // The first line is the expected buyer_name; the remaining lines joined with ", " are the
    // expected buyer_address, including a contact or department such as "Buchhaltung".
    QStringList address;     // the address window, left
    // Printed line by line beside the address, and either side may be longer: the Sanitär invoice
    // has two address lines against four here. Invoice number and date stand among customer
    // numbers, phone numbers and contacts that belong to no expected field.
    Labelled info;           // the information block, right of the address
    // Carries the service date or period, which the information block does not have. Its length
    // also moves the Excel item table: the header lands in row 13 for Maler (3 + 1 + 4 + 4 lines
    // before it) but in row 11 for Bäckerei.
    QStringList before_items;
    // Needs at least two columns, since the Excel totals go into the last two. pdf_file() gives 76
    // units of width only to the description headings it knows and 21 to others, so a new
    // description heading must be added there or its text runs into the next column.
    QStringList item_header;
    // Each row needs exactly as many cells as item_header, because excel_sheet() indexes the cells
    // by header column and pdf_file() indexes the column positions by cell. Excel stores "0,034 €"
    // as the number 0.034, while "120 Stk" and "1." stay text.
    QList<QStringList> item_rows;
    // Net first, then one line per VAT rate, then gross. The rate appears only inside the label,
    // whose wording differs between invoices.
    Labelled totals;
    // The first entry is the expected payment_terms, word for word. A due date is expected only
    // where that sentence names one: "innerhalb von 14 Tagen" leaves it empty, and with a cash
    // discount the later date without deduction counts.
    QStringList closing;
    // Bank details and tax numbers, whose digits must not end up in a field. The PDF prints them
    // from a fixed height of 275, so the text above has to end before that.
    QStringList footer;
    // What the bookkeeper types: number, date, service date or period, net,
    // rate, VAT, gross, recipient, address, payment terms, due date.
    QStringList fields;
    // One entry per item_rows row, in the same order.
    QList<ExpectedItem> items;
};

// Names the entries of LayoutInvoice::fields by index, so both lists must keep the same length and
// order. The amounts are called net_total, vat_amount and gross_total here, not net, vat and gross
// as in invoice_builder.h.
inline const QStringList kFieldNames = {
    "invoice_number", "invoice_date", "service_date",  "net_total",     "vat_rate", "vat_amount",
    "gross_total",    "buyer_name",   "buyer_address", "payment_terms", "due_date"};

// Builds the list anew on each call. The plain literals convert to QString as UTF-8, so the file
// must stay in that encoding for the umlauts, "m²" and "€" to survive.
inline QList<LayoutInvoice> layout_invoices() {
    // Filler between the title and the item table. Most invoices put the service date after it,
    // Sanitär before it, and two leave it out.
    const QStringList greeting = {"Sehr geehrte Damen und Herren,",
                                  "wir berechnen Ihnen folgende Leistungen:"};
    // Follows the payment sentence directly, so it shows whether a reader ends payment_terms in
    // time.
    const QStringList regards = {"Mit freundlichen Grüßen"};
    // The amounts must add up when an entry changes. Maler: 683,28 + 582,00 + 35,00 = 1.300,28, 19
    // % of it is 247,05, gross 1.547,33. IT-Beratung rounds half up, 732,925 to 732,93. Bäckerei
    // has 14,14 on 202,00 and 28,27 on 148,80, together 42,41. It also has no position column, so
    // its items are counted from 1, and its quantity cell holds the unit too.
    return {
        {"Maler",
         {"Malerbetrieb Sommer", "Gartenweg 3", "01234 Dresden"},
         "Malerbetrieb Sommer · Gartenweg 3 · 01234 Dresden",
         {"Müller Immobilien GmbH", "Herrn Peter Müller", "Am Weinberg 5", "01067 Dresden"},
         {{"Rechnungsnummer:", "2024-0815"},
          {"Rechnungsdatum:", "12.06.2024"},
          {"Kundennummer:", "K-104"},
          {"Ansprechpartner:", "Jonas Sommer"}},
         QStringList{"Rechnung"} + greeting +
             QStringList{"Ausführungszeitraum: 03.06.2024 - 07.06.2024"},
         {"Pos.", "Menge", "Einheit", "Bezeichnung", "Einzelpreis", "Gesamtpreis"},
         {{"1", "142,35", "m²", "Wände grundieren und streichen", "4,80 €", "683,28 €"},
          {"2", "12", "Std.", "Abdeckarbeiten", "48,50 €", "582,00 €"},
          {"3", "1", "pauschal", "Anfahrt", "35,00 €", "35,00 €"}},
         {{"Summe netto", "1.300,28 €"},
          {"zzgl. 19 % USt", "247,05 €"},
          {"Rechnungsbetrag", "1.547,33 €"}},
         QStringList{"Zahlbar bis zum 26.06.2024 ohne Abzug."} + regards,
         {"Bankverbindung: Ostsächsische Sparkasse IBAN DE12 3456 7890 1234 5678 90",
          "Steuernummer: 203/123/45678"},
         {"2024-0815", "2024-06-12", "03.06.2024 - 07.06.2024", "1.300,28", "19%", "247,05",
          "1.547,33", "Müller Immobilien GmbH", "Herrn Peter Müller, Am Weinberg 5, 01067 Dresden",
          "Zahlbar bis zum 26.06.2024 ohne Abzug.", "2024-06-26"},
         {{"1", "142.35", "m²", "Wände grundieren und streichen", "4,80", "683,28"},
          {"2", "12", "Std.", "Abdeckarbeiten", "48,50", "582,00"},
          {"3", "1", "Pauschale", "Anfahrt", "35,00", "35,00"}}},
        {"IT-Beratung",
         {"Lena Brandt IT-Beratung", "Lindenallee 12", "50667 Köln"},
         "Lena Brandt IT-Beratung · Lindenallee 12 · 50667 Köln",
         {"Datenwerk Rhein GmbH", "Buchhaltung", "Hansaring 88", "50670 Köln"},
         {{"Rechnungs-Nr.:", "LB-2024-031"},
          {"Datum:", "31.05.2024"},
          {"Kundennummer:", "2041"},
          {"Telefon:", "0221 123456"}},
         QStringList{"Rechnung"} + greeting +
             QStringList{"Leistungszeitraum: 01.05.2024 - 31.05.2024"},
         {"Nr.", "Leistung", "Stunden", "Stundensatz", "Betrag"},
         {{"1", "Entwicklung Schnittstelle Warenwirtschaft", "32,5", "95,00 €", "3.087,50 €"},
          {"2", "Code-Review und Dokumentation", "6", "95,00 €", "570,00 €"},
          {"3", "Telefonsupport", "2,5", "80,00 €", "200,00 €"}},
         {{"Nettosumme", "3.857,50 €"}, {"USt 19 %", "732,93 €"}, {"Endbetrag", "4.590,43 €"}},
         QStringList{"Bitte überweisen Sie den Betrag bis zum 14.06.2024 auf das unten "
                     "genannte Konto."} +
             regards,
         {"Kreissparkasse Köln IBAN DE44 3705 0299 0000 1234 56", "USt-IdNr.: DE298765432"},
         {"LB-2024-031", "2024-05-31", "01.05.2024 - 31.05.2024", "3.857,50", "19%", "732,93",
          "4.590,43", "Datenwerk Rhein GmbH", "Buchhaltung, Hansaring 88, 50670 Köln",
          "Bitte überweisen Sie den Betrag bis zum 14.06.2024 auf das unten genannte Konto.",
          "2024-06-14"},
         {{"1", "32.5", "Std.", "Entwicklung Schnittstelle Warenwirtschaft", "95,00", "3.087,50"},
          {"2", "6", "Std.", "Code-Review und Dokumentation", "95,00", "570,00"},
          {"3", "2.5", "Std.", "Telefonsupport", "80,00", "200,00"}}},
        {"Bäckerei",
         {"Bäckerei Hofmann", "Marktplatz 2", "93047 Regensburg"},
         "Bäckerei Hofmann · Marktplatz 2 · 93047 Regensburg",
         {"Kita Sonnenschein e.V.", "Frau Anna Keller", "Rosenweg 14", "93051 Regensburg"},
         {{"Rechnungsnummer:", "24-0612"},
          {"Rechnungsdatum:", "30.06.2024"},
          {"Kundennummer:", "5518"}},
         {"Rechnung", "Lieferdatum: 28.06.2024"},
         {"Menge", "Artikel", "E-Preis", "G-Preis"},
         {{"120 Stk", "Roggenbrötchen", "0,45 €", "54,00 €"},
          {"8 Stk", "Geburtstagskuchen", "18,50 €", "148,00 €"},
          {"24", "Kaffee Kanne", "6,20 €", "148,80 €"}},
         {{"Zwischensumme", "350,80 €"},
          {"zzgl. 7 % MwSt. auf 202,00 €", "14,14 €"},
          {"zzgl. 19 % MwSt. auf 148,80 €", "28,27 €"},
          {"Gesamtbetrag", "393,21 €"}},
         QStringList{"Zahlbar innerhalb von 14 Tagen ohne Abzug."} + regards,
         {"Sparkasse Regensburg IBAN DE11 7505 0000 0012 3456 78"},
         // Two rates: no single rate, the VAT is both together.
         {"24-0612", "2024-06-30", "2024-06-28", "350,80", "", "42,41", "393,21",
          "Kita Sonnenschein e.V.", "Frau Anna Keller, Rosenweg 14, 93051 Regensburg",
          "Zahlbar innerhalb von 14 Tagen ohne Abzug.", ""},
         {{"1", "120", "Stk", "Roggenbrötchen", "0,45", "54,00"},
          {"2", "8", "Stk", "Geburtstagskuchen", "18,50", "148,00"},
          {"3", "24", "", "Kaffee Kanne", "6,20", "148,80"}}},
        {"Großhandel",
         {"Schrauben Krüger GmbH & Co. KG", "Industriestraße 40", "44147 Dortmund"},
         "Schrauben Krüger GmbH & Co. KG · Industriestraße 40 · 44147 Dortmund",
         {"Tischlerei Vogt", "Inh. Martin Vogt", "Kanalstraße 7", "44135 Dortmund"},
         {{"Rechnung Nr.", "2024-11873"}, {"Datum:", "10.06.2024"}, {"Kunden-Nr.:", "30912"}},
         {"Rechnung", "Lieferung am 07.06.2024"},
         {"Pos.", "Artikel", "Menge", "Einheit", "Einzelpreis", "Gesamtpreis"},
         {{"1", "Spanplattenschraube 4x40 verzinkt", "2000", "Stk", "0,034 €", "68,00 €"},
          {"2", "Möbelverbinder Messing", "150", "Stk", "0,845 €", "126,75 €"},
          {"3", "Holzleim D3 750 g", "6", "Stk", "7,490 €", "44,94 €"}},
         {{"Nettobetrag", "239,69 €"}, {"MwSt. 19 %", "45,54 €"}, {"Rechnungsbetrag", "285,23 €"}},
         {"Zahlbar bis zum 10.07.2024 ohne Abzug, bei Zahlung bis zum 20.06.2024 mit 2 % "
          "Skonto."},
         {"Volksbank Dortmund IBAN DE55 4416 0014 0001 2345 67", "Amtsgericht Dortmund HRA 1234"},
         {"2024-11873", "2024-06-10", "2024-06-07", "239,69", "19%", "45,54", "285,23",
          "Tischlerei Vogt", "Inh. Martin Vogt, Kanalstraße 7, 44135 Dortmund",
          "Zahlbar bis zum 10.07.2024 ohne Abzug, bei Zahlung bis zum 20.06.2024 mit 2 % "
          "Skonto.",
          "2024-07-10"},
         {{"1", "2000", "Stk", "Spanplattenschraube 4x40 verzinkt", "0,034", "68,00"},
          {"2", "150", "Stk", "Möbelverbinder Messing", "0,845", "126,75"},
          {"3", "6", "Stk", "Holzleim D3 750 g", "7,49", "44,94"}}},
        {"Reinigung",
         {"Glanzwerk Gebäudereinigung", "Bahnhofstraße 21", "70173 Stuttgart"},
         "Glanzwerk Gebäudereinigung · Bahnhofstraße 21 · 70173 Stuttgart",
         {"Praxis Dr. Weber", "Königstraße 10", "70173 Stuttgart"},
         {{"Rechnungsnummer:", "GR-2024-0566"},
          {"Rechnungsdatum:", "03.06.2024"},
          {"Kundennummer:", "117"},
          {"Telefon:", "0711 998877"}},
         QStringList{"Rechnung"} + greeting +
             QStringList{"Leistungszeitraum: 01.05.2024 - 31.05.2024"},
         {"Pos.", "Leistung", "Menge", "Einheit", "Preis", "Gesamt"},
         {{"01", "Unterhaltsreinigung Praxisräume", "1", "pauschal", "680,00 €", "680,00 €"},
          {"02", "Glasreinigung Schaufenster", "3,5", "Std.", "32,00 €", "112,00 €"},
          {"03", "Reinigungsmittel", "1", "pauschal", "24,50 €", "24,50 €"}},
         {{"Summe netto", "816,50 €"},
          {"Mehrwertsteuer 19 %", "155,14 €"},
          {"Endbetrag", "971,64 €"}},
         QStringList{"Zahlungsziel: 14 Tage netto, fällig am 17.06.2024."} + regards,
         {"BW-Bank IBAN DE66 6005 0101 0001 2345 67"},
         {"GR-2024-0566", "2024-06-03", "01.05.2024 - 31.05.2024", "816,50", "19%", "155,14",
          "971,64", "Praxis Dr. Weber", "Königstraße 10, 70173 Stuttgart",
          "Zahlungsziel: 14 Tage netto, fällig am 17.06.2024.", "2024-06-17"},
         {{"1", "1", "Pauschale", "Unterhaltsreinigung Praxisräume", "680,00", "680,00"},
          {"2", "3.5", "Std.", "Glasreinigung Schaufenster", "32,00", "112,00"},
          {"3", "1", "Pauschale", "Reinigungsmittel", "24,50", "24,50"}}},
        {"Sanitär",
         {"Haustechnik Becker", "Mühlenweg 8", "24103 Kiel"},
         "Haustechnik Becker · Mühlenweg 8 · 24103 Kiel",
         {"Thomas Albers", "Fördestraße 55", "24105 Kiel"},
         {{"Rechnungsnummer:", "2024/188"},
          {"Datum:", "14.06.2024"},
          {"Kundennummer:", "8812"},
          {"Ansprechpartner:", "Jan Becker"}},
         QStringList{"Rechnung", "Leistungsdatum: 11.06.2024"} + greeting,
         {"Pos.", "Menge", "Einheit", "Bezeichnung", "E-Preis", "Gesamt"},
         {{"1.", "2,5", "Std.", "Monteurstunden Austausch Eckventile", "58,00 €", "145,00 €"},
          {"2.", "2", "Stk", "Eckventil verchromt", "12,90 €", "25,80 €"},
          {"3.", "1", "pauschal", "Anfahrt Stadtgebiet", "29,00 €", "29,00 €"}},
         {{"Nettobetrag", "199,80 €"},
          {"zzgl. 19 % MwSt.", "37,96 €"},
          {"Gesamtbetrag", "237,76 €"}},
         QStringList{"Zahlbar innerhalb von 10 Tagen mit 2 % Skonto oder innerhalb von 30 "
                     "Tagen ohne Abzug."} +
             regards,
         {"Förde Sparkasse IBAN DE77 2105 0170 0012 3456 78"},
         {"2024/188", "2024-06-14", "2024-06-11", "199,80", "19%", "37,96", "237,76",
          "Thomas Albers", "Fördestraße 55, 24105 Kiel",
          "Zahlbar innerhalb von 10 Tagen mit 2 % Skonto oder innerhalb von 30 Tagen ohne "
          "Abzug.",
          ""},
         {{"1", "2.5", "Std.", "Monteurstunden Austausch Eckventile", "58,00", "145,00"},
          {"2", "2", "Stk", "Eckventil verchromt", "12,90", "25,80"},
          {"3", "1", "Pauschale", "Anfahrt Stadtgebiet", "29,00", "29,00"}}},
    };
}

}  // namespace tarvello::parser::testing
