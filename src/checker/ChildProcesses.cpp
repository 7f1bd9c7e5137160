/*
 * Runs work in forked copies of the process and carries their text back to the parent over a pipe,
 * while a second kind of pipe caps how many are busy at once. The caller owns the pid and
 * descriptor from forkChild until collect has drained, closed and reaped them, so a child is
 * collected once.
 */
#include "checker/ChildProcesses.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace app {
namespace {

void writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("cannot write to the parent process");
        done += static_cast<size_t>(n);
    }
}

}  // namespace

JobSlots::JobSlots(int count) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("cannot make the job slots' pipe");
    read_ = fds[0];
    write_ = fds[1];
    for (int i = 0; i < count; ++i) release();
}

JobSlots::~JobSlots() {
    ::close(read_);
    ::close(write_);
}

void JobSlots::acquire() {
    char token;
    for (;;) {
        // Blocks while the pipe is empty, and a byte goes to one reader alone, so two processes
        // cannot take the same slot.
        const ssize_t n = ::read(read_, &token, 1);
        if (n == 1) return;
        if (n < 0 && errno == EINTR) continue;
        throw std::runtime_error("the job slots' pipe closed");
    }
}

void JobSlots::release() { writeAll(write_, "+"); }

Child forkChild(const std::function<void(const std::function<void(const std::string&)>& write)>& work) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("cannot make a pipe for a child process");
    std::fflush(nullptr);  // or the child would write the parent's pending output again
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("cannot start a child process");
    if (pid == 0) {
        ::close(fds[0]);
        int status = 0;
        // An exception must not leave this block, or the child would unwind into the caller's code
        // and run on as a second parent.
        try {
            work([fd = fds[1]](const std::string& text) { writeAll(fd, text); });
        } catch (const std::exception& e) {
            std::fprintf(stderr, "pinflow levels check: %s\n", e.what());
            status = 1;
        } catch (...) {
            status = 1;
        }
        ::close(fds[1]);
        std::fflush(nullptr);
        ::_exit(status);
    }
    ::close(fds[1]);
    // The parent's write end is closed by now; left open, it would keep collect from ever seeing
    // the end of the text.
    return {pid, fds[0]};
}

std::string collect(Child child) {
    std::string text;
    char buffer[4096];
    // Read to the end before waiting: a child whose text overfills the pipe blocks in write until
    // it is read, and waitpid first would leave both stuck.
    for (;;) {
        const ssize_t n = ::read(child.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(child.fd);
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(WIFSIGNALED(status) ? "a check run crashed (signal " + std::to_string(WTERMSIG(status)) + ")"
                                                     : "a check run failed");
    return text;
}

}  // namespace app
