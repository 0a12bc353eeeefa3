#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A signsim child process for one test. It is started with the given arguments
// (plus "--tcp 127.0.0.1:0" unless tcp is off), waited for until it prints its
// readiness line, and stopped by its process id when the object goes away.
class SimProcess {
public:
    struct Options {
        bool tcp = true;
        std::string tcpAddress = "127.0.0.1:0";  // port 0: the sim picks a free port
        std::string ptyLink;                     // empty: no pty
        std::string logFile;                     // empty: no log
        std::vector<std::string> extraArgs;      // faults and state, e.g. {"--fault", "silent"}
    };

    // executable: a signsim elsewhere than in the build tree.
    explicit SimProcess(const Options& options, const std::string& executable = Executable());
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    const std::string& TcpHost() const { return tcpHost_; }
    std::uint16_t TcpPort() const { return tcpPort_; }
    // The last sign's port of --signs N ("tcp=HOST:FIRST-LAST"); TcpPort() for one sign.
    std::uint16_t TcpLastPort() const { return tcpLastPort_; }
    const std::string& PtyPath() const { return ptyPath_; }
    // HOST:PORT of the panel's HTTP front (--http), empty without it.
    const std::string& HttpAddress() const { return httpAddress_; }
    int Pid() const { return pid_; }

    // The path of signsim in the build tree.
    static std::string Executable();

private:
    // What both systems do alike: the command line, and the addresses of the ready line.
    static std::vector<std::string> Arguments(const Options& options, const std::string& executable);
    void TakeReadyLine(const std::string& line);

    int pid_ = -1;
    std::string tcpHost_;
    std::string httpAddress_;
    std::uint16_t tcpPort_ = 0;
    std::uint16_t tcpLastPort_ = 0;
    std::string ptyPath_;
};

}  // namespace testsupport
