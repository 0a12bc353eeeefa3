/*
 * Runs signtap, optionally behind a launcher program, with its stdout on a pipe. The constructor
 * reads the first line to find the listen port, and Stop terminates the child and collects
 * whatever it printed after that line.
 */
#include "tests/support/tap_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/paths.h"

namespace testsupport {

TapProcess::TapProcess(const std::vector<std::string>& args, const std::vector<std::string>& launcher)
{
    int out[2];
    // If the pipe cannot be made, nothing is started, pid_ stays -1 and Port() stays 0.
    if (pipe(out) != 0) return;
    std::vector<std::string> words = launcher;
    words.push_back(BinDir() + "/signtap");
    words.insert(words.end(), args.begin(), args.end());
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    output_ = out[0];
    std::string line;
    char c = 0;
    while (read(output_, &c, 1) == 1 && c != '\n') line += c;
    const std::string mark = "listen=127.0.0.1:";
    if (const std::size_t at = line.find(mark); at != std::string::npos)
        port_ = static_cast<std::uint16_t>(std::stoi(line.substr(at + mark.size())));
}

TapProcess::~TapProcess()
{
    if (pid_ > 0) Stop();
    if (output_ >= 0) close(output_);
}

TapProcess::Ended TapProcess::Stop()
{
    Ended ended;
    if (pid_ <= 0) return ended;
    kill(pid_, SIGTERM);
    char buffer[4096];
    ssize_t n = 0;
    // Output is read until end of file, which comes once the child closes its stdout after
    // SIGTERM.
    while ((n = read(output_, buffer, sizeof buffer)) > 0)
        ended.out.append(buffer, static_cast<std::size_t>(n));
    int status = 0;
    waitpid(pid_, &status, 0);
    // pid_ is cleared so that a later Stop, or the destructor, does nothing.
    pid_ = -1;
    ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ended;
}

}  // namespace testsupport
