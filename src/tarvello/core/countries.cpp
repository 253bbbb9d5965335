// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The countries a German seller's buyers live in, by the names an address gives them.
#include "tarvello/core/countries.h"

#include <QHash>
#include <QStringList>

namespace tarvello {

namespace {

// Finds a country code from a written name, a prefix before a postcode or a VAT number, and the
// German name from a code. All of it rests on one constant table, from which lookups() builds
// three hash tables on first use. Names are compared through name_key, so table entries and
// searched text pass through the same simplification. Codes and vehicle marks are compared
// exactly. A search that finds nothing returns no value, except for the German name, which falls
// back to the code.
struct Country {
    const char *code;
    // The German name first (shown in messages), then other German and English names.
    const char *names;
    // International vehicle marks that differ from the code, written before a postcode.
    const char *vehicle_marks = "";
};

// The EU, EFTA, the United Kingdom, the United States and the usual trade partners.
const Country COUNTRIES[] = {
    {"DE", "Deutschland|Germany|Bundesrepublik Deutschland", "D"},
    {"AT", "Österreich|Austria", "A"},
    {"BE", "Belgien|Belgium|Belgique|België", "B"},
    {"BG", "Bulgarien|Bulgaria"},
    {"HR", "Kroatien|Croatia|Hrvatska"},
    {"CY", "Zypern|Cyprus"},
    {"CZ", "Tschechien|Tschechische Republik|Czechia|Czech Republic|Česko"},
    {"DK", "Dänemark|Denmark|Danmark"},
    {"EE", "Estland|Estonia|Eesti", "EST"},
    {"FI", "Finnland|Finland|Suomi", "FIN"},
    {"FR", "Frankreich|France", "F"},
    {"GR", "Griechenland|Greece|Hellas"},
    {"HU", "Ungarn|Hungary|Magyarország", "H"},
    {"IE", "Irland|Ireland|Éire|Republic of Ireland", "IRL"},
    {"IT", "Italien|Italy|Italia", "I"},
    {"LV", "Lettland|Latvia|Latvija"},
    {"LT", "Litauen|Lithuania|Lietuva"},
    {"LU", "Luxemburg|Luxembourg", "L"},
    {"MT", "Malta", "M"},
    {"NL", "Niederlande|Netherlands|The Netherlands|Holland|Nederland"},
    {"PL", "Polen|Poland|Polska"},
    {"PT", "Portugal", "P"},
    {"RO", "Rumänien|Romania|România"},
    {"SK", "Slowakei|Slovakia|Slovensko"},
    {"SI", "Slowenien|Slovenia|Slovenija", "SLO"},
    {"ES", "Spanien|Spain|España", "E"},
    {"SE", "Schweden|Sweden|Sverige", "S"},
    {"IS", "Island|Iceland|Ísland"},
    {"LI", "Liechtenstein", "FL"},
    {"NO", "Norwegen|Norway|Norge", "N"},
    {"CH", "Schweiz|Switzerland|Suisse|Svizzera|Schweizerische Eidgenossenschaft"},
    {"GB",
     "Vereinigtes Königreich|Großbritannien|United Kingdom|UK|Great Britain|England|Schottland|"
     "Scotland|Wales|Nordirland|Northern Ireland"},
    {"US",
     "Vereinigte Staaten|Vereinigte Staaten von Amerika|USA|United States|"
     "United States of America"},
    {"CA", "Kanada|Canada"},
    {"AU", "Australien|Australia"},
    {"NZ", "Neuseeland|New Zealand"},
    {"JP", "Japan"},
    {"CN", "China|Volksrepublik China|People's Republic of China"},
    {"KR", "Südkorea|Korea|South Korea|Republik Korea|Republic of Korea"},
    {"IN", "Indien|India"},
    {"SG", "Singapur|Singapore"},
    {"HK", "Hongkong|Hong Kong"},
    {"TW", "Taiwan"},
    {"TR", "Türkei|Turkey|Türkiye"},
    {"IL", "Israel"},
    {"AE", "Vereinigte Arabische Emirate|United Arab Emirates|UAE"},
    {"SA", "Saudi-Arabien|Saudi Arabia"},
    {"UA", "Ukraine"},
    {"RS", "Serbien|Serbia|Srbija"},
    {"BA", "Bosnien und Herzegowina|Bosnia and Herzegovina"},
    {"ME", "Montenegro"},
    {"MK", "Nordmazedonien|North Macedonia"},
    {"AL", "Albanien|Albania"},
    {"MD", "Moldau|Moldawien|Moldova"},
    {"BR", "Brasilien|Brazil|Brasil"},
    {"MX", "Mexiko|Mexico|México"},
    {"ZA", "Südafrika|South Africa"},
    {"MC", "Monaco"},
    {"AD", "Andorra"},
    {"SM", "San Marino", "RSM"},
};

// Letter case, umlauts spelled out, points and hyphens do not matter:
// "U.S.A." is "usa", "Oesterreich" is "Österreich", "Saudi Arabien" is "Saudi-Arabien".
QString name_key(const QString &text) {
    // Case folding comes first, so the replacements below need only the small umlauts.
    QString key = text.toCaseFolded();
    key.replace(QStringLiteral("ä"), QStringLiteral("ae"))
        .replace(QStringLiteral("ö"), QStringLiteral("oe"))
        .replace(QStringLiteral("ü"), QStringLiteral("ue"))
        .replace(QStringLiteral("ß"), QStringLiteral("ss"))
        .replace(QLatin1Char('-'), QLatin1Char(' '))
        .remove(QLatin1Char('.'));
    // Runs last because hyphens have just become blanks: "Saudi - Arabien" ends up with a single
    // blank between the words. Points vanish without leaving one.
    return key.simplified();
}

struct Lookups {
    QHash<QString, QString> by_name;
    QHash<QString, QString> by_mark;
    QHash<QString, QString> german_name;
};

// The tables are built once, on the first call, and live until the program ends, so the returned
// reference and iterators into it stay valid.
const Lookups &lookups() {
    static const Lookups tables = [] {
        Lookups made;
        for (const Country &country : COUNTRIES) {
            const QString code = QString::fromLatin1(country.code);
            const QStringList names = QString::fromUtf8(country.names).split(QLatin1Char('|'));
            // The first name in the list is the one shown, so its position in the table matters.
            made.german_name.insert(code, names.first());
            for (const QString &name : names) {
                // A repeated key replaces the earlier entry. Spellings of one country may
                // coincide, but a name shared by two countries would go to the later one.
                made.by_name.insert(name_key(name), code);
            }
            // The code itself also counts as a mark, so both "D" and "DE" lead to "DE".
            made.by_mark.insert(code, code);
            // The text is taken whole and not split like the names, so an entry holds at most one
            // mark.
            if (*country.vehicle_marks != '\0') {
                made.by_mark.insert(QString::fromLatin1(country.vehicle_marks), code);
            }
        }
        return made;
    }();
    return tables;
}

}  // namespace

std::optional<QString> country_code_of_name(const QString &text) {
    const QString trimmed = text.trimmed();
    // A code only in capitals: "at" or "es" in an address is more likely a word.
    if (trimmed.size() == 2 && trimmed == trimmed.toUpper() &&
        lookups().german_name.contains(trimmed)) {
        return trimmed;
    }
    // Capitals that are not a code in the table still get a try as a name: "UK" is no code here
    // but is listed as a name and gives "GB". Empty text matches nothing.
    const auto found = lookups().by_name.constFind(name_key(trimmed));
    if (found == lookups().by_name.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

// The prefix must match exactly, with no trimming or change of case: "A" gives "AT", "a" gives
// nothing.
std::optional<QString> country_code_of_prefix(const QString &prefix) {
    const auto found = lookups().by_mark.constFind(prefix);
    if (found == lookups().by_mark.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

std::optional<QString> country_code_of_vat_id(const QString &vat_id) {
    // Case and surrounding blanks do not matter here, and only the first two characters are looked
    // at; the rest of the number is not checked.
    const QString prefix = vat_id.trimmed().left(2).toUpper();
    // Greek VAT numbers begin with EL instead of the country code GR.
    if (prefix == QLatin1String("EL")) {
        return QStringLiteral("GR");
    }
    // XI is the VAT prefix of Northern Ireland, which the table lists under GB.
    if (prefix == QLatin1String("XI")) {
        return QStringLiteral("GB");
    }
    if (lookups().german_name.contains(prefix)) {
        return prefix;
    }
    return std::nullopt;
}

// An unknown code is returned unchanged, so a message still has something to show.
QString german_country_name(const QString &code) { return lookups().german_name.value(code, code); }

}  // namespace tarvello
