#include "tests/fleet/fleet_process.h"

#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "platform/unique_fd.h"
#include "tests/support/paths.h"

namespace fleettest {
namespace {

std::string ReadReadyLine(int fd)
{
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char c = 0;
        if (read(fd, &c, 1) != 1) throw std::runtime_error("signfleet ended before it was ready: " + line);
        if (c == '\n') {
            if (line.rfind("signfleet ready http=", 0) == 0) return line;
            line.clear();
        } else {
            line += c;
        }
    }
    throw std::runtime_error("signfleet did not get ready: " + line);
}

}  // namespace

FleetProcess::FleetProcess(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{testsupport::BinDir() + "/signfleet", "--http", "127.0.0.1:0"};
    argv.insert(argv.end(), args.begin(), args.end());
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
        std::vector<char*> pointers;
        for (std::string& a : argv) pointers.push_back(a.data());
        pointers.push_back(nullptr);
        execv(pointers[0], pointers.data());
        _exit(127);
    }
    writeEnd.Reset();
    try {
        const std::string line = ReadReadyLine(readEnd.Get());
        const std::string address = line.substr(line.find('=') + 1);
        host_ = address.substr(0, address.rfind(':'));
        port_ = std::stoi(address.substr(address.rfind(':') + 1));
    } catch (...) {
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
