// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/text_helpers.h"

#include <QHash>

#include <algorithm>

namespace tarvello::parser {

const QString AMOUNT = QStringLiteral(R"(-?(?:\d{1,3}(?:\.\d{3})+|\d+)[,.]\d{2})");
// A match may start where a digit run starts, where the search starts (\G), or
// where a thousands group can start; at any other digit inside a run the
// amount found from the run's start is the same or none.
const QString AMOUNT_GUARDED =
    QStringLiteral(R"(-?(?:(?<!\d)|\G|(?=\d{1,3}\.\d{3}))(?:\d{1,3}(?:\.\d{3})+|\d+)[,.]\d{2})");
const QRegularExpression AMOUNT_RE(AMOUNT_GUARDED, kSensitive);

const QString NUMBER_FORM = QStringLiteral(R"(\d+(?:[.,]\d+)?)");
const QString GERMAN_DATE = QStringLiteral(R"(\d{1,2}[./]\d{1,2}[./]\d{4})");
const QString ISO_DATE = QStringLiteral(R"(\d{4}-\d{2}-\d{2})");

namespace {

bool is_line_break(char16_t c) {
    switch (c) {
        case u'\n':
        case u'\r':
        case u'\v':
        case u'\f':
        case 0x1c:
        case 0x1d:
        case 0x1e:
        case 0x85:
        case 0x2028:
        case 0x2029:
            return true;
        default:
            return false;
    }
}

}  // namespace

namespace {

bool is_word_character(QChar c) {
    return c.isLetter() || c.category() == QChar::Number_DecimalDigit || c == QLatin1Char('_');
}

}  // namespace

QString with_word_boundaries(const QString &pattern) {
    static const QString word = QStringLiteral(R"([\p{L}\p{Nd}_])");
    static const QString boundary = QStringLiteral(R"((?:(?<=%1)(?!%1)|(?<!%1)(?=%1)))").arg(word);
    // Beside a plain word character of the pattern one side of the boundary is known, and the
    // one-sided test is cheaper to search with.
    static const QString word_starts = QStringLiteral("(?<!%1)").arg(word);
    static const QString word_ends = QStringLiteral("(?!%1)").arg(word);
    const auto plain_word_character = [&pattern](qsizetype at) {
        return at >= 0 && at < pattern.size() && is_word_character(pattern.at(at)) &&
               (at == 0 || pattern.at(at - 1) != QLatin1Char('\\'));
    };
    const auto may_be_skipped = [&pattern](qsizetype at) {
        return at < pattern.size() && QStringLiteral("?*{").contains(pattern.at(at));
    };
    QString result;
    result.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c != QLatin1Char('\\') || i + 1 == pattern.size()) {
            result.append(c);
            continue;
        }
        // An escape: \b becomes the boundary, anything else (\\ included) stays as written.
        const QChar escaped = pattern.at(++i);
        if (escaped != QLatin1Char('b')) {
            result.append(c).append(escaped);
        } else if (plain_word_character(i + 1) && !may_be_skipped(i + 2)) {
            result.append(word_starts);
        } else if (plain_word_character(i - 2)) {
            result.append(word_ends);
        } else {
            result.append(boundary);
        }
    }
    return result;
}

namespace {

// The lines of the text a thread's recognisers work on. The kept copy shares
// the text's data, so the text cannot change while it is kept: the same data
// is the same text.
struct KeptLines {
    QString text;
    QStringList lines;
    QList<qsizetype> starts;  // where each line starts in the text

    bool holds(const QString &other) const {
        return text.isSharedWith(other) && text.constData() == other.constData() &&
               text.size() == other.size();
    }
};

KeptLines lines_of(const QString &text) {
    KeptLines kept{text, {}, {}};
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        if (!is_line_break(c)) {
            continue;
        }
        kept.lines.append(text.mid(start, i - start));
        kept.starts.append(start);
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == QLatin1Char('\n')) {
            ++i;
        }
        start = i + 1;
    }
    if (start < size) {
        kept.lines.append(text.mid(start));
        kept.starts.append(start);
    }
    return kept;
}

const KeptLines &kept_lines(const QString &text) {
    thread_local KeptLines kept;
    if (!kept.holds(text)) {
        kept = lines_of(text);
    }
    return kept;
}

}  // namespace

QStringList _split_lines(const QString &text) { return kept_lines(text).lines; }

QStringList every_line_cleaned(const QString &text) {
    thread_local KeptLines kept;
    if (!kept.holds(text)) {
        QStringList lines = _split_lines(text);
        for (QString &line : lines) {
            line = _clean_line(line);
        }
        kept = KeptLines{text, lines, {}};
    }
    return kept.lines;
}

QList<bool> lines_holding(const QString &text, const QRegularExpression &words) {
    const QList<qsizetype> &starts = kept_lines(text).starts;
    QList<bool> holding(starts.size(), false);
    QRegularExpressionMatchIterator it = words.globalMatch(text);
    while (it.hasNext()) {
        const qsizetype at = it.next().capturedStart();
        const auto line = std::upper_bound(starts.begin(), starts.end(), at) - starts.begin() - 1;
        if (line >= 0 && line < holding.size()) {
            holding[line] = true;
        }
    }
    return holding;
}

namespace {

// No whitespace at the ends and none but single spaces inside.
bool is_clean(const QString &line) {
    bool after_space = true;
    for (const QChar c : line) {
        if (c == QLatin1Char(' ')) {
            if (after_space) {
                return false;
            }
            after_space = true;
        } else if (c.isSpace()) {
            return false;
        } else {
            after_space = false;
        }
    }
    return !after_space || line.isEmpty();
}

}  // namespace

QString _clean_line(const QString &line) {
    // Most lines reach here clean already (the recognisers clean each line
    // once and pass it on); those are shared instead of copied.
    if (is_clean(line)) {
        return line;
    }
    QString cleaned;
    cleaned.reserve(line.size());
    bool pending_space = false;
    for (const QChar c : line) {
        if (c.isSpace()) {
            pending_space = !cleaned.isEmpty();
            continue;
        }
        if (pending_space) {
            cleaned.append(QLatin1Char(' '));
            pending_space = false;
        }
        cleaned.append(c);
    }
    return cleaned;
}

QString normalise_date(const QString &value) {
    static const QRegularExpression iso(QStringLiteral(R"(\A%1\z)").arg(ISO_DATE), kSensitive);
    static const QRegularExpression german(
        QStringLiteral(R"(\A(\d{1,2})[./](\d{1,2})[./](\d{4})\z)"), kSensitive);
    const QString trimmed = value.trimmed();
    if (iso.match(trimmed).hasMatch()) {
        return trimmed;
    }
    const QRegularExpressionMatch m = german.match(trimmed);
    if (!m.hasMatch()) {
        return trimmed;
    }
    const auto two_digits = [](const QString &part) {
        return part.rightJustified(2, QLatin1Char('0'));
    };
    return m.captured(3) + QLatin1Char('-') + two_digits(m.captured(2)) + QLatin1Char('-') +
           two_digits(m.captured(1));
}

QString _amount(const QString &value) {
    QString cleaned;
    cleaned.reserve(value.size());
    for (const QChar c : value) {
        if (!c.isSpace()) {
            cleaned.append(c);
        }
    }
    cleaned.remove(QStringLiteral("€"));
    cleaned.remove(QStringLiteral("EUR"));
    return cleaned.trimmed();
}

QList<QRegularExpressionMatch> _all_amounts(const QString &line) {
    QList<QRegularExpressionMatch> amounts;
    QRegularExpressionMatchIterator it = AMOUNT_RE.globalMatch(line);
    while (it.hasNext()) {
        amounts.append(it.next());
    }
    return amounts;
}

QString _find_amount(const QString &text, const QString &labels) {
    // Labels come from a handful of fixed call sites; each gets its pattern once.
    static QHash<QString, QRegularExpression> patterns;
    auto found = patterns.constFind(labels);
    if (found == patterns.constEnd()) {
        // Only colons and whitespace may precede the amount, and neither can
        // start one, so the run is taken possessively.
        const QString pattern =
            QStringLiteral(R"((?:%1)[:\s]*+(?:EUR\s*+)?(%2))").arg(labels, AMOUNT_GUARDED);
        found = patterns.insert(labels, QRegularExpression(pattern, kInsensitive));
    }
    QString last;
    QRegularExpressionMatchIterator it = found->globalMatch(text);
    while (it.hasNext()) {
        last = it.next().captured(1);
    }
    return _amount(last);
}

}  // namespace tarvello::parser
