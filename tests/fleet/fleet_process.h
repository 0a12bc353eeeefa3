#pragma once

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fleettest {

// A signfleet child process on 127.0.0.1 (a free port), started with `args` and
// waited for until it prints its ready line; killed by its process id when it goes.
class FleetProcess {
public:
    explicit FleetProcess(const std::vector<std::string>& args);
    ~FleetProcess();
    FleetProcess(const FleetProcess&) = delete;
    FleetProcess& operator=(const FleetProcess&) = delete;

    const std::string& Host() const { return host_; }
    int Port() const { return port_; }
    int Pid() const { return pid_; }
    // Sends the signal and returns the exit status, -1 when it did not exit normally.
    int Stop(int signal);

private:
    int pid_ = -1;
    std::string host_;
    int port_ = 0;
};

// One HTTP request to the server: its status and body.
struct HttpAnswer {
    int status = 0;
    std::string body;
    nlohmann::json Json() const { return nlohmann::json::parse(body, nullptr, false); }
};
HttpAnswer Request(const FleetProcess& fleet, const std::string& method, const std::string& path,
                   const std::string& body = {});

// Polls until `done` holds or the time is up; true when it held.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit);

// The sign as GET /api/signs/NAME shows it.
nlohmann::json Sign(const FleetProcess& fleet, const std::string& name);

// The body of a PUT of a TCP sign at 127.0.0.1:port.
std::string TcpSign(int port, int id = 1);

}  // namespace fleettest
