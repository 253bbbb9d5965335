// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/reader_process.h"

#include "tarvello/parser/input_file.h"
#include "tarvello/parser/reader_sandbox.h"
#include "tarvello/parser/recognition.h"

#include <QtEndian>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <optional>

namespace tarvello::parser {

namespace {

void write_all(const QByteArray &bytes) {
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(kReplyDescriptor, data, size_t(left));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            std::_Exit(3);  // the program stopped listening
        }
        data += written;
        left -= written;
    }
}

void send_progress(int done, int total) {
    QByteArray numbers(8, Qt::Uninitialized);
    qToLittleEndian<qint32>(done, numbers.data());
    qToLittleEndian<qint32>(total, numbers.data() + 4);
    write_all(frame(Frame::Progress, numbers));
}

// Everything on descriptor 0 up to its end.
QByteArray standard_input() {
    QByteArray bytes;
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(0, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return bytes;
        }
        bytes.append(chunk, qsizetype(got));
    }
}

// The content of the whole file `name`: `own` of part 0 and the contents the
// other parts sent in `input`, of the kind asked for, as one.
FileContent whole_content(FileContent own, const QByteArray &input, FileKind kind, int parts,
                          const QString &name) {
    // The alternatives of FileContent in the order of its variant.
    const std::size_t wanted = kind == FileKind::Pdf     ? 0
                               : kind == FileKind::Word  ? 1
                               : kind == FileKind::Excel ? 2
                                                         : 3;
    // A PDF's e-invoice comes from part 0; the other parts send no pages then.
    const bool attached_einvoice =
        kind == FileKind::Pdf && std::holds_alternative<EInvoiceFile>(own);
    if (own.index() != wanted && !attached_einvoice) {
        throw ImportError(unreadable_message(name));
    }
    qsizetype offset = 0;
    for (int part = 1; part < parts; ++part) {
        const auto delivered = next_frame(input, offset);
        if (!delivered || delivered->first != Frame::Result) {
            throw ImportError(unreadable_message(name));
        }
        const FileContent content = deserialised(delivered->second, name);
        const auto *pages = std::get_if<PdfPages>(&content);
        if (kind != FileKind::Pdf || !pages) {
            throw ImportError(unreadable_message(name));
        }
        if (auto *whole = std::get_if<PdfPages>(&own)) {
            whole->texts += pages->texts;
        } else if (!pages->texts.isEmpty()) {
            throw ImportError(unreadable_message(name));
        }
    }
    if (offset != input.size()) {
        throw ImportError(unreadable_message(name));
    }
    return own;
}

// Compiling a pattern to machine code pays on long texts only: on a page or
// two it costs more than all the matching. Qt decides at the first pattern
// the process compiles, which but for an Excel file is in the recognisers.
void compile_patterns_for(qsizetype characters) {
    constexpr qsizetype kLongText = 20000;
    qputenv("QT_ENABLE_REGEXP_JIT", characters < kLongText ? "0" : "1");
}

// The recognisers compile their patterns at first use; part 0 of a long PDF
// does that while the later parts start.
void prepare_recognisers() {
    compile_patterns_for(std::numeric_limits<qsizetype>::max());
    try {
        (void)recognised(PdfPages{{QStringLiteral(
                             "Rechnung Nr. 1 vom 05.03.2016\nPos. Menge Beschreibung Einzelpreis "
                             "Gesamt\n1 2 Std. Beratung 80,00 € 160,00 €\nNetto 160,00 €")}},
                         QString());
    } catch (const std::exception &) {
    }
}

}  // namespace

void answer_as_first_part(PartContent own, FileKind kind, int parts, const QByteArray &path) {
    try {
        const QString name = display_name(path);
        const FileContent content =
            own.whole ? std::move(own.content)
                      : whole_content(std::move(own.content), standard_input(), kind, parts, name);
        compile_patterns_for(content_characters(content));
        write_all(frame(Frame::Result, serialised(recognised(content, name))));
    } catch (const std::bad_alloc &) {
        write_all(frame(Frame::TooComplex, {}));
    } catch (const std::exception &error) {
        write_all(frame(Frame::Error, QByteArray(error.what())));
    }
}

int run_reader_process(int argc, char **argv) {
    if (argc != 6 || std::strlen(argv[1]) != 1) {
        return 2;
    }
    const FileKind kind = FileKind(argv[1][0]);
    const QByteArray path(argv[3]);
    const rlim_t memory = rlim_t(std::strtoull(argv[2], nullptr, 10));
    const int part = std::atoi(argv[4]);
    const int parts = std::atoi(argv[5]);
    if (parts < 1 || part < 0 || part >= parts) {
        return 2;
    }
    enter_reader_sandbox(path, memory);
    std::optional<PartContent> content;
    try {
        content = read_file_content(path, kind, send_progress, part, parts, [] {
            write_all(frame(Frame::Shared, {}));
            prepare_recognisers();
        });
        if (part > 0) {
            write_all(frame(Frame::Result, serialised(content->content)));
        }
    } catch (const std::bad_alloc &) {
        write_all(frame(Frame::TooComplex, {}));
    } catch (const std::exception &error) {
        write_all(frame(Frame::Error, QByteArray(error.what())));
    }
    if (part == 0 && content) {
        answer_as_first_part(std::move(*content), kind, parts, path);
    }
    return 0;
}

}  // namespace tarvello::parser
