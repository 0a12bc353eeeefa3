#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// signtap as a child: started with its arguments, waited for until it prints its
// readiness line; Stop sends SIGTERM and gives the exit status and what it printed.
class TapProcess {
public:
    // launcher: a program and its arguments that start signtap (e.g. prlimit), or none.
    explicit TapProcess(const std::vector<std::string>& args, const std::vector<std::string>& launcher = {});
    ~TapProcess();
    TapProcess(const TapProcess&) = delete;
    TapProcess& operator=(const TapProcess&) = delete;

    // The port it listens on; 0 when it did not get ready.
    std::uint16_t Port() const { return port_; }

    struct Ended {
        int status = -1;  // exit status; -1 when it did not exit normally
        std::string out;  // standard output after the readiness line
    };
    Ended Stop();

private:
    int pid_ = -1;
    int output_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace testsupport
