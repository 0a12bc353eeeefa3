#include "tests/fleet/fleet_process.h"

#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "tests/support/paths.h"
#include "tests/support/ready_child.h"

namespace fleettest {

FleetProcess::FleetProcess(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{testsupport::BinDir() + "/signfleet", "--http", "127.0.0.1:0"};
    argv.insert(argv.end(), args.begin(), args.end());
    const testsupport::ReadyChild child = testsupport::StartUntilReady(argv, "signfleet ready http=", 10000);
    pid_ = child.pid;
    try {
        const std::string& line = child.readyLine;
        const std::string address = line.substr(line.find('=') + 1);
        host_ = address.substr(0, address.rfind(':'));
        port_ = std::stoi(address.substr(address.rfind(':') + 1));
    } catch (...) {
        // If parsing fails, the child is killed and reaped here, because the destructor does not
        // run for an object whose constructor throws.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        throw;
    }
}

FleetProcess::~FleetProcess()
{
    if (pid_ > 0) Stop(SIGKILL);
}

int FleetProcess::Stop(int signal)
{
    if (pid_ <= 0) return -1;
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    // Resetting pid_ turns a later Stop or the destructor into a no-op.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

HttpAnswer Request(const FleetProcess& fleet, const std::string& method, const std::string& path,
                   const std::string& body)
{
    httplib::Client client(fleet.Host(), fleet.Port());
    client.set_read_timeout(10, 0);
    httplib::Result result = method == "GET"      ? client.Get(path)
                             : method == "DELETE" ? client.Delete(path)
                             : method == "PUT"    ? client.Put(path, body, "application/json")
                                                  : client.Post(path, body, "application/json");
    // A failed connection or a read timeout gives status 0 and an empty body.
    if (!result) return {};
    return {result->status, result->body};
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last check after the deadline, so a condition that became true during the final sleep
    // still counts.
    return done();
}

nlohmann::json Sign(const FleetProcess& fleet, const std::string& name)
{
    return Request(fleet, "GET", "/api/signs/" + name).Json();
}

std::string TcpSign(int port, int id)
{
    return nlohmann::json{{"link", "tcp"}, {"address", "127.0.0.1:" + std::to_string(port)}, {"id", id}}
        .dump();
}

}  // namespace fleettest
