// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Street, postcode and town of an address abroad, by its country's postcode form.
#include "tarvello/zugferd_export/foreign_address.h"

#include "tarvello/core/strip_ends.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace tarvello::zugferd_export {

namespace {

const QString kComma = QStringLiteral(",");

struct FormExpressions {
    QRegularExpression before_town;     // "[street ]1010 Wien"
    QRegularExpression after_town;      // "London SW1A 1AA", "New York NY 10001"
    QRegularExpression postcode_alone;  // "SW1A 1AA", "NY 10001" after a piece with the town
};

QRegularExpression expression(const QString &pattern) {
    return QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption);
}

// Compiled once per form: the forms are a fixed table.
const FormExpressions &expressions(const PostcodeForm &form) {
    static QHash<const PostcodeForm *, FormExpressions> compiled;
    auto found = compiled.find(&form);
    if (found == compiled.end()) {
        const QString postcode = QStringLiteral("(") + form.postcode + QStringLiteral(")");
        const QString subdivision =
            form.subdivision.isEmpty()
                ? QStringLiteral("()")
                : QStringLiteral("(?:(") + form.subdivision + QStringLiteral(")\\s+)?");
        found = compiled.insert(
            &form,
            {expression(QStringLiteral("(?<!\\S)") + postcode + QStringLiteral("\\s+(.+)$")),
             expression(QStringLiteral("^(.*?\\S)\\s+") + subdivision + postcode +
                        QStringLiteral("$")),
             expression(QStringLiteral("^") + subdivision + postcode + QStringLiteral("$"))});
    }
    return *found;
}

bool has_letter(const QString &text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

QString joined(const QStringList &pieces) { return pieces.join(QStringLiteral(", ")); }

// Postcode and town within one piece, and what stands before them in it.
std::optional<AddressParts> read_piece(const QString &piece, const QStringList &before,
                                       const PostcodeForm &form, const FormExpressions &forms) {
    if (form.before_town) {
        const QRegularExpressionMatch match = forms.before_town.match(piece);
        const QString town = match.hasMatch() ? strip_ends(match.captured(2), kComma) : QString();
        if (has_letter(town)) {
            QStringList street = before;
            if (const QString rest = strip_ends(piece.left(match.capturedStart(1)), kComma);
                !rest.isEmpty()) {
                street << rest;
            }
            return AddressParts{joined(street), match.captured(1), town, QString()};
        }
    }
    if (form.after_town) {
        // The postcode in a piece of its own after the town's ("New York, NY 10001"), first:
        // in one piece "NY 10001" would read as the town NY.
        const QRegularExpressionMatch alone = forms.postcode_alone.match(piece);
        if (alone.hasMatch() && !before.isEmpty() && has_letter(before.last())) {
            return AddressParts{joined(before.mid(0, before.size() - 1)), alone.captured(2),
                                before.last(), alone.captured(1)};
        }
        const QRegularExpressionMatch match = forms.after_town.match(piece);
        if (match.hasMatch() && has_letter(match.captured(1))) {
            return AddressParts{joined(before), match.captured(3),
                                strip_ends(match.captured(1), kComma), match.captured(2)};
        }
    }
    return std::nullopt;
}

}  // namespace

QStringList address_pieces(const QStringList &lines) {
    QStringList pieces;
    for (const QString &line : lines) {
        for (const QString &piece : line.split(QLatin1Char(','))) {
            if (const QString trimmed = strip_ends(piece.simplified(), QString());
                !trimmed.isEmpty()) {
                pieces << trimmed;
            }
        }
    }
    return pieces;
}

std::optional<AddressParts> read_foreign_address(const QStringList &pieces,
                                                 const PostcodeForm &form) {
    if (!form.postcode.isEmpty()) {
        const FormExpressions &forms = expressions(form);
        for (qsizetype index = pieces.size() - 1; index >= 0; --index) {
            if (auto address = read_piece(pieces.at(index), pieces.mid(0, index), form, forms)) {
                return address;
            }
        }
    }
    if (form.postcode_optional && !pieces.isEmpty() && has_letter(pieces.last())) {
        return AddressParts{joined(pieces.mid(0, pieces.size() - 1)), QString(), pieces.last(),
                            QString()};
    }
    return std::nullopt;
}

}  // namespace tarvello::zugferd_export
