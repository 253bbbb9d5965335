// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The preflight's reading of a party: name, street lines, postcode, town and country.
#include "tarvello/zugferd_export/preflight.h"

#include "tarvello/core/countries.h"
#include "tarvello/core/strip_ends.h"
#include "tarvello/zugferd_export/foreign_address.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace tarvello::zugferd_export {

namespace {

const QString GERMANY = QStringLiteral("DE");

// Only blanks and commas go round the pieces: a "D-" or a semicolon before the postcode stays.
const QString kComma = QStringLiteral(",");

// The address's non-empty lines, each with its white space runs made single blanks.
QStringList address_lines(const QString &address) {
    static const QRegularExpression line_break(
        QStringLiteral("\\r\\n|[\\n\\r\\x{0b}\\x{0c}\\x{1c}-\\x{1e}\\x{85}\\x{2028}\\x{2029}]"));
    QStringList lines;
    for (const QString &line : address.split(line_break)) {
        const QString simplified = line.simplified();
        if (!simplified.isEmpty()) {
            lines << simplified;
        }
    }
    return lines;
}

// A line that holds a postcode becomes the text before it (if any) and a
// "postcode town" line; the country at the line's end is dropped first.
QStringList split_at_postcode(QString line) {
    static const QRegularExpression country(
        QStringLiteral(",\\s*(?:deutschland|germany|de)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression postcode(QStringLiteral("(?<![0-9])([0-9]{5})(\\s+.+)$"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    line.remove(country);
    const QRegularExpressionMatch match = postcode.match(line);
    if (!match.hasMatch()) {
        return {line};
    }
    QStringList pieces;
    const QString before = strip_ends(line.left(match.capturedStart(1)), kComma);
    if (!before.isEmpty()) {
        pieces << before;
    }
    pieces << match.captured(1) + QLatin1Char(' ') + strip_ends(match.captured(2), kComma);
    return pieces;
}

QString missing_postcode(const QString &label) {
    return label + QStringLiteral(
                       ": Postleitzahl und Ort konnten nicht sicher erkannt werden. Bitte PLZ "
                       "und Ort angeben.");
}

QString missing_street(const QString &label) {
    return label + QStringLiteral(": Straße/Hausnummer fehlt vor der PLZ-/Ort-Zeile.");
}

enum class GermanProblem { none, postcode, street };

// A German address: the first line with five digits and a town after the street lines.
AddressParts german_address(const QStringList &given, GermanProblem &problem) {
    static const QRegularExpression postcode_line(QStringLiteral("^([0-9]{5})\\s+(.+)$"),
                                                  QRegularExpression::UseUnicodePropertiesOption);
    QStringList lines;
    for (const QString &line : given) {
        lines << split_at_postcode(line);
    }
    QRegularExpressionMatch postcode_match;
    qsizetype postcode_index = 0;
    while (postcode_index < lines.size() &&
           !(postcode_match = postcode_line.match(lines.at(postcode_index))).hasMatch()) {
        ++postcode_index;
    }
    problem = postcode_index == lines.size() ? GermanProblem::postcode
              : postcode_index == 0          ? GermanProblem::street
                                             : GermanProblem::none;
    if (problem != GermanProblem::none) {
        return {};
    }
    return {lines.mid(0, postcode_index).join(QStringLiteral(", ")), postcode_match.captured(1),
            postcode_match.captured(2).trimmed(), QString()};
}

[[noreturn]] void throw_german_problem(GermanProblem problem, const QString &label) {
    throw ExportPreflightError(problem == GermanProblem::postcode ? missing_postcode(label)
                                                                  : missing_street(label));
}

// The name and the address's lines; throws when either is missing.
QString checked_name(const QString &name, const QStringList &lines, const QString &label) {
    const QString party_name = name.trimmed();
    if (party_name.isEmpty()) {
        throw ExportPreflightError(label + QStringLiteral(": Name fehlt."));
    }
    if (lines.isEmpty()) {
        throw ExportPreflightError(label + QStringLiteral(": Adresse fehlt."));
    }
    return party_name;
}

facturx::DataMap party_map(const QString &name, const AddressParts &address, const QString &country,
                           const QString &tax_id, const QString &vat_id) {
    facturx::DataMap party;
    party.insert(QStringLiteral("name"), name);
    party.insert(QStringLiteral("addr_l1"), address.street);
    if (!address.postcode.isEmpty()) {
        party.insert(QStringLiteral("postcode"), address.postcode);
    }
    party.insert(QStringLiteral("city"), address.town);
    party.insert(QStringLiteral("country_code"), country);
    if (!address.subdivision.isEmpty()) {
        party.insert(QStringLiteral("country_subdivision"), address.subdivision);
    }
    if (const QString tax = tax_id.trimmed(); !tax.isEmpty()) {
        party.insert(QStringLiteral("tax_identifier"), tax);
    }
    if (const QString vat = vat_id.trimmed(); !vat.isEmpty()) {
        party.insert(QStringLiteral("vat_identifier"), vat);
    }
    return party;
}

// The country prefix before the postcode of the last piece ("AT-1010 Wien"),
// taken off the piece when it names `expected` (or any country when none is expected).
// Only the last piece: "B-12 Gewerbehof" before the town is a street, not Belgium.
std::optional<QString> take_prefix(QStringList &pieces,
                                   const std::optional<QString> &expected = std::nullopt) {
    static const QRegularExpression prefix(QStringLiteral("^([A-Z]{1,3})-(?=[0-9])"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    if (pieces.isEmpty()) {
        return std::nullopt;
    }
    const QRegularExpressionMatch match = prefix.match(pieces.last());
    auto country = match.hasMatch() ? country_code_of_prefix(match.captured(1)) : std::nullopt;
    if (!country || (expected && country != expected)) {
        return std::nullopt;
    }
    pieces.last().remove(0, match.capturedLength(0));
    return country;
}

// The country an address names itself: its last piece ("Österreich", "AT",
// "United Kingdom"), which is then taken off, or a prefix before the postcode.
std::optional<QString> named_country(QStringList &pieces) {
    if (pieces.isEmpty()) {
        return std::nullopt;
    }
    if (auto country = country_code_of_name(pieces.last())) {
        pieces.removeLast();
        // "A-1010 Wien, Österreich": the prefix says the same again.
        take_prefix(pieces, country);
        return country;
    }
    return take_prefix(pieces);
}

bool has_digit(const QString &text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

QString example_text(const QString &country) {
    const PostcodeForm *form = postcode_form(country);
    return form ? QStringLiteral(" in der Form „%1“").arg(form->example) : QString();
}

}  // namespace

facturx::DataMap _party_address(const QString &name, const QString &address, const QString &label,
                                const QString &tax_id, const QString &vat_id) {
    const QStringList lines = address_lines(address);
    const QString party_name = checked_name(name, lines, label);
    GermanProblem problem = GermanProblem::none;
    const AddressParts parts = german_address(lines, problem);
    if (problem != GermanProblem::none) {
        throw_german_problem(problem, label);
    }
    return party_map(party_name, parts, GERMANY, tax_id, vat_id);
}

bool address_names_country(const QString &address) {
    QStringList pieces = address_pieces(address_lines(address));
    return named_country(pieces).has_value();
}

facturx::DataMap _buyer_address(const QString &name, const QString &address, const QString &label,
                                const QString &tax_id, const QString &vat_id,
                                const QString &country_vat_id) {
    const QStringList lines = address_lines(address);
    const QString party_name = checked_name(name, lines, label);
    QStringList pieces = address_pieces(lines);
    const std::optional<QString> named = named_country(pieces);
    const auto foreign = [&](const QString &code) -> std::optional<AddressParts> {
        const PostcodeForm *form = postcode_form(code);
        return form ? read_foreign_address(pieces, *form) : std::nullopt;
    };
    const auto checked = [&](const AddressParts &found, const QString &code) {
        if (found.street.isEmpty()) {
            throw ExportPreflightError(missing_street(label));
        }
        return party_map(party_name, found, code, tax_id, vat_id);
    };

    if (named && *named != GERMANY) {
        if (const auto found = foreign(*named)) {
            return checked(*found, *named);
        }
        throw ExportPreflightError(
            label + QStringLiteral(": Postleitzahl und Ort konnten für %1 nicht sicher erkannt "
                                   "werden. Bitte PLZ und Ort%2 angeben.")
                        .arg(german_country_name(*named), example_text(*named)));
    }
    // Without a country named, an address that reads as a German one stays German,
    // as it always was; one that does not may be in the VAT id's country.
    GermanProblem problem = GermanProblem::none;
    const AddressParts parts = german_address(lines, problem);
    if (problem == GermanProblem::none) {
        return party_map(party_name, parts, GERMANY, tax_id, vat_id);
    }
    if (!named && problem == GermanProblem::postcode) {
        if (const auto country = country_code_of_vat_id(country_vat_id);
            country && *country != GERMANY) {
            if (const auto found = foreign(*country)) {
                return checked(*found, *country);
            }
            throw ExportPreflightError(
                label + QStringLiteral(": Postleitzahl und Ort konnten für %1 (Land der "
                                       "USt-IdNr.) nicht sicher erkannt werden. Bitte PLZ und "
                                       "Ort%2 angeben oder das Land der Anschrift in ihre letzte "
                                       "Zeile schreiben, z. B. „Österreich“.")
                            .arg(german_country_name(*country), example_text(*country)));
        }
        // A last piece without digits may be a country we do not know.
        if (!pieces.isEmpty() && !has_digit(pieces.last())) {
            throw ExportPreflightError(
                missing_postcode(label) +
                QStringLiteral(" Liegt die Anschrift im Ausland, bitte das Land in die letzte "
                               "Zeile der Anschrift schreiben, z. B. „Österreich“ oder „AT“."));
        }
    }
    throw_german_problem(problem, label);
}

}  // namespace tarvello::zugferd_export
