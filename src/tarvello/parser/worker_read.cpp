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
#include <vector>

namespace tarvello::parser {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTickMilliseconds = 50;
constexpr int kReplyDescriptor = 3;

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
          folder + QStringLiteral("/../libexec/quittora/quittora-reader"),
          QStringLiteral(QUITTORA_READER_BUILD_PATH)}) {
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
    Worker worker(reader_program(),
                  {QByteArray(1, char(kind)), QByteArray::number(limits.memory_bytes), path});
    const Clock::time_point deadline = Clock::now() + limits.time;
    QByteArray buffer;
    Reply reply;
    std::pair<int, int> progress{0, 0};
    std::pair<int, int> told{-1, -1};
    Clock::time_point last_told;
    bool open = true;
    while (open && !reply.complete) {
        // The caller hears from the read at every tick and at every new page,
        // but not at every chunk of a fast reply.
        const Clock::time_point now = Clock::now();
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
        pollfd wanted{worker.reply(), POLLIN, 0};
        const int ready = ::poll(&wanted, 1, int(qMin<qint64>(left.count(), kTickMilliseconds)));
        if (ready <= 0) {
            continue;
        }
        char chunk[64 * 1024];
        const ssize_t got = ::read(worker.reply(), chunk, sizeof chunk);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (got <= 0) {
            open = false;
        } else {
            if (buffer.size() + got > limits.reply_bytes) {
                throw ImportError(too_complex(name));
            }
            buffer.append(chunk, qsizetype(got));
            take_frames(buffer, reply, progress);
        }
    }
    const int status = worker.wait();
    if (!reply.error.isEmpty()) {
        throw ImportError(reply.error.toStdString());
    }
    if (!reply.complete || reply.too_complex || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw ImportError(too_complex(name));
    }
    if (control.progress) {
        control.progress(progress.first, progress.second);
    }
    return deserialised(reply.result, name);
}

}  // namespace tarvello::parser
