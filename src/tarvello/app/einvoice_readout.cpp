// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/einvoice_readout.h"

#include "tarvello/parser/einvoice_extraction.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <vector>

namespace tarvello {

namespace {

using parser::BusinessTerms;

// Turns an extracted e-invoice into a German plain-text listing in which each term stands with its
// number, label and value. einvoice_readout walks the fixed head sections, then the allowances,
// charges and VAT groups, then the invoice lines, and hands them to Readout, which collects the
// output lines. Readout formats values through shown_value, which picks a date, amount, percent or
// code-with-name form by term number. The sets of shown numbers filled on the way let terms of no
// section be found and printed at the end of their invoice line or of the whole text.
const QHash<int, const char *> &term_labels() {
    // Keyed by term number; parser::sub_term gives the keys for the kind of electronic address.
    // Address labels such as "Ort" repeat for seller, buyer, tax representative and delivery, so
    // the number and the heading have to tell them apart. The literals hold UTF-8 umlauts, which
    // is why business_term_label goes through QString::fromUtf8.
    static const QHash<int, const char *> labels = {
        {1, "Rechnungsnummer"},
        {2, "Rechnungsdatum"},
        {3, "Rechnungsart"},
        {5, "Währung"},
        {6, "Währung der Umsatzsteuer"},
        {7, "Steuerlicher Leistungszeitpunkt"},
        {8, "Code des steuerlichen Leistungszeitpunkts"},
        {9, "Fälligkeitsdatum"},
        {10, "Käuferreferenz (Leitweg-ID)"},
        {11, "Projektnummer"},
        {12, "Vertragsnummer"},
        {13, "Bestellnummer"},
        {14, "Auftragsnummer des Verkäufers"},
        {15, "Wareneingangsmeldung"},
        {16, "Versandanzeige"},
        {17, "Ausschreibung oder Los"},
        {18, "Objektkennung"},
        {19, "Buchungsreferenz des Käufers"},
        {20, "Zahlungsbedingungen"},
        {21, "Betreff der Bemerkung"},
        {22, "Bemerkung zur Rechnung"},
        {23, "Geschäftsprozess"},
        {24, "Spezifikation (Profil)"},
        {25, "Nummer der vorausgegangenen Rechnung"},
        {26, "Datum der vorausgegangenen Rechnung"},
        {27, "Name des Verkäufers"},
        {28, "Handelsname des Verkäufers"},
        {29, "Kennung des Verkäufers"},
        {30, "Registernummer des Verkäufers"},
        {31, "USt-IdNr. des Verkäufers"},
        {32, "Steuernummer des Verkäufers"},
        {33, "Weitere rechtliche Angaben zum Verkäufer"},
        {34, "Elektronische Adresse des Verkäufers"},
        {parser::sub_term(34, 1), "Art der elektronischen Adresse des Verkäufers"},
        {35, "Anschrift, Zeile 1"},
        {36, "Anschrift, Zeile 2"},
        {37, "Ort"},
        {38, "Postleitzahl"},
        {39, "Region"},
        {40, "Land"},
        {41, "Ansprechpartner des Verkäufers"},
        {42, "Telefon des Verkäufers"},
        {43, "E-Mail des Verkäufers"},
        {44, "Name des Käufers"},
        {45, "Handelsname des Käufers"},
        {46, "Kennung des Käufers"},
        {47, "Registernummer des Käufers"},
        {48, "USt-IdNr. des Käufers"},
        {49, "Elektronische Adresse des Käufers"},
        {parser::sub_term(49, 1), "Art der elektronischen Adresse des Käufers"},
        {50, "Anschrift, Zeile 1"},
        {51, "Anschrift, Zeile 2"},
        {52, "Ort"},
        {53, "Postleitzahl"},
        {54, "Region"},
        {55, "Land"},
        {56, "Ansprechpartner des Käufers"},
        {57, "Telefon des Käufers"},
        {58, "E-Mail des Käufers"},
        {59, "Name des Zahlungsempfängers"},
        {60, "Kennung des Zahlungsempfängers"},
        {61, "Registernummer des Zahlungsempfängers"},
        {62, "Name des Steuervertreters"},
        {63, "USt-IdNr. des Steuervertreters"},
        {64, "Anschrift, Zeile 1"},
        {65, "Anschrift, Zeile 2"},
        {66, "Ort"},
        {67, "Postleitzahl"},
        {68, "Region"},
        {69, "Land"},
        {70, "Name des Warenempfängers"},
        {71, "Kennung des Lieferorts"},
        {72, "Lieferdatum"},
        {73, "Beginn des Abrechnungszeitraums"},
        {74, "Ende des Abrechnungszeitraums"},
        {75, "Anschrift, Zeile 1"},
        {76, "Anschrift, Zeile 2"},
        {77, "Ort"},
        {78, "Postleitzahl"},
        {79, "Region"},
        {80, "Land der Lieferung"},
        {81, "Zahlungsart"},
        {82, "Zahlungsart (Text)"},
        {83, "Verwendungszweck"},
        {84, "IBAN"},
        {85, "Kontoinhaber"},
        {86, "BIC"},
        {87, "Kartennummer"},
        {88, "Karteninhaber"},
        {89, "Mandatsreferenz"},
        {90, "Gläubiger-Identifikationsnummer"},
        {91, "IBAN des Käufers"},
        {92, "Betrag des Nachlasses"},
        {93, "Grundbetrag des Nachlasses"},
        {94, "Prozentsatz des Nachlasses"},
        {95, "Umsatzsteuerkategorie des Nachlasses"},
        {96, "Umsatzsteuersatz des Nachlasses"},
        {97, "Grund des Nachlasses"},
        {98, "Code des Nachlassgrunds"},
        {99, "Betrag des Zuschlags"},
        {100, "Grundbetrag des Zuschlags"},
        {101, "Prozentsatz des Zuschlags"},
        {102, "Umsatzsteuerkategorie des Zuschlags"},
        {103, "Umsatzsteuersatz des Zuschlags"},
        {104, "Grund des Zuschlags"},
        {105, "Code des Zuschlagsgrunds"},
        {106, "Summe der Positionen"},
        {107, "Summe der Nachlässe"},
        {108, "Summe der Zuschläge"},
        {109, "Rechnungsbetrag ohne Umsatzsteuer"},
        {110, "Umsatzsteuerbetrag"},
        {111, "Umsatzsteuerbetrag in Buchungswährung"},
        {112, "Rechnungsbetrag mit Umsatzsteuer"},
        {113, "Vorauszahlung"},
        {114, "Rundungsbetrag"},
        {115, "Fälliger Betrag"},
        {116, "Steuerbemessungsgrundlage"},
        {117, "Umsatzsteuerbetrag der Kategorie"},
        {118, "Umsatzsteuerkategorie"},
        {119, "Umsatzsteuersatz"},
        {120, "Befreiungsgrund"},
        {121, "Code des Befreiungsgrunds"},
        {122, "Kennung des Belegs"},
        {123, "Beschreibung des Belegs"},
        {124, "Ort des Belegs"},
        {125, "Angehängter Beleg"},
        {126, "Positionsnummer"},
        {127, "Bemerkung zur Position"},
        {128, "Objektkennung der Position"},
        {129, "Menge"},
        {130, "Einheit"},
        {131, "Nettobetrag der Position"},
        {132, "Bestellposition"},
        {133, "Buchungsreferenz der Position"},
        {134, "Beginn des Abrechnungszeitraums der Position"},
        {135, "Ende des Abrechnungszeitraums der Position"},
        {136, "Betrag des Nachlasses der Position"},
        {137, "Grundbetrag des Nachlasses der Position"},
        {138, "Prozentsatz des Nachlasses der Position"},
        {139, "Grund des Nachlasses der Position"},
        {140, "Code des Nachlassgrunds der Position"},
        {141, "Betrag des Zuschlags der Position"},
        {142, "Grundbetrag des Zuschlags der Position"},
        {143, "Prozentsatz des Zuschlags der Position"},
        {144, "Grund des Zuschlags der Position"},
        {145, "Code des Zuschlagsgrunds der Position"},
        {146, "Nettopreis"},
        {147, "Preisnachlass"},
        {148, "Bruttopreis"},
        {149, "Basismenge des Preises"},
        {150, "Einheit der Basismenge"},
        {151, "Umsatzsteuerkategorie der Position"},
        {152, "Umsatzsteuersatz der Position"},
        {153, "Artikelname"},
        {154, "Artikelbeschreibung"},
        {155, "Artikelnummer des Verkäufers"},
        {156, "Artikelnummer des Käufers"},
        {157, "Artikelkennung"},
        {158, "Warenklassifikation"},
        {159, "Ursprungsland"},
        {160, "Name der Artikeleigenschaft"},
        {161, "Wert der Artikeleigenschaft"},
        {162, "Anschrift, Zeile 3"},
        {163, "Anschrift, Zeile 3"},
        {164, "Anschrift, Zeile 3"},
        {165, "Anschrift, Zeile 3"},
    };
    return labels;
}

// Terms whose value shown_value reads as an ISO date. This set and the three below share no
// member, so the order in which they are tested there doesn't matter.
const QSet<int> &date_terms() {
    static const QSet<int> dates = {2, 7, 9, 26, 72, 73, 74, 134, 135};
    return dates;
}

// Terms shown with German separators and no unit; the currency is a term of its own and isn't
// added to them. A new amount term missing here would keep the XML's notation, with a point before
// the decimals.
const QSet<int> &amount_terms() {
    static const QSet<int> amounts = {92,  93,  99,  100, 106, 107, 108, 109, 110, 111, 112, 113,
                                      114, 115, 116, 117, 131, 136, 137, 141, 142, 146, 147, 148};
    return amounts;
}

// Terms that get German separators and a percent sign, so 19.00 reads as "19,00 %".
const QSet<int> &percent_terms() {
    static const QSet<int> percents = {94, 96, 101, 103, 119, 138, 143, 152};
    return percents;
}

const QSet<int> &category_terms() {
    static const QSet<int> categories = {95, 102, 118, 151};
    return categories;
}

// An unknown code gives an empty name, which makes with_name show the bare code.
QString category_label(const QString &code) {
    static const QHash<QString, const char *> names = {
        {QStringLiteral("S"), "Normalsatz"},
        {QStringLiteral("Z"), "Nullsatz"},
        {QStringLiteral("E"), "steuerbefreit"},
        {QStringLiteral("AE"), "Steuerschuldnerschaft des Leistungsempfängers"},
        {QStringLiteral("K"), "innergemeinschaftliche Lieferung"},
        {QStringLiteral("G"), "Ausfuhr"},
        {QStringLiteral("O"), "nicht steuerbar"},
        {QStringLiteral("L"), "Kanarische Inseln"},
        {QStringLiteral("M"), "Ceuta und Melilla"},
    };
    return QString::fromUtf8(names.value(code, ""));
}

// The commonest schemes of electronic addresses (CEF EAS).
QString address_scheme_label(const QString &code) {
    static const QHash<QString, const char *> names = {
        {QStringLiteral("EM"), "E-Mail"},
        {QStringLiteral("0204"), "Leitweg-ID"},
        {QStringLiteral("0088"), "GLN"},
        {QStringLiteral("9930"), "USt-IdNr. Deutschland"},
    };
    return QString::fromUtf8(names.value(code, ""));
}

QString payment_means_label(const QString &code) {
    static const QHash<QString, const char *> names = {
        {QStringLiteral("1"), "nicht festgelegt"},
        {QStringLiteral("10"), "bar"},
        {QStringLiteral("20"), "Scheck"},
        {QStringLiteral("30"), "Überweisung"},
        {QStringLiteral("42"), "Zahlung auf Bankkonto"},
        {QStringLiteral("48"), "Bankkarte"},
        {QStringLiteral("49"), "Lastschrift"},
        {QStringLiteral("57"), "Dauerauftrag"},
        {QStringLiteral("58"), "SEPA-Überweisung"},
        {QStringLiteral("59"), "SEPA-Lastschrift"},
        {QStringLiteral("97"), "Verrechnung"},
    };
    return QString::fromUtf8(names.value(code, ""));
}

// Digits grouped by points, a comma before the decimals, all decimals kept: 1.234,50.
QString german_amount(const QString &plain) {
    // Works on the text and not on a number, so nothing is rounded and trailing zeros survive. A
    // form other than an optional minus, digits and an optional fraction, such as "1e3", "+5" or
    // ".5", comes back unchanged.
    static const QRegularExpression form(QStringLiteral("^(-?)([0-9]+)(?:\\.([0-9]+))?$"));
    const QRegularExpressionMatch match = form.match(plain);
    if (!match.hasMatch()) {
        return plain;
    }
    QString whole = match.captured(2);
    // Goes from the right so that an insertion doesn't shift the positions still to come. For
    // 1234567 the point goes in at 4, then at 1, giving 1.234.567; at -2 the loop ends. For 100 it
    // starts at 0 and inserts nothing.
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3) {
        whole.insert(at, QLatin1Char('.'));
    }
    const QString fraction = match.captured(3);
    return match.captured(1) + whole +
           (fraction.isEmpty() ? QString() : QLatin1Char(',') + fraction);
}

QString with_name(const QString &code, const QString &name) {
    return name.isEmpty() ? code : code + QStringLiteral(" (") + name + QLatin1Char(')');
}

// The value as a German reader takes it; the XML's text stays visible in it.
QString shown_value(int id, const QString &value) {
    if (date_terms().contains(id)) {
        // 2026-03-05 becomes 05.03.2026; a text that is no valid ISO date, such as 2026-02-30, is
        // shown as it stands instead of vanishing.
        const QDate date = QDate::fromString(value, Qt::ISODate);
        return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : value;
    }
    if (amount_terms().contains(id)) {
        return german_amount(value);
    }
    if (percent_terms().contains(id)) {
        return german_amount(value) + QStringLiteral(" %");
    }
    // Quantities, the invoiced one and the base of the price, need the separators as much as
    // amounts do: 1.500 becomes 1,500, where the point left as it was would read as fifteen
    // hundred in German.
    if (id == 129 || id == 149) {
        return german_amount(value);
    }
    if (category_terms().contains(id)) {
        return with_name(value, category_label(value));
    }
    if (id == 3) {
        return with_name(value, document_type_label(value));
    }
    if (id == 81) {
        return with_name(value, payment_means_label(value));
    }
    // The sub-terms carry the scheme code of the address, not the address itself: 0204 becomes
    // "0204 (Leitweg-ID)".
    if (id == parser::sub_term(34, 1) || id == parser::sub_term(49, 1)) {
        return with_name(value, address_scheme_label(value));
    }
    if (id == 130 || id == 150) {
        const QString unit = parser::unit_name(value);
        // A name equal to the code is dropped, so that the code doesn't appear twice as in "XYZ
        // (XYZ)".
        return with_name(value, unit == value ? QString() : unit);
    }
    if (id == 24) {
        return with_name(value, parser::profile_name(value));
    }
    // Terms without a rule of their own, such as names and free text, pass through unchanged, line
    // breaks included; Readout::term deals with those.
    return value;
}

// A heading with the term numbers that belong under it, in the order they are printed. A head
// section's list must not be empty, since einvoice_readout reads its first number.
struct Section {
    const char *heading;
    std::vector<int> terms;
};

// The head's groups in the order of the semantic model.
const std::vector<Section> &head_sections() {
    // The numbers follow the printed order, not their value: 165, the third address line, stands
    // between 76 and 77. A term left out here still shows under "Weitere Angaben", as 64 to 69 and
    // 164 do. The first numbers 27 and 44 also mark where the addresses of seller and buyer go, so
    // they must stay in front of their lists.
    static const std::vector<Section> sections = {
        {"Rechnung", {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"BG-1 Bemerkung zur Rechnung", {21, 22}},
        {"BG-2 Prozesssteuerung", {23, 24}},
        {"BG-3 Vorausgegangene Rechnung", {25, 26}},
        {"BG-4 Verkäufer", {27, 28, 29, 30, 31, 32, 33, 34, parser::sub_term(34, 1)}},
        {"BG-6 Ansprechpartner des Verkäufers", {41, 42, 43}},
        {"BG-7 Käufer", {44, 45, 46, 47, 48, 49, parser::sub_term(49, 1)}},
        {"BG-9 Ansprechpartner des Käufers", {56, 57, 58}},
        {"BG-10 Zahlungsempfänger", {59, 60, 61}},
        {"BG-11 Steuervertreter des Verkäufers", {62, 63}},
        {"BG-13 Lieferung", {70, 71, 72}},
        {"BG-14 Abrechnungszeitraum", {73, 74}},
        {"BG-15 Lieferanschrift", {75, 76, 165, 77, 78, 79, 80}},
        {"BG-16 Zahlungsanweisungen", {81, 82, 83}},
        {"BG-17 Überweisung", {84, 85, 86}},
        {"BG-18 Zahlungskarte", {87, 88}},
        {"BG-19 Lastschrift", {89, 90, 91}},
        {"BG-22 Gesamtbeträge", {106, 107, 108, 109, 110, 111, 112, 113, 114, 115}},
    };
    return sections;
}

// The first section has an empty heading, so its terms stand directly under the heading of the
// invoice line. The others get a sub-heading if one of their terms occurs.
const std::vector<Section> &line_sections() {
    static const std::vector<Section> sections = {
        {"", {126, 127, 128, 129, 130, 131, 132, 133}},
        {"BG-26 Abrechnungszeitraum der Position", {134, 135}},
        {"BG-27 Nachlass auf Positionsebene", {136, 137, 138, 139, 140}},
        {"BG-28 Zuschlag auf Positionsebene", {141, 142, 143, 144, 145}},
        {"BG-29 Preis", {146, 147, 148, 149, 150}},
        {"BG-30 Umsatzsteuer der Position", {151, 152}},
        {"BG-31 Artikel", {153, 154, 155, 156, 157, 158, 159, 160, 161}},
    };
    return sections;
}

// Collects the output as a list of lines that text() joins at the end. heading and term append;
// group and all choose which terms to print and whether a heading is due, so the layout is settled
// in this class and callers just pass terms in order.
class Readout {
public:
    // A blank line separates the heading from what precedes it, except at the start of the text.
    void heading(const QString &text) {
        if (!lines_.isEmpty()) {
            lines_ << QString();
        }
        lines_ << text;
    }
    // One term per line; the lines of a text with several stand indented below it.
    void term(int id, const QString &value, const QString &indent) {
        // split returns at least one part even for an empty value, so takeFirst below has
        // something to take. Of a value with two lines, the first goes behind the label and the
        // second on a line of its own, four blanks further in than indent.
        QStringList parts = shown_value(id, value).split(QLatin1Char('\n'));
        QString line = indent + parser::term_name(id) + QLatin1Char(' ') + business_term_label(id) +
                       QStringLiteral(": ") + parts.takeFirst();
        lines_ << line;
        for (const QString &part : parts) {
            lines_ << indent + QStringLiteral("    ") + part;
        }
    }
    // The terms of `ids` that `terms` has, under `text` when there is one: a
    // heading of its own at the left edge, else a sub-heading at `indent`.
    void group(const QString &text, const std::vector<int> &ids, const BusinessTerms &terms,
               const QString &indent, QSet<int> &shown) {
        // True means that no heading is due any more. An empty text starts that way; otherwise the
        // heading waits for the first term found, so a section without terms leaves no trace.
        bool headed = text.isEmpty();
        // Three cases arise: the head passes an empty indent and gets its terms at the left edge;
        // an empty text within an invoice line keeps the two blanks passed in; a sub-heading
        // there, such as "BG-29 Preis", stands at two blanks and its terms at four.
        const QString term_indent =
            text.isEmpty() || indent.isEmpty() ? indent : indent + QStringLiteral("  ");
        for (const int id : ids) {
            if (!terms.contains(id)) {
                continue;
            }
            if (!headed) {
                if (indent.isEmpty()) {
                    heading(text);
                } else {
                    lines_ << indent + text;
                }
                headed = true;
            }
            term(id, terms.value(id), term_indent);
            // Recorded for the caller, who later prints the terms that no group has taken.
            shown.insert(id);
        }
    }
    // Every term of `terms` in number order, under `text`.
    void all(const QString &text, const BusinessTerms &terms) {
        // Without terms there is no heading either, so callers may pass an empty address or an
        // empty rest.
        if (terms.isEmpty()) {
            return;
        }
        heading(text);
        for (auto entry = terms.cbegin(); entry != terms.cend(); ++entry) {
            term(entry.key(), entry.value(), QString());
        }
    }
    QString text() const { return lines_.join(QLatin1Char('\n')); }

private:
    QStringList lines_;
};

void numbered_groups(Readout &readout, const char *heading, const QList<BusinessTerms> &groups) {
    for (qsizetype index = 0; index < groups.size(); ++index) {
        // The numbers count from 1 by position in the list. An empty group prints nothing but
        // keeps its number: if the first of two is empty, only "(2)" appears.
        readout.all(QString::fromUtf8(heading) + QStringLiteral(" (%1)").arg(index + 1),
                    groups.at(index));
    }
}

}  // namespace

QString business_term_label(int id) { return QString::fromUtf8(term_labels().value(id, "")); }

// Some codes share a name, such as 218 and 219 or 84 and 383; with_name prints the code in front,
// so shown_value keeps them apart. An unknown code gives an empty string.
QString document_type_label(const QString &code) {
    static const QHash<QString, const char *> names = {
        {QStringLiteral("71"), "Zahlungsanforderung"},
        {QStringLiteral("80"), "Lastschrift für Waren oder Dienstleistungen"},
        {QStringLiteral("81"), "Gutschrift für Waren oder Dienstleistungen"},
        {QStringLiteral("82"), "Rechnung über Messdienstleistungen"},
        {QStringLiteral("84"), "Belastungsanzeige"},
        {QStringLiteral("102"), "Rechnung für Beratungsleistungen"},
        {QStringLiteral("218"), "Abschlagsrechnung"},
        {QStringLiteral("219"), "Abschlagsrechnung"},
        {QStringLiteral("261"), "Selbst ausgestellte Gutschrift"},
        {QStringLiteral("262"), "Konsolidierte Gutschrift"},
        {QStringLiteral("295"), "Vorauszahlungsrechnung"},
        {QStringLiteral("325"), "Proformarechnung"},
        {QStringLiteral("326"), "Teilrechnung"},
        {QStringLiteral("380"), "Rechnung"},
        {QStringLiteral("381"), "Gutschrift"},
        {QStringLiteral("383"), "Belastungsanzeige"},
        {QStringLiteral("384"), "Rechnungskorrektur"},
        {QStringLiteral("386"), "Vorauszahlungsrechnung"},
        {QStringLiteral("389"), "Selbst ausgestellte Rechnung, Gutschriftverfahren"},
        {QStringLiteral("393"), "Factoring-Rechnung"},
        {QStringLiteral("395"), "Konsignationsrechnung"},
        {QStringLiteral("396"), "Factoring-Gutschrift"},
        {QStringLiteral("575"), "Versicherungsrechnung"},
        {QStringLiteral("623"), "Speditionsrechnung"},
        {QStringLiteral("751"), "Rechnungsinformation für Buchungszwecke"},
        {QStringLiteral("875"), "Teilrechnung (Bau)"},
        {QStringLiteral("876"), "Teilschlussrechnung (Bau)"},
        {QStringLiteral("877"), "Schlussrechnung (Bau)"},
    };
    return QString::fromUtf8(names.value(code, ""));
}

QString einvoice_readout(const parser::EInvoice &invoice) {
    Readout readout;
    // Covers invoice.terms only; an invoice line gets a set of its own, because the same numbers
    // recur from line to line.
    QSet<int> shown;
    for (const Section &section : head_sections()) {
        readout.group(QString::fromUtf8(section.heading), section.terms, invoice.terms, QString(),
                      shown);
        // The addresses are maps of their own beside invoice.terms. The first number of the
        // section tells when to print them, which puts BG-5 after BG-4 and BG-8 after BG-7, even
        // if the section itself had no terms to show.
        if (section.terms.front() == 27) {
            readout.all(QStringLiteral("BG-5 Anschrift des Verkäufers"), invoice.seller_address);
        } else if (section.terms.front() == 44) {
            readout.all(QStringLiteral("BG-8 Anschrift des Käufers"), invoice.buyer_address);
        }
    }
    numbered_groups(readout, "BG-20 Nachlass auf Rechnungsebene", invoice.allowances);
    numbered_groups(readout, "BG-21 Zuschlag auf Rechnungsebene", invoice.charges);
    numbered_groups(readout, "BG-23 Aufschlüsselung der Umsatzsteuer", invoice.vat);
    for (const BusinessTerms &line : invoice.lines) {
        // Printed even for a line without terms. The line number, term 126, appears here and again
        // as the first term below.
        readout.heading(QStringLiteral("BG-25 Rechnungsposition ") + line.value(126));
        QSet<int> line_shown;
        for (const Section &section : line_sections()) {
            readout.group(QString::fromUtf8(section.heading), section.terms, line,
                          QStringLiteral("  "), line_shown);
        }
        // What the line sections didn't take follows without a heading, at the same two blanks as
        // the line's first terms.
        BusinessTerms rest;
        for (auto entry = line.cbegin(); entry != line.cend(); ++entry) {
            if (!line_shown.contains(entry.key())) {
                rest.insert(entry.key(), entry.value());
            }
        }
        for (auto entry = rest.cbegin(); entry != rest.cend(); ++entry) {
            readout.term(entry.key(), entry.value(), QStringLiteral("  "));
        }
    }
    // Terms of no group above still show, so that nothing the file says is hidden.
    BusinessTerms rest;
    // Has to run after the head sections, as shown is complete only then. With terms 1, 2 and 64,
    // the sections take 1 and 2, and 64 ends up in rest.
    for (auto entry = invoice.terms.cbegin(); entry != invoice.terms.cend(); ++entry) {
        if (!shown.contains(entry.key())) {
            rest.insert(entry.key(), entry.value());
        }
    }
    readout.all(QStringLiteral("Weitere Angaben"), rest);
    return readout.text();
}

}  // namespace tarvello
