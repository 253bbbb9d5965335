// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Running another program to its end, as a benchmark's yardstick or as the
// program under test, with the peak resident memory of that process alone
// (measured by the launcher peak-of, QUITTORA_PEAK_OF).

#include <QByteArray>
#include <QList>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

extern char **environ;

namespace tarvello::bench {

struct ChildRun {
    bool succeeded = false;  // ran and ended with status 0
    double peak_mib = 0;
};

// Runs `program` with `arguments`, the environment of this process plus
// `environment` ("NAME=value"), its output dropped.
inline ChildRun run_child(const QByteArray &program, QList<QByteArray> arguments,
                          const QList<QByteArray> &environment = {}) {
    arguments.prepend(program);
    arguments.prepend(QUITTORA_PEAK_OF);
    std::vector<char *> argv;
    for (QByteArray &word : arguments) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    QList<QByteArray> variables = environment;
    for (char **variable = environ; *variable; ++variable) {
        variables.append(*variable);
    }
    std::vector<char *> envp;
    for (QByteArray &variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, report[1], 1);
    pid_t launcher = -1;
    const int failed = posix_spawn(&launcher, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(report[1]);
    ChildRun run;
    char text[64] = {};
    if (failed == 0) {
        std::size_t got = 0;
        for (ssize_t part; got < sizeof text - 1 &&
                           (part = read(report[0], text + got, sizeof text - 1 - got)) > 0;) {
            got += std::size_t(part);
        }
        waitpid(launcher, nullptr, 0);
        int status = -1;
        long peak_kib = 0;
        if (std::sscanf(text, "%d %ld", &status, &peak_kib) == 2) {
            run.succeeded = status == 0;
            run.peak_mib = double(peak_kib) / 1024.0;
        }
    }
    close(report[0]);
    return run;
}

}  // namespace tarvello::bench
