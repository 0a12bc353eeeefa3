/*
 * Starts a child with its stdout on a pipe and reads that pipe one byte at a time until a line
 * with the ready prefix arrives, all within a single deadline. On a timeout or an early end the
 * child is killed and reaped before the error propagates.
 */
#include "tests/support/ready_child.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "platform/unique_fd.h"

namespace testsupport {
namespace {

std::string ReadReadyLine(int fd, const std::string& name, const std::string& readyPrefix, int timeoutMs)
{
    std::string line;
    // There is one deadline for the whole wait: each poll gets only the time that is left, so a
    // stream of unrelated lines cannot extend it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0) throw std::runtime_error(name + " did not get ready: " + line);
        pollfd p{fd, POLLIN, 0};
        // A poll that times out or fails loops back, and the deadline check above then ends the
        // wait.
        if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        char c = 0;
        if (read(fd, &c, 1) != 1) throw std::runtime_error(name + " ended before it was ready: " + line);
        if (c == '\n') {
            // Lines before the ready one are discarded, so the error text holds only the line in
            // progress.
            if (line.rfind(readyPrefix, 0) == 0) return line;
            line.clear();
        } else {
            line += c;
        }
    }
}

}  // namespace

ReadyChild StartUntilReady(std::vector<std::string> argv, const std::string& readyPrefix, int timeoutMs)
{
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    platform::UniqueFd readEnd(out[0]);
    platform::UniqueFd writeEnd(out[1]);
    ReadyChild child;
    child.pid = fork();
    if (child.pid < 0) throw std::runtime_error("fork failed");
    if (child.pid == 0) {
        // The child's stdout becomes the pipe's write end, and both original ends are closed, so
        // stdout is the child's only reference to the pipe.
        dup2(writeEnd.Get(), STDOUT_FILENO);
        close(readEnd.Get());
        close(writeEnd.Get());
        std::vector<char*> pointers;
        for (std::string& word : argv) pointers.push_back(word.data());
        pointers.push_back(nullptr);
        execv(pointers[0], pointers.data());
        _exit(127);
    }
    // The parent closes its write end so that read returns 0 once the child exits, which
    // ReadReadyLine reports as an early end.
    writeEnd.Reset();
    const std::string name = argv[0].substr(argv[0].rfind('/') + 1);
    try {
        child.readyLine = ReadReadyLine(readEnd.Get(), name, readyPrefix, timeoutMs);
    } catch (...) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, nullptr, 0);
        throw;
    }
    return child;
}

}  // namespace testsupport
