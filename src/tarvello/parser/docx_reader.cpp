// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/docx_reader.h"

#include "tarvello/io/zip_reader.h"
#include "tarvello/parser/input_file.h"
#include "tarvello/parser/text_helpers.h"
#include "tarvello/parser/xml_part.h"

#include <QFile>
#include <QSet>

namespace tarvello::parser {

namespace {

// Turns a DOCX archive into plain text lines and a list of tables. read_docx_file hands the file's
// bytes to a ZIP reader, and read_word_document parses the main document, header and footer parts
// in that order. ParagraphCollector walks each parsed tree for its lines, and body_tables walks
// the main document's tree a second time, so text in a table can show up in both results. One set
// of seen lines and one list of chunks span all three parts, so a header line that repeats a body
// line is dropped.
constexpr qsizetype kLongestLine = 180;

bool is_word(const xmlNode *node, const char *name) {
    return is_element(node, WORD_NAMESPACE, name);
}

// Every paragraph in document order, an enclosing one before those nested in
// it; each gets the text of all text elements inside it, nested ones too, and
// a line feed for each line break. Paragraphs in table cells are marked: a
// cell's text is its own even where it repeats another.
class ParagraphCollector {
public:
    struct Line {
        QString text;
        bool in_cell = false;
    };

    // Walks the tree depth first. open_ is the stack of paragraphs around the current node, kept
    // as indexes because lines_ may move its elements when it grows.
    void visit(const xmlNode *node) {
        for (const xmlNode *child = node->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE) {
                continue;
            }
            if (is_word(child, "t")) {
                append(own_text(child));
            } else if (is_word(child, "br") || is_word(child, "cr")) {
                append(QStringLiteral("\n"));
            }
            const bool paragraph = is_word(child, "p");
            const bool cell = is_word(child, "tc");
            if (paragraph) {
                // The size is taken before the append, so it is the index of the line added next:
                // with two lines stored, the new one is 2.
                open_.append(lines_.size());
                lines_.append({QString(), cells_ > 0});
            }
            // A counter and not a flag: leaving a cell of a nested table must not unmark the
            // paragraphs that follow in the outer cell. The bool adds 1 or 0.
            cells_ += cell;
            visit(child);
            cells_ -= cell;
            if (paragraph) {
                open_.removeLast();
            }
        }
    }

    const QList<Line> &lines() const { return lines_; }

private:
    // Text met outside any paragraph is dropped, because open_ is then empty.
    void append(const QString &text) {
        for (const qsizetype open : open_) {
            lines_[open].text += text;
        }
    }

    QList<Line> lines_;
    QList<qsizetype> open_;
    int cells_ = 0;
};

// A paragraph's text inside a table cell: tabs and breaks as characters,
// paragraphs nested in text boxes left out.
void append_run_text(const xmlNode *node, QString &text) {
    for (const xmlNode *child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || is_word(child, "p")) {
            continue;
        }
        if (is_word(child, "t")) {
            text += own_text(child);
        } else if (is_word(child, "tab")) {
            text += QLatin1Char('\t');
        } else if (is_word(child, "br") || is_word(child, "cr")) {
            text += QLatin1Char('\n');
        } else {
            // Any other element, such as a run, is a wrapper whose text may lie at any depth.
            append_run_text(child, text);
        }
    }
}

// An empty paragraph still adds an entry, so "A", an empty paragraph and "B" give "A", a blank
// line and "B".
QString cell_text(const xmlNode *cell) {
    QStringList paragraphs;
    for_each_child(cell, WORD_NAMESPACE, "p", [&](xmlNode *paragraph) {
        QString text;
        append_run_text(paragraph, text);
        paragraphs.append(text);
    });
    return paragraphs.join(QLatin1Char('\n'));
}

// A cell spanning several grid columns is repeated, so that one index means
// one column in every row of the table.
int grid_span(const xmlNode *cell) {
    const xmlNode *span =
        first_child(first_child(cell, WORD_NAMESPACE, "tcPr"), WORD_NAMESPACE, "gridSpan");
    const int columns = span ? attribute(span, "val", WORD_NAMESPACE).toInt() : 1;
    // toInt gives 0 for a missing or unreadable value, which the lower bound lifts to 1. The upper
    // bound limits how many copies one cell can ask for.
    return qBound(1, columns, 64);
}

QList<QList<QStringList>> body_tables(const xmlNode *root) {
    QList<QList<QStringList>> tables;
    for_each_child(first_child(root, WORD_NAMESPACE, "body"), WORD_NAMESPACE, "tbl",
                   [&](xmlNode *table) {
                       QList<QStringList> rows;
                       for_each_child(table, WORD_NAMESPACE, "tr", [&](xmlNode *row) {
                           QStringList cells;
                           for_each_child(row, WORD_NAMESPACE, "tc", [&](xmlNode *cell) {
                               const QString text = cell_text(cell);
                               // A cell spanning three columns followed by a plain one gives four
                               // entries, so the plain cell has index 3.
                               for (int i = grid_span(cell); i > 0; --i) {
                                   cells.append(text);
                               }
                           });
                           rows.append(cells);
                       });
                       tables.append(rows);
                   });
    return tables;
}

// Skips the second half of each surrogate pair, so a character outside the basic plane counts once
// although QString stores it in two units.
qsizetype code_points(const QString &text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        count += !text.at(i).isLowSurrogate();
    }
    return count;
}

}  // namespace

WordDocument read_word_document(const io::ZipReader &archive, const QString &name) {
    WordDocument document;
    QStringList chunks;
    QSet<QString> seen;
    // The main document comes first, so its wording and position win over a repeat in the header
    // or footer. An absent part is skipped without an error.
    for (const char *part : {"word/document.xml", "word/header1.xml", "word/footer1.xml"}) {
        const QString entry = QString::fromLatin1(part);
        if (!archive.contains(entry)) {
            continue;
        }
        const XmlPart xml(archive.read(entry), name, entry);
        ParagraphCollector collector;
        collector.visit(xml.root());
        for (const ParagraphCollector::Line &line : collector.lines()) {
            // A paragraph with line breaks falls into several chunks, and each is trimmed,
            // measured and compared by itself.
            for (const QString &part : line.text.split(QLatin1Char('\n'))) {
                const QString chunk = part.trimmed();
                if (chunk.isEmpty() || code_points(chunk) > kLongestLine) {
                    continue;
                }
                // The key serves the comparison alone; the chunk goes out in its own spelling.
                const QString key = _clean_line(chunk).toCaseFolded();
                // A cell's line is kept even when seen, but its key is still stored: "Summe" in a
                // cell suppresses a later "SUMME" outside a table, while a second cell with
                // "Summe" stays.
                if (line.in_cell || !seen.contains(key)) {
                    seen.insert(key);
                    chunks.append(chunk);
                }
            }
        }
        if (entry == QLatin1String("word/document.xml")) {
            document.tables = body_tables(xml.root());
        }
    }
    document.text = chunks.join(QLatin1Char('\n'));
    return document;
}

WordDocument read_docx_file(const QByteArray &path) {
    InputFile file(path);
    const QString name = file.name();
    const io::ZipReader archive(file.release(), name);
    return read_word_document(archive, name);
}

QString _extract_docx_text(const QString &path) {
    return read_docx_file(QFile::encodeName(path)).text;
}

}  // namespace tarvello::parser
