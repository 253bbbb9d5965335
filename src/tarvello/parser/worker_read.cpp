// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/worker_read.h"

#include "tarvello/io/helper_program.h"
#include "tarvello/parser/input_file.h"
#include "tarvello/parser/reader_process.h"
#include "tarvello/parser/recognition.h"
#include "tarvello/parser/worker_process.h"

#include <QtEndian>

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>
#include <vector>

namespace tarvello::parser {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTickMilliseconds = 50;
// A process that has answered and goes on running is up to something.
constexpr std::chrono::seconds kExitAfterAnswer{1};
// Our own messages are a line or two; a longer one did not come from us.
constexpr qsizetype kLongestMessage = 4096;

// One process of the read and what it has said so far.
struct Channel {
    std::unique_ptr<WorkerProcess> process;
    QByteArray buffer;                                   // frames not yet complete
    std::optional<std::pair<Frame, QByteArray>> answer;  // its one closing frame
    Clock::time_point answered;
    qint32 done = 0;
    qint32 total = 0;
    bool counted = false;  // a progress frame has come
    bool open = true;      // its reply channel has not ended

    bool finished() { return !open && process->ended().has_value(); }
};

// The processes of one read: the readers of the file's parts, the first of
// which turns what they all read into the record.
class ReadRun {
public:
    ReadRun(const QByteArray &program, const QByteArray &path, FileKind kind,
            const ReadLimits &limits)
        : name_(display_name(path)),
          limits_(limits),
          program_(program),
          path_(path),
          kind_(kind),
          // Poppler reads one page at a time; several readers read runs of
          // the pages of a long PDF side by side.
          parts_(kind == FileKind::Pdf ? kPdfReaders : 1) {
        readers_.reserve(std::size_t(parts_));
        start_reader(0);
    }

    Extraction run(const ExtractionControl &control) {
        const Clock::time_point deadline = Clock::now() + limits_.time;
        std::pair<int, int> told{-1, -1};
        Clock::time_point last_told;
        while (!settled()) {
            // The caller hears from the read at every tick and at every new
            // page, but not at every chunk of a fast reply.
            const Clock::time_point now = Clock::now();
            const std::pair<int, int> progress = total_progress();
            if (progress != told || now - last_told >= std::chrono::milliseconds(10)) {
                if (control.cancelled && control.cancelled()) {
                    throw ExtractionCancelled("Das Einlesen wurde abgebrochen.");
                }
                if (control.progress) {
                    control.progress(progress.first, progress.second);
                }
                told = progress;
                last_told = now;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                throw ImportError(too_complex_message(name_));
            }
            wait_and_take(int(qMin<qint64>(left.count(), kTickMilliseconds)));
        }
        if (control.progress) {
            const std::pair<int, int> progress = total_progress();
            control.progress(progress.first, progress.second);
        }
        Extraction record = deserialised_record(readers_.front().answer->second, name_);
        check_record_bounds(record, name_);
        return record;
    }

private:
    // Whether the record has come from the first reader, which ended well;
    // throws the first failure any reader reports. The others' answers go on
    // to the first as they come, in the order of their parts.
    bool settled() {
        for (Channel &reader : readers_) {
            if (reader.answer && reader.answer->first == Frame::Error) {
                const QByteArray &message = reader.answer->second;
                throw ImportError(message.size() <= kLongestMessage ? message.toStdString()
                                                                    : unreadable_message(name_));
            }
            if (reader.answer && reader.answer->first == Frame::TooComplex) {
                throw ImportError(too_complex_message(name_));
            }
            if (!reader.finished()) {
                if (reader.answer && Clock::now() - reader.answered > kExitAfterAnswer) {
                    throw ImportError(too_complex_message(name_));
                }
                continue;
            }
            const int status = *reader.process->ended();
            // Ended without its answer: killed by its memory bound or a crash.
            if (!reader.answer || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                throw ImportError(too_complex_message(name_));
            }
        }
        if (shared_ && readers_.size() == 1) {
            for (int part = 1; part < parts_; ++part) {
                start_reader(part);
            }
        }
        while (relayed_ < readers_.size() && readers_[relayed_].answer) {
            Channel &reader = readers_[relayed_++];
            pending_input_ += frame(Frame::Result, reader.answer->second);
            reader.answer->second.clear();
        }
        if (relayed_ == std::size_t(parts_) && input_sent_ == pending_input_.size()) {
            readers_.front().process->end_input();
        }
        // With the record in, what the others still do cannot change it.
        return readers_.front().finished();
    }

    // Pages read by all readers; the total stays unknown (0) until each has
    // counted its pages. Whatever a reader claims, the sum fits.
    std::pair<int, int> total_progress() const {
        qint64 done = 0;
        qint64 total = 0;
        // The later readers' pages count once they have counted them.
        bool counted = !shared_ || readers_.size() == std::size_t(parts_);
        for (const Channel &reader : readers_) {
            done += qMax<qint32>(reader.done, 0);
            total += qMax<qint32>(reader.total, 0);
            counted = counted && reader.counted;
        }
        constexpr qint64 kMost = std::numeric_limits<int>::max();
        return {int(qMin(done, kMost)), counted ? int(qMin(total, kMost)) : 0};
    }

    void wait_and_take(int milliseconds) {
        std::vector<pollfd> wanted;
        std::vector<Channel *> owners;
        bool exits_unwatched = false;
        for (Channel &reader : readers_) {
            if (reader.open) {
                wanted.push_back({reader.process->reply(), POLLIN, 0});
                owners.push_back(&reader);
            }
            if (!reader.process->ended()) {
                if (reader.process->exit_signal() >= 0) {
                    wanted.push_back({reader.process->exit_signal(), POLLIN, 0});
                    owners.push_back(nullptr);
                } else {
                    exits_unwatched = true;
                }
            }
        }
        const int input = readers_.front().process->input();
        const bool sending = input_sent_ < pending_input_.size() && input >= 0;
        if (sending) {
            wanted.push_back({input, POLLOUT, 0});
            owners.push_back(nullptr);
        }
        if (exits_unwatched && std::none_of(owners.begin(), owners.end(),
                                            [](Channel *owner) { return owner != nullptr; })) {
            milliseconds = qMin(milliseconds, 5);
        }
        if (::poll(wanted.data(), nfds_t(wanted.size()), milliseconds) <= 0) {
            return;
        }
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            if (wanted[i].revents == 0) {
                continue;
            }
            if (owners[i]) {
                take(*owners[i]);
            } else if (sending && wanted[i].fd == input) {
                send_input();
            }
        }
    }

    void take(Channel &channel) {
        char chunk[64 * 1024];
        const ssize_t got = ::read(channel.process->reply(), chunk, sizeof chunk);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            return;
        }
        if (got <= 0) {
            channel.open = false;
            return;
        }
        received_ += got;
        if (received_ > limits_.reply_bytes) {
            throw ImportError(too_complex_message(name_));
        }
        channel.buffer.append(chunk, qsizetype(got));
        qsizetype offset = 0;
        while (const auto next = next_frame(channel.buffer, offset)) {
            if (channel.answer) {
                continue;  // nothing counts after the answer
            }
            if (next->first == Frame::Shared) {
                // Only the first reader shares the pages out.
                shared_ = shared_ || &channel == &readers_.front();
            } else if (next->first == Frame::Progress) {
                if (next->second.size() == 8) {
                    channel.counted = true;
                    channel.done = qFromLittleEndian<qint32>(next->second.constData());
                    channel.total = qFromLittleEndian<qint32>(next->second.constData() + 4);
                }
            } else {
                channel.answer = next;
                channel.answered = Clock::now();
            }
        }
        channel.buffer.remove(0, offset);
    }

    void send_input() {
        Channel &first = readers_.front();
        const ssize_t sent =
            ::send(first.process->input(), pending_input_.constData() + input_sent_,
                   size_t(qMin<qsizetype>(pending_input_.size() - input_sent_, 1 << 20)),
                   MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EINTR || errno == EAGAIN)) {
            return;
        }
        // A first reader that stopped listening shows as one without an answer.
        if (sent <= 0) {
            first.process->end_input();
            relayed_ = std::size_t(parts_);
            pending_input_.clear();
            input_sent_ = 0;
            return;
        }
        input_sent_ += sent;
        if (input_sent_ == pending_input_.size()) {
            pending_input_.clear();
            input_sent_ = 0;
        }
    }

    void start_reader(int part) {
        Channel &reader = readers_.emplace_back();
        reader.process = std::make_unique<WorkerProcess>(
            program_,
            QList<QByteArray>{QByteArray(1, char(kind_)), QByteArray::number(limits_.memory_bytes),
                              path_, QByteArray::number(part), QByteArray::number(parts_)},
            part == 0 && parts_ > 1);
    }

    QString name_;
    ReadLimits limits_;
    QByteArray program_;
    QByteArray path_;
    FileKind kind_;
    int parts_;
    // Reserved for all parts: the later ones start while others are read.
    std::vector<Channel> readers_;
    bool shared_ = false;  // the first reader has shared the pages out
    // The others' answers not yet sent to the first reader, and how many
    // readers' answers have been taken for it (the first's own counts).
    QByteArray pending_input_;
    qsizetype input_sent_ = 0;
    std::size_t relayed_ = 1;
    qint64 received_ = 0;
};

}  // namespace

QByteArray reader_program() {
    const QByteArray path = io::installed_helper("quittora-reader");
    if (path.isEmpty()) {
        throw ImportError(
            "Das Lesemodul „quittora-reader“ wurde nicht gefunden. Bitte installieren Sie "
            "Quittora neu.");
    }
    return path;
}

Extraction read_in_workers(const QByteArray &path, FileKind kind, const ExtractionControl &control,
                           const ReadLimits &limits, const QByteArray &program) {
    const UntraceableWhileReading untraceable;
    ReadRun run(program, path, kind, limits);
    return run.run(control);
}

}  // namespace tarvello::parser
