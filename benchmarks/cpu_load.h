#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace benchsupport {

// A stress loop beside the benchmark: one spinning process per core while the object
// lives, so a benchmark can show how its figures hold up on a loaded machine. Each is
// ended by its own process id. The children only spin: nothing of the parent's
// threads is used after the fork.
class CpuLoad {
public:
    CpuLoad()
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) Spin();
            if (pid > 0) pids_.push_back(pid);
        }
    }
    CpuLoad(const CpuLoad&) = delete;
    CpuLoad& operator=(const CpuLoad&) = delete;
    ~CpuLoad()
    {
        for (const pid_t pid : pids_) ::kill(pid, SIGKILL);
        for (const pid_t pid : pids_) {
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
    }

private:
    [[noreturn]] static void Spin()
    {
        volatile unsigned long long n = 0;
        for (;;) n = n + 1;
    }

    std::vector<pid_t> pids_;
};

}  // namespace benchsupport
