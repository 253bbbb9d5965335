// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Running another program to its end, as a benchmark's yardstick or as the
// program under test, with the peak resident memory of that process alone.

#include <QByteArray>
#include <QList>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int failed =
        posix_spawn(&child, program.constData(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ChildRun run;
    if (failed != 0) {
        return run;
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peak_mib = double(usage.ru_maxrss) / 1024.0;
    return run;
}

}  // namespace tarvello::bench
