/*
 * Starts programs directly from an argument list and waits for them, so the calling thread is
 * blocked until the child ends. runProgram first looks for a runner installed by setProgramRunner
 * and spawns a real process only when there is none. programOnPath does its own search of PATH and
 * does not go through that runner.
 */
#include "platform/process/RunProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

extern char** environ;

namespace platform {

namespace {

ProgramRunner& replacement() {
    static ProgramRunner runner;
    return runner;
}

int spawnAndWait(const std::vector<std::string>& argv, bool quiet) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow the strings of argv, which outlive the spawn; the cast only satisfies
    // the signature of posix_spawnp.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    // Input is closed off whether quiet or not, so a child that reads gets end of file instead of
    // waiting on the terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns an error number rather than a status, so any non-zero value means
    // failure.
    if (started != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    // A child ended by a signal has no exit status and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int runProgram(const std::vector<std::string>& argv, bool quiet) {
    if (argv.empty()) return -1;
    if (replacement()) return replacement()(argv, quiet);
    return spawnAndWait(argv, quiet);
}

ProgramRunner setProgramRunner(ProgramRunner runner) {
    ProgramRunner previous = std::move(replacement());
    replacement() = std::move(runner);
    return previous;
}

bool programOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string_view rest(path);
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        // Empty entries are skipped: "/usr/bin::/bin" looks in two folders.
        if (!dir.empty()) {
            const std::filesystem::path candidate = std::filesystem::path(dir) / program;
            if (access(candidate.c_str(), X_OK) == 0) return true;
        }
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return false;
}

}  // namespace platform
