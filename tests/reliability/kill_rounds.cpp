/*
 * Helpers for kill tests. Each runs work in a forked child and sends it SIGKILL, either after a
 * fixed delay or once a given step has begun, and reports whether the kill came before the child
 * ended. TimeOf and SpreadOver choose the delays from a measured run. TemporaryFiles lists what an
 * interrupted atomic replace may leave behind.
 */
#include "tests/reliability/kill_rounds.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

namespace reliability {

bool RunAndKill(const std::function<void()>& work, std::chrono::microseconds delay)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Once work returns, the child ends with _exit, which skips atexit handlers and stdio
        // flushing, so the copy of the test process runs no teardown.
        work();
        ::_exit(0);
    }
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that finished before the kill is still reaped here and reports a normal exit, so the
    // result is false.
    return WIFSIGNALED(status);
}

bool KillDuringStep(int count, const std::function<void(int)>& step, int at, std::chrono::microseconds after)
{
    int report[2];
    if (::pipe(report) != 0) return false;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        for (int s = 0; s < count; ++s) {
            const char mark = 's';
            if (::write(report[1], &mark, 1) != 1) ::_exit(1);
            step(s);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    // Waits for the report of step `at`; an end of file means the child is gone. The
    // limit only guards against a child that hangs: no machine is that slow.
    constexpr int kReportLimitMs = 60'000;
    // The parent closed its write end first, so a read returns end of file once the child exits
    // instead of blocking.
    int begun = 0;
    // This waits for at + 1 marks: for at = 3, steps 0 to 3 have begun.
    while (begun <= at) {
        pollfd ready{report[0], POLLIN, 0};
        char mark = 0;
        if (::poll(&ready, 1, kReportLimitMs) != 1 || ::read(report[0], &mark, 1) != 1) break;
        ++begun;
    }
    std::this_thread::sleep_for(after);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(report[0]);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::chrono::microseconds TimeOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}

std::vector<std::chrono::microseconds> SpreadOver(std::chrono::microseconds run, int rounds)
{
    std::vector<std::chrono::microseconds> moments;
    // The moments are the midpoints of equal slices: a run of 1000 us over 4 rounds gives 125,
    // 375, 625 and 875 us.
    for (int r = 0; r < rounds; ++r) moments.push_back(run * (2 * r + 1) / (2 * rounds));
    return moments;
}

std::vector<std::string> TemporaryFiles(const std::string& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (name.find(".tmp-") != std::string::npos) found.push_back(name);
    }
    return found;
}

}  // namespace reliability
