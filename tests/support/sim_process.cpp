/*
 * The POSIX side of SimProcess starts signsim through StartUntilReady with a ten-second limit,
 * parses its ready line, and sends SIGTERM and reaps the child on destruction.
 */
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
#include "tests/support/ready_child.h"

namespace testsupport {
namespace {

}  // namespace

std::string SimProcess::Executable() { return BinDir() + "/signsim"; }

SimProcess::SimProcess(const Options& options, const std::string& executable)
{
    std::vector<std::string> args = Arguments(options, executable);

    // Nothing drains the pipe afterwards: the sim writes only its readiness line to stdout.
    const ReadyChild child = StartUntilReady(std::move(args), "signsim ready", 10000);
    pid_ = child.pid;
    // If parsing the ready line throws, the constructor fails and the destructor never runs, so
    // the child is killed and reaped here.
    try {
        TakeReadyLine(child.readyLine);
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
