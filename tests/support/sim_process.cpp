#include "tests/support/sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "platform/unique_fd.h"
#include "tests/support/paths.h"

namespace testsupport {
namespace {

// Reads the readiness line "signsim ready tcp=HOST:PORT pty=PATH" within a deadline.
std::string ReadReadyLine(int fd, int timeoutMs)
{
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0) throw std::runtime_error("signsim did not get ready: " + line);
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        char c = 0;
        if (read(fd, &c, 1) != 1) throw std::runtime_error("signsim ended before it was ready: " + line);
        if (c == '\n') {
            if (line.rfind("signsim ready", 0) == 0) return line;
            line.clear();
        } else {
            line += c;
        }
    }
}

}  // namespace

std::string SimProcess::Executable() { return BinDir() + "/signsim"; }

SimProcess::SimProcess(const Options& options, const std::string& executable)
{
    std::vector<std::string> args = Arguments(options, executable);

    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    platform::UniqueFd readEnd(out[0]);
    platform::UniqueFd writeEnd(out[1]);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        dup2(writeEnd.Get(), STDOUT_FILENO);
        close(readEnd.Get());
        close(writeEnd.Get());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    writeEnd.Reset();
    try {
        // Nothing drains the pipe afterwards: the sim writes only its readiness line to stdout.
        const std::string line = ReadReadyLine(readEnd.Get(), 10000);
        TakeReadyLine(line);
    } catch (...) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        throw;
    }
}

SimProcess::~SimProcess()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

}  // namespace testsupport
