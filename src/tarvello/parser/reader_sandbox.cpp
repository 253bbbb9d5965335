// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/reader_sandbox.h"

#include <QStringList>

#include <fcntl.h>
#include <iconv.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <linux/types.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <vector>

namespace tarvello::parser {

namespace {

#if defined(__x86_64__)
constexpr __u32 kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr __u32 kArchitecture = AUDIT_ARCH_AARCH64;
#else
#error "Set the seccomp architecture of this processor."
#endif

constexpr int kLastKeptDescriptor = 3;

// Landlock as the kernel knows it; Debian 12's headers stop at its second
// version, so the numbers are spelled out here.
namespace landlock {
constexpr long kCreateRuleset = 444;
constexpr long kAddRule = 445;
constexpr long kRestrictSelf = 446;
constexpr __u32 kAskVersion = 1;
constexpr int kRulePathBeneath = 1;
constexpr __u64 kReadFile = 1ULL << 2;

struct RulesetAttr {
    __u64 handled_access_fs = 0;
    __u64 handled_access_net = 0;
    __u64 scoped = 0;
};

struct __attribute__((packed)) PathBeneathAttr {
    __u64 allowed_access;
    __s32 parent_fd;
};

// Every file-system right of the version: what is handled and not granted
// is refused.
__u64 file_rights(int version) {
    __u64 rights = (1ULL << 13) - 1;  // execute … make symlink
    if (version >= 2) {
        rights |= 1ULL << 13;  // refer
    }
    if (version >= 3) {
        rights |= 1ULL << 14;  // truncate
    }
    if (version >= 5) {
        rights |= 1ULL << 15;  // ioctl on devices
    }
    return rights;
}
}  // namespace landlock

void enter_landlock(const QByteArray &input, SandboxLayers &layers) {
    const long version = ::syscall(landlock::kCreateRuleset, nullptr, 0, landlock::kAskVersion);
    if (version < 1) {
        return;
    }
    landlock::RulesetAttr attributes;
    attributes.handled_access_fs = landlock::file_rights(int(version));
    if (version >= 4) {
        attributes.handled_access_net = 3;  // bind and connect TCP
    }
    if (version >= 6) {
        attributes.scoped = 3;  // abstract unix sockets and signals
    }
    const int ruleset = int(::syscall(landlock::kCreateRuleset, &attributes, sizeof attributes, 0));
    if (ruleset < 0) {
        return;
    }
    bool ready = true;
    if (!input.isEmpty()) {
        const int file = ::open(input.constData(), O_PATH | O_CLOEXEC);
        const landlock::PathBeneathAttr rule{landlock::kReadFile, file};
        // A file that cannot be found stays unreadable; the reader says so.
        ready = file < 0 ||
                ::syscall(landlock::kAddRule, ruleset, landlock::kRulePathBeneath, &rule, 0) == 0;
        if (file >= 0) {
            ::close(file);
        }
    }
    if (ready && ::syscall(landlock::kRestrictSelf, ruleset, 0) == 0) {
        layers.landlock_files = true;
        layers.landlock_network = version >= 4;
        layers.landlock_signals = version >= 6;
        layers.landlock_sockets = version >= 6;
    }
    ::close(ruleset);
}

// A seccomp program: the architecture check, then one test per system call,
// refusing every call the list does not name.
class Filter {
public:
    Filter() {
        add(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
        add(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0));
        add(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
        load_number();
    }

    void allow(long number) {
        add(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(number), 0, 1));
        add(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    }

    // Allowed when the low 32 bits of argument `index` equal `value`.
    void allow_when_equal(long number, int index, __u32 value) {
        allow_when(number, index, BPF_JEQ, value, true);
    }

    // Allowed when none of `bits` is set in argument `index`.
    void allow_without_bits(long number, int index, __u32 bits) {
        allow_when(number, index, BPF_JSET, bits, false);
    }

    bool install(Refusal refusal) {
        add(BPF_STMT(BPF_RET | BPF_K,
                     refusal == Refusal::Signal ? SECCOMP_RET_TRAP : SECCOMP_RET_ERRNO | EPERM));
        sock_fprog program{static_cast<unsigned short>(code_.size()), code_.data()};
        return ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
    }

private:
    // Allowed when the test of argument `index` against `value` comes out
    // as `allowed_if`.
    void allow_when(long number, int index, __u16 test, __u32 value, bool allowed_if) {
        add(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(number), 0, 4));
        load_argument(index);
        add(BPF_JUMP(BPF_JMP | test | BPF_K, value, __u8(allowed_if ? 0 : 1),
                     __u8(allowed_if ? 1 : 0)));
        add(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
        load_number();
    }

    void add(sock_filter instruction) { code_.push_back(instruction); }
    void load_number() { add(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))); }
    void load_argument(int index) {
        // The low half on these little-endian processors.
        add(BPF_STMT(BPF_LD | BPF_W | BPF_ABS,
                     __u32(offsetof(seccomp_data, args) + sizeof(__u64) * index)));
    }

    std::vector<sock_filter> code_;
};

}  // namespace

bool install_reader_filter(std::initializer_list<long> also_allowed, Refusal refusal) {
    Filter filter;
    for (const long number : also_allowed) {
        filter.allow(number);
    }
    // Reading, memory, time, the end: what Poppler, libxml2, libzip, Qt and
    // the C library need once the file is open. No process, thread, socket,
    // ring, tracing or new program.
    for (const long number : {
             SYS_read,
             SYS_pread64,
             SYS_readv,
             SYS_write,
             SYS_writev,
             SYS_lseek,
             SYS_close,
             SYS_fstat,
             SYS_newfstatat,
             SYS_statx,
             SYS_fcntl,
             SYS_dup,
             SYS_mmap,
             SYS_munmap,
             SYS_mremap,
             SYS_mprotect,
             SYS_madvise,
             SYS_brk,
             SYS_rt_sigaction,
             SYS_rt_sigprocmask,
             SYS_rt_sigreturn,
             SYS_sigaltstack,
             SYS_futex,
             SYS_sched_yield,
             SYS_sched_getaffinity,
             SYS_clock_gettime,
             SYS_clock_getres,
             SYS_gettimeofday,
             SYS_nanosleep,
             SYS_clock_nanosleep,
             SYS_getpid,
             SYS_gettid,
             SYS_getrandom,
             SYS_sysinfo,
             SYS_exit,
             SYS_exit_group,
             SYS_restart_syscall,
#ifdef SYS_stat
             SYS_stat,
             SYS_lstat,
#endif
         }) {
        filter.allow(number);
    }
    constexpr __u32 kWriting =
        O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND | (O_TMPFILE & ~O_DIRECTORY);
    filter.allow_without_bits(SYS_openat, 2, kWriting);
#ifdef SYS_open
    filter.allow_without_bits(SYS_open, 1, kWriting);
#endif
    // abort() signals itself; nobody else is reached.
    const __u32 self = __u32(::getpid());
    filter.allow_when_equal(SYS_kill, 0, self);
    filter.allow_when_equal(SYS_tgkill, 0, self);
    filter.allow_when_equal(SYS_tkill, 0, self);
    filter.allow_when_equal(SYS_prlimit64, 0, 0);
    if (QUITTORA_ADDRESS_SANITIZER) {
        // The sanitizers test whether memory is readable by writing it into a pipe.
        filter.allow(SYS_pipe2);
    }
    return filter.install(refusal);
}

QString SandboxLayers::names() const {
    QStringList active;
    const std::pair<bool, const char *> layers[] = {
        {seccomp, "seccomp"},
        {landlock_files, "landlock-files"},
        {landlock_network, "landlock-network"},
        {landlock_signals, "landlock-signals"},
        {landlock_sockets, "landlock-sockets"},
    };
    for (const auto &[active_layer, name] : layers) {
        if (active_layer) {
            active << QString::fromLatin1(name);
        }
    }
    return active.join(QLatin1Char(' '));
}

SandboxLayers enter_reader_sandbox(const QByteArray &input, rlim_t memory_bytes) {
    // Poppler converts its text with iconv, whose tables the C library reads
    // from disk at the first conversion: load them while the disk is open.
    const iconv_t conversion = ::iconv_open("UTF-8", "UTF-16LE");
    if (conversion != iconv_t(-1)) {
        ::iconv_close(conversion);
    }
    io::limit_process(kLastKeptDescriptor, memory_bytes, 0);
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    SandboxLayers layers;
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        return layers;
    }
    enter_landlock(input, layers);
    layers.seccomp = install_reader_filter({}, Refusal::Error);
    return layers;
}

}  // namespace tarvello::parser
