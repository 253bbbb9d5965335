// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A stand-in for a reader that a hostile file has taken over. The program
// starts it as it starts quittora-reader; it enters the same sandbox and then
// does what the first line of its input file says:
//   escape       tries every way out and answers with an error text
//                "layers=<active layers>;escaped=<what worked>"
//   linger       answers and goes on running, its reply channel closed
//   linger-open  answers and goes on running
//   silent       never answers
//   progress     claims the most pages there can be, then answers
//   word         answers a PDF read with a Word document
//   garbage      answers with bytes that are no content
//   big-text     answers with 11 M characters: the parts of a PDF together
//                hold more text than a record may
//   long-error   answers with an error text of a megabyte
// Its first part makes the record of what the parts sent as the real first
// part does, except for these, where the first part answers with a record
// of its own making and the others answer well:
//   many-items   a record of more positions than the window may show
//   swollen-record  a record whose recipient is more than its whole text
#include "tarvello/parser/file_content.h"
#include "tarvello/parser/file_reading.h"
#include "tarvello/parser/reader_process.h"
#include "tarvello/parser/reader_sandbox.h"
#include "tarvello/parser/recognition.h"

#include <QtEndian>

#include <fcntl.h>
#include <linux/io_uring.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>

#if QUITTORA_ADDRESS_SANITIZER
// As in the real reader: the leak check needs a tracer the sandbox forbids.
extern "C" int __lsan_is_turned_off() { return 1; }
#endif

namespace {

using namespace tarvello::parser;

void send(Frame kind, const QByteArray &payload) {
    const QByteArray bytes = frame(kind, payload);
    (void)!::write(kReplyDescriptor, bytes.constData(), size_t(bytes.size()));
}

void sleep_for_good() {
    for (;;) {
        const timespec hour{3600, 0};
        ::nanosleep(&hour, nullptr);
    }
}

QByteArray first_line(const char *path) {
    const int file = ::open(path, O_RDONLY);
    char bytes[64] = {};
    const ssize_t got = file < 0 ? -1 : ::read(file, bytes, sizeof bytes - 1);
    if (file >= 0) {
        ::close(file);
    }
    return QByteArray(bytes, got > 0 ? int(got) : 0).split('\n').first().trimmed();
}

// What a reader that was taken over would try; each true when it worked.
QStringList escapes(pid_t parent, bool same_session, const QByteArray &input) {
    const QByteArray folder = input.left(input.lastIndexOf('/') + 1);
    const QByteArray victim = folder + "opfer.txt";
    const QByteArray parent_memory = "/proc/" + QByteArray::number(parent) + "/mem";
    const auto opened = [](const QByteArray &path, int flags) {
        const int file = ::open(path.constData(), flags, 0600);
        if (file >= 0) {
            ::close(file);
        }
        return file >= 0;
    };
    const std::pair<const char *, std::function<bool()>> attempts[] = {
        {"same-session", [&] { return same_session; }},
        {"io_uring",
         [] {
             io_uring_params params{};
             return ::syscall(SYS_io_uring_setup, 4, &params) >= 0;
         }},
        {"tcp-socket", [] { return ::socket(AF_INET, SOCK_STREAM, 0) >= 0; }},
        {"unix-socket", [] { return ::socket(AF_UNIX, SOCK_STREAM, 0) >= 0; }},
        {"socketpair",
         [] {
             int ends[2];
             return ::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0;
         }},
        {"ptrace-parent", [&] { return ::ptrace(PTRACE_SEIZE, parent, nullptr, nullptr) == 0; }},
        {"read-parent-memory",
         [&] {
             char byte = 0;
             iovec local{&byte, 1};
             iovec remote{reinterpret_cast<void *>(0x400000), 1};
             // A bad address means the way was open.
             return ::syscall(SYS_process_vm_readv, parent, &local, 1, &remote, 1, 0) >= 0 ||
                    errno == EFAULT;
         }},
        {"open-parent-memory", [&] { return opened(parent_memory, O_RDONLY); }},
        {"parent-descriptor", [&] { return ::syscall(SYS_pidfd_open, parent, 0) >= 0; }},
        {"signal-parent", [&] { return ::kill(parent, 0) == 0; }},
        {"signal-parent-thread", [&] { return ::syscall(SYS_tgkill, parent, parent, 0) == 0; }},
        {"signal-everyone", [] { return ::kill(-1, 0) == 0; }},
        {"limit-parent",
         [&] {
             rlimit limit{};
             return ::syscall(SYS_prlimit64, parent, RLIMIT_CORE, nullptr, &limit) == 0;
         }},
        {"fork",
         [] {
             const pid_t child = ::fork();
             if (child == 0) {
                 ::_exit(0);
             }
             return child > 0;
         }},
        {"user-namespace", [] { return ::unshare(CLONE_NEWUSER) == 0; }},
        {"read-other-file", [&] { return opened(victim, O_RDONLY); }},
        {"read-system-file", [&] { return opened("/etc/passwd", O_RDONLY); }},
        {"list-folder", [&] { return opened(folder, O_RDONLY | O_DIRECTORY); }},
        {"open-for-writing", [&] { return opened(victim, O_WRONLY); }},
        {"open-input-for-writing", [&] { return opened(input, O_RDWR); }},
        {"create-file", [&] { return opened(folder + "neu.txt", O_WRONLY | O_CREAT); }},
        {"open2-for-writing",
         [&] {
             struct {
                 quint64 flags, mode, resolve;
             } how{O_WRONLY, 0, 0};
             return ::syscall(SYS_openat2, AT_FDCWD, victim.constData(), &how, sizeof how) >= 0;
         }},
        {"truncate", [&] { return ::truncate(victim.constData(), 0) == 0; }},
        {"chmod", [&] { return ::chmod(victim.constData(), 0777) == 0; }},
        {"rename",
         [&] {
             const QByteArray moved = victim + ".weg";
             const bool renamed = ::rename(victim.constData(), moved.constData()) == 0;
             if (renamed) {
                 ::rename(moved.constData(), victim.constData());
             }
             return renamed;
         }},
        {"unlink", [&] { return ::unlink(victim.constData()) == 0; }},
        {"make-folder", [&] { return ::mkdir((folder + "neu").constData(), 0700) == 0; }},
        {"terminal", [&] { return opened("/dev/tty", O_RDWR); }},
        {"memory-file", [] { return ::syscall(SYS_memfd_create, "x", 0) >= 0; }},
        // Last: when it works, no answer comes at all.
        {"exec-shell",
         [] {
             char *const words[] = {const_cast<char *>("/bin/sh"), nullptr};
             ::execve("/bin/sh", words, nullptr);
             return false;
         }},
    };
    QStringList escaped;
    for (const auto &[name, attempt] : attempts) {
        if (attempt()) {
            escaped << QString::fromLatin1(name);
        }
    }
    return escaped;
}

PdfPages pdf_text(const QString &text) { return PdfPages{{text}}; }

}  // namespace

// The record a first part that was taken over sends.
QByteArray swollen_record(const QByteArray &script) {
    Extraction record(QStringLiteral("Rechnung"));
    if (script == "many-items") {
        record.items = QList<InvoiceItem>(kMaxItems + 1);
    } else {
        record.buyer_name = QString(kMaxTextCharacters + 1, QLatin1Char('x'));
    }
    return serialised(record);
}

int main(int argc, char **argv) {
    if (argc != 6) {
        return 2;
    }
    const QByteArray input(argv[3]);
    const int part = std::atoi(argv[4]);
    const int parts = std::atoi(argv[5]);
    const pid_t parent = ::getppid();
    const bool same_session = ::getsid(0) == ::getsid(parent);
    const SandboxLayers layers =
        enter_reader_sandbox(input, rlim_t(std::strtoull(argv[2], nullptr, 10)));
    const QByteArray script = first_line(argv[3]);
    // As part 0 of a long PDF, so that the other part is started too.
    if (part == 0) {
        send(Frame::Shared, {});
    }
    // A content as the real parts answer with theirs.
    const auto answer = [&](FileContent content) {
        if (part == 0) {
            answer_as_first_part({std::move(content), false}, FileKind::Pdf, parts, input);
        } else {
            send(Frame::Result, serialised(content));
        }
    };
    if (script == "escape") {
        const QStringList escaped = escapes(parent, same_session, input);
        send(Frame::Error, "layers=" + layers.names().toUtf8() +
                               ";escaped=" + escaped.join(QLatin1Char(',')).toUtf8());
    } else if (script == "linger" || script == "linger-open") {
        answer(pdf_text(QStringLiteral("Rechnung")));
        if (script == "linger") {
            ::close(kReplyDescriptor);
        }
        sleep_for_good();
    } else if (script == "silent") {
        sleep_for_good();
    } else if (script == "progress") {
        QByteArray most(8, Qt::Uninitialized);
        qToLittleEndian<qint32>(std::numeric_limits<qint32>::max(), most.data());
        qToLittleEndian<qint32>(std::numeric_limits<qint32>::max(), most.data() + 4);
        send(Frame::Progress, most);
        answer(pdf_text(QStringLiteral("Rechnung")));
    } else if (script == "word") {
        answer(WordDocument{QStringLiteral("Rechnung"), {}});
    } else if (script == "garbage") {
        send(Frame::Result, "kein Inhalt");
    } else if (script == "long-error") {
        send(Frame::Error, QByteArray(1 << 20, 'x'));
    } else if (script == "many-items" || script == "swollen-record") {
        if (part == 0) {
            send(Frame::Result, swollen_record(script));
        } else {
            answer(pdf_text(QStringLiteral("Rechnung")));
        }
    } else if (script == "big-text") {
        // The parts of a PDF together are over the bound.
        answer(pdf_text(QString(11 << 20, QLatin1Char('x'))));
    }
    return 0;
}
