// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/reader_process.h"

#include "tarvello/parser/file_reading.h"
#include "tarvello/parser/input_file.h"
#include "tarvello/parser/reader_sandbox.h"
#include "tarvello/parser/recognition.h"

#include <QtEndian>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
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

// The contents the readers of the file `name` sent, of the kind asked for,
// as one.
FileContent delivered_content(const QByteArray &input, FileKind kind, int parts,
                              const QString &name) {
    // The alternatives of FileContent in the order of its variant.
    const std::size_t wanted = kind == FileKind::Pdf     ? 0
                               : kind == FileKind::Word  ? 1
                               : kind == FileKind::Excel ? 2
                                                         : 3;
    std::optional<FileContent> whole;
    qsizetype offset = 0;
    for (int part = 0; part < parts; ++part) {
        const auto delivered = next_frame(input, offset);
        if (!delivered || delivered->first != Frame::Result) {
            throw ImportError(unreadable_message(name));
        }
        FileContent content = deserialised(delivered->second, name);
        // A PDF's e-invoice comes from its first reader; the others send no pages then.
        const bool attached_einvoice =
            kind == FileKind::Pdf && !whole && std::holds_alternative<EInvoiceFile>(content);
        if ((content.index() != wanted && !attached_einvoice) || (whole && kind != FileKind::Pdf)) {
            throw ImportError(unreadable_message(name));
        }
        if (!whole) {
            whole = std::move(content);
        } else if (auto *pages = std::get_if<PdfPages>(&*whole)) {
            pages->texts += std::get<PdfPages>(content).texts;
        } else if (!std::get<PdfPages>(content).texts.isEmpty()) {
            throw ImportError(unreadable_message(name));
        }
    }
    if (!whole || offset != input.size()) {
        throw ImportError(unreadable_message(name));
    }
    return std::move(*whole);
}

// The recognisers compile their patterns at first use; the recogniser starts
// with the readers and does that while they read.
void prepare_recognisers() {
    try {
        (void)recognised(PdfPages{{QStringLiteral(
                             "Rechnung Nr. 1 vom 05.03.2016\nPos. Menge Beschreibung Einzelpreis "
                             "Gesamt\n1 2 Std. Beratung 80,00 € 160,00 €\nNetto 160,00 €")}},
                         QString());
    } catch (const std::exception &) {
    }
}

}  // namespace

int run_reader_process(int argc, char **argv) {
    if (argc != 6 || std::strlen(argv[1]) != 1) {
        return 2;
    }
    const char kind = argv[1][0];
    const QByteArray path(argv[3]);
    const rlim_t memory = rlim_t(std::strtoull(argv[2], nullptr, 10));
    const bool recognising = kind == kRecogniseKind;
    const int parts = std::atoi(argv[5]);
    const int part = recognising ? 0 : std::atoi(argv[4]);
    if (parts < 1 || part < 0 || part >= parts || (recognising && std::strlen(argv[4]) != 1)) {
        return 2;
    }
    enter_reader_sandbox(recognising ? QByteArray() : path, memory);
    try {
        if (recognising) {
            prepare_recognisers();
            const QString name = display_name(path);
            const Extraction record = recognised(
                delivered_content(standard_input(), FileKind(argv[4][0]), parts, name), name);
            write_all(frame(Frame::Result, serialised(record)));
        } else {
            const FileContent content =
                read_file_content(path, FileKind(kind), send_progress, part, parts);
            write_all(frame(Frame::Result, serialised(content)));
        }
    } catch (const std::bad_alloc &) {
        write_all(frame(Frame::TooComplex, {}));
    } catch (const std::exception &error) {
        write_all(frame(Frame::Error, QByteArray(error.what())));
    }
    return 0;
}

}  // namespace tarvello::parser
