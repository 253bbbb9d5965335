// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// quittora-reader KIND MEMORY_BYTES PATH PART PARTS: the worker process in which
// Quittora reads an invoice file. It runs with an address-space limit and
// without network access, and answers in frames on descriptor 3; the
// program recognises the invoice from what it sends. Of a PDF it reads run
// PART (from 0) of PARTS equal runs of pages.
#include "tarvello/parser/file_reading.h"

#include <QtEndian>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

namespace {

using namespace tarvello::parser;

constexpr int kReplyDescriptor = 3;

#if defined(__x86_64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_AARCH64;
#else
#error "Set the seccomp architecture of this processor."
#endif

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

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

void set_limit(int resource, rlim_t value) {
    const rlimit limit{value, value};
    ::setrlimit(resource, &limit);
}

// Any attempt to open a socket fails: the reader has no business on a network.
void forbid_sockets() {
    struct sock_filter filter[] = {
        // System calls of another architecture have other numbers: refuse them all.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EACCES),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_socket, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EACCES),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    struct sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]),
                                 filter};
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program);
}

void confine(rlim_t memory_bytes) {
    // Only the reply descriptor stays open besides the standard ones.
    ::syscall(SYS_close_range, kReplyDescriptor + 1, ~0U, 0);
    // The address sanitizer reserves terabytes of shadow memory up front.
    if (!kAddressSanitizer) {
        set_limit(RLIMIT_AS, memory_bytes);
    }
    set_limit(RLIMIT_CORE, 0);
    set_limit(RLIMIT_FSIZE, 0);
    forbid_sockets();
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 6 || std::strlen(argv[1]) != 1) {
        return 2;
    }
    const int part = std::atoi(argv[4]);
    const int parts = std::atoi(argv[5]);
    if (parts < 1 || part < 0 || part >= parts) {
        return 2;
    }
    confine(rlim_t(std::strtoull(argv[2], nullptr, 10)));
    const auto kind = FileKind(argv[1][0]);
    try {
        const FileContent content = read_file_content(
            QByteArray(argv[3]), kind,
            [](int done, int total) {
                QByteArray numbers(8, Qt::Uninitialized);
                qToLittleEndian<qint32>(done, numbers.data());
                qToLittleEndian<qint32>(total, numbers.data() + 4);
                write_all(frame(Frame::Progress, numbers));
            },
            part, parts);
        write_all(frame(Frame::Result, serialised(content)));
    } catch (const std::bad_alloc &) {
        write_all(frame(Frame::TooComplex, {}));
    } catch (const std::exception &error) {
        write_all(frame(Frame::Error, QByteArray(error.what())));
    }
    return 0;
}
