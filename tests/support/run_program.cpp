/*
 * Runs a program to completion with stdin on /dev/null and the given environment changes applied,
 * then returns its stdout, its stderr and its exit status. Both pipes are drained together with
 * poll, so a child that fills one pipe does not block while the parent reads the other.
 */
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/unique_fd.h"

namespace testsupport {

ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& args,
                      const std::map<std::string, std::optional<std::string>>& environment)
{
    ProgramRun run;
    int out[2];
    int err[2];
    // If a pipe cannot be made, the default run is returned and nothing is started.
    if (::pipe2(out, O_CLOEXEC) != 0) return run;
    platform::UniqueFd readers[2] = {platform::UniqueFd(out[0]), platform::UniqueFd()};
    platform::UniqueFd outWrite(out[1]);
    if (::pipe2(err, O_CLOEXEC) != 0) return run;
    readers[1].Reset(err[0]);
    platform::UniqueFd errWrite(err[1]);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int nothing = ::open("/dev/null", O_RDONLY);
        ::dup2(nothing, 0);
        ::dup2(outWrite.Get(), 1);
        ::dup2(errWrite.Get(), 2);
        // An entry with a value is set and an entry without one is unset, in the child only and
        // before exec.
        for (const auto& [name, value] : environment) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    // The parent's write ends are closed, even when fork failed, so each reader sees end of file
    // once the child's copies close.
    outWrite.Reset();
    errWrite.Reset();
    if (pid < 0) return run;
    pollfd fds[2] = {{readers[0].Get(), POLLIN, 0}, {readers[1].Get(), POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // A finished stream has fd -1, which poll ignores.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                // A read of 0 or an error closes that stream and lowers the count of open ones.
                readers[i].Reset();
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // This is the exit code when the child exited normally and -1 when it ended by a signal; 127
    // comes from a failed exec in the child.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace testsupport
