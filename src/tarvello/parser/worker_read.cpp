// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/worker_read.h"

#include "tarvello/parser/input_file.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

namespace tarvello::parser {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTickMilliseconds = 50;
constexpr int kReplyDescriptor = 3;
constexpr int kPdfWorkers = 2;

std::string too_complex(const QString &name) {
    return quoted_name(name) + " ist zu komplex, um gelesen zu werden.";
}

// A running worker; killed and reaped however the read ends.
class Worker {
public:
    Worker(const QByteArray &program, const QList<QByteArray> &arguments) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            throw std::bad_alloc();
        }
        // Above the descriptor the worker answers on, so that the move to 3
        // clears the close-on-exec flag.
        reply_ = ::fcntl(ends[0], F_DUPFD_CLOEXEC, 10);
        const int child_end = ::fcntl(ends[1], F_DUPFD_CLOEXEC, 10);
        ::close(ends[0]);
        ::close(ends[1]);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, child_end, kReplyDescriptor);
        QList<QByteArray> words = {program};
        words += arguments;
        std::vector<char *> argv;
        for (QByteArray &word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        char *no_environment[] = {nullptr};
        const int failed = ::posix_spawn(&pid_, program.constData(), &actions, nullptr, argv.data(),
                                         no_environment);
        posix_spawn_file_actions_destroy(&actions);
        ::close(child_end);
        if (failed != 0 || reply_ < 0) {
            pid_ = -1;
            ::close(reply_);
            throw ImportError(
                "Das Lesemodul „quittora-reader“ konnte nicht gestartet werden. Bitte "
                "installieren Sie Quittora neu.");
        }
    }

    ~Worker() {
        ::close(reply_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }

    int reply() const { return reply_; }

    // Blocks until the worker has ended; its wait status.
    int wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
    int reply_ = -1;
};

struct Reply {
    QByteArray result;
    QByteArray error;
    bool too_complex = false;
    bool complete = false;
    bool counted = false;  // a progress frame has come
};

struct Running {
    std::unique_ptr<Worker> worker;
    QByteArray buffer;  // frames not yet complete
    Reply reply;
    std::pair<int, int> progress{0, 0};
    bool open = true;
};

// Takes the complete frames off the front of `buffer`.
void take_frames(QByteArray &buffer, Reply &reply, std::pair<int, int> &progress) {
    qsizetype offset = 0;
    while (buffer.size() - offset >= kFrameHeader) {
        const quint64 length = qFromLittleEndian<quint64>(buffer.constData() + offset + 1);
        if (length > quint64(buffer.size() - offset - kFrameHeader)) {
            break;
        }
        const QByteArray payload = buffer.mid(offset + kFrameHeader, qsizetype(length));
        switch (Frame(buffer.at(offset))) {
            case Frame::Progress:
                if (payload.size() == 8) {
                    reply.counted = true;
                    progress = {qFromLittleEndian<qint32>(payload.constData()),
                                qFromLittleEndian<qint32>(payload.constData() + 4)};
                }
                break;
            case Frame::Result:
                reply.result = payload;
                reply.complete = true;
                break;
            case Frame::Error:
                reply.error = payload;
                reply.complete = true;
                break;
            case Frame::TooComplex:
                reply.too_complex = true;
                reply.complete = true;
                break;
        }
        offset += kFrameHeader + qsizetype(length);
    }
    buffer.remove(0, offset);
}

}  // namespace

QByteArray reader_program() {
    const QString running = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString folder = QFileInfo(running).path();
    for (const QString &candidate :
         {folder + QStringLiteral("/quittora-reader"),
          folder + QStringLiteral("/../libexec/quittora/quittora-reader")}) {
        const QByteArray path = QFile::encodeName(candidate);
        if (::access(path.constData(), X_OK) == 0) {
            return path;
        }
    }
    throw ImportError(
        "Das Lesemodul „quittora-reader“ wurde nicht gefunden. Bitte installieren Sie Quittora "
        "neu.");
}

FileContent read_in_worker(const QByteArray &path, FileKind kind, const ExtractionControl &control,
                           const ReadLimits &limits) {
    const QString name = display_name(path);
    // Poppler reads one page at a time; two workers read the two halves of a
    // PDF side by side.
    const int parts = kind == FileKind::Pdf ? kPdfWorkers : 1;
    const QByteArray program = reader_program();
    std::vector<Running> running(parts);
    for (int part = 0; part < parts; ++part) {
        running[part].worker = std::make_unique<Worker>(
            program,
            QList<QByteArray>{QByteArray(1, char(kind)), QByteArray::number(limits.memory_bytes),
                              path, QByteArray::number(part), QByteArray::number(parts)});
    }
    const Clock::time_point deadline = Clock::now() + limits.time;
    // Pages read by all workers; the total stays unknown (0) until each
    // worker has counted its pages.
    const auto total_progress = [&running] {
        std::pair<int, int> sum{0, 0};
        bool counted = true;
        for (const Running &worker : running) {
            sum.first += worker.progress.first;
            sum.second += worker.progress.second;
            counted = counted && worker.reply.counted;
        }
        return counted ? sum : std::make_pair(sum.first, 0);
    };
    qint64 received = 0;
    std::pair<int, int> told{-1, -1};
    Clock::time_point last_told;
    for (;;) {
        std::vector<pollfd> wanted;
        std::vector<Running *> owners;
        for (Running &worker : running) {
            if (worker.open && !worker.reply.complete) {
                wanted.push_back({worker.worker->reply(), POLLIN, 0});
                owners.push_back(&worker);
            }
        }
        if (wanted.empty()) {
            break;
        }
        // The caller hears from the read at every tick and at every new page,
        // but not at every chunk of a fast reply.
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
            throw ImportError(too_complex(name));
        }
        if (::poll(wanted.data(), nfds_t(wanted.size()),
                   int(qMin<qint64>(left.count(), kTickMilliseconds))) <= 0) {
            continue;
        }
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            if (wanted[i].revents == 0) {
                continue;
            }
            Running &worker = *owners[i];
            char chunk[64 * 1024];
            const ssize_t got = ::read(wanted[i].fd, chunk, sizeof chunk);
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
                continue;
            }
            if (got <= 0) {
                worker.open = false;
                continue;
            }
            received += got;
            if (received > limits.reply_bytes) {
                throw ImportError(too_complex(name));
            }
            worker.buffer.append(chunk, qsizetype(got));
            take_frames(worker.buffer, worker.reply, worker.progress);
        }
    }
    for (Running &worker : running) {
        const int status = worker.worker->wait();
        if (!worker.reply.error.isEmpty()) {
            throw ImportError(worker.reply.error.toStdString());
        }
        if (!worker.reply.complete || worker.reply.too_complex || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            throw ImportError(too_complex(name));
        }
    }
    if (control.progress) {
        const std::pair<int, int> progress = total_progress();
        control.progress(progress.first, progress.second);
    }
    FileContent content = deserialised(running.front().reply.result, name);
    // A PDF's e-invoice comes whole from the first worker.
    for (int part = 1; part < parts && std::holds_alternative<PdfPages>(content); ++part) {
        const FileContent more = deserialised(running[part].reply.result, name);
        std::get<PdfPages>(content).texts += std::get<PdfPages>(more).texts;
    }
    return content;
}

}  // namespace tarvello::parser
