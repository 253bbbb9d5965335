// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The preflight's reading of a party: name, street lines, postcode and town.
#include "tarvello/zugferd_export/preflight.h"

#include "tarvello/core/strip_ends.h"

#include <QRegularExpression>
#include <QStringList>

namespace tarvello::zugferd_export {

namespace {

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

}  // namespace

facturx::DataMap _party_address(const QString &name, const QString &address, const QString &label,
                                const QString &tax_id, const QString &vat_id) {
    static const QRegularExpression postcode_line(QStringLiteral("^([0-9]{5})\\s+(.+)$"),
                                                  QRegularExpression::UseUnicodePropertiesOption);
    const QString party_name = name.trimmed();
    if (party_name.isEmpty()) {
        throw ExportPreflightError(label + QStringLiteral(": Name fehlt."));
    }
    QStringList lines;
    const QStringList given = address_lines(address);
    if (given.isEmpty()) {
        throw ExportPreflightError(label + QStringLiteral(": Adresse fehlt."));
    }
    for (const QString &line : given) {
        lines << split_at_postcode(line);
    }

    QRegularExpressionMatch postcode_match;
    qsizetype postcode_index = 0;
    while (postcode_index < lines.size() &&
           !(postcode_match = postcode_line.match(lines.at(postcode_index))).hasMatch()) {
        ++postcode_index;
    }
    if (postcode_index == lines.size()) {
        throw ExportPreflightError(label + QStringLiteral(": Postleitzahl und Ort konnten nicht "
                                                          "sicher erkannt werden. Bitte PLZ und "
                                                          "Ort angeben."));
    }
    if (postcode_index == 0) {
        throw ExportPreflightError(
            label + QStringLiteral(": Straße/Hausnummer fehlt vor der PLZ-/Ort-Zeile."));
    }

    facturx::DataMap party;
    party.insert(QStringLiteral("name"), party_name);
    party.insert(QStringLiteral("addr_l1"),
                 lines.mid(0, postcode_index).join(QStringLiteral(", ")));
    party.insert(QStringLiteral("postcode"), postcode_match.captured(1));
    party.insert(QStringLiteral("city"), postcode_match.captured(2).trimmed());
    party.insert(QStringLiteral("country_code"), QStringLiteral("DE"));
    if (const QString tax = tax_id.trimmed(); !tax.isEmpty()) {
        party.insert(QStringLiteral("tax_identifier"), tax);
    }
    if (const QString vat = vat_id.trimmed(); !vat.isEmpty()) {
        party.insert(QStringLiteral("vat_identifier"), vat);
    }
    return party;
}

}  // namespace tarvello::zugferd_export
