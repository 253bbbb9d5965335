// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/io/session_spawn.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

namespace tarvello::io {
namespace {

// The wait status of `pid` once it has ended, none when it still runs at the end of `patience`.
std::optional<int> ending_of(pid_t pid, std::chrono::seconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the process runs and -1 while it is not a child of this
    // process. Both keep the loop going, so an orphan that has not yet been handed over is still
    // waited for.
    while (::waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
}

// Forks a process in the role of the window, which starts a long sleep, sends its process id
// through a pipe and ends. The sleep must then be killed by SIGKILL, well before its 600 seconds
// are over.
TEST(SessionSpawn, AStartedProgramDiesWithTheProcessThatStartedIt) {
    // Orphans come to this process, so that it sees how the program ended.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const pid_t window = ::fork();
    ASSERT_GE(window, 0);
    if (window == 0) {
        const pid_t started = spawn_in_own_session("/bin/sleep", {"600"}, {});
        [[maybe_unused]] const ssize_t told = ::write(ends[1], &started, sizeof started);
        ::_exit(0);
    }
    ::close(ends[1]);
    pid_t started = -1;
    // The writing end is closed here before reading, so a window that dies without writing ends
    // the read with 0 bytes instead of blocking it.
    ASSERT_EQ(::read(ends[0], &started, sizeof started), ssize_t(sizeof started));
    ::close(ends[0]);
    ASSERT_EQ(ending_of(window, std::chrono::seconds(30)), std::optional<int>(0));
    // A failed start sends -1. It must not get past this line, since waitpid and kill take -1 to
    // mean any child and every process that may be signalled.
    ASSERT_GT(started, 0);
    const std::optional<int> ending = ending_of(started, std::chrono::seconds(30));
    // The clean-up comes before the assertion on ending, because a failed ASSERT leaves the test
    // at once and the sleep would go on.
    if (!ending) {
        ::kill(started, SIGKILL);
        ::waitpid(started, nullptr, 0);
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    ASSERT_TRUE(ending) << "the program outlived the window";
    EXPECT_TRUE(WIFSIGNALED(*ending) && WTERMSIG(*ending) == SIGKILL);
}

TEST(SessionSpawn, AProgramThatCannotBeStartedGivesNoProcess) {
    EXPECT_EQ(spawn_in_own_session("/nonexistent/quittora-reader", {}, {}), -1);
    int status = 0;
    // Waiting for any child gives -1 only when there is none; a child still running would give 0,
    // and one that has ended its process id.
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1) << "a child was left behind";
}

}  // namespace
}  // namespace tarvello::io
