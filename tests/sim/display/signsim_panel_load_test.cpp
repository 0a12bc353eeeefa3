// signsim's panel under load: many live pages, pollers and slow clients at once,
// bodies too large to take, and HTTP connections beyond the descriptors it has.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/stream_io.h"
#include "sim/http/http_panel.h"
#include "tests/sim/wire_client.h"
#include "tests/support/run_program.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"

namespace {

using simtest::Bytes;
using testsupport::SimProcess;
using Clock = std::chrono::steady_clock;

const Bytes kNoneProbe{0x7E, 0x01, 0xFE, 0xFE, 0x00, 0x04, 0x4E, 0x4F, 0x4E, 0x45, 0xFF, 0xFF, 0x7E, 0x00};

SimProcess::Options PanelOptions(std::vector<std::string> more = {})
{
    SimProcess::Options options;
    options.extraArgs = {"--http", "127.0.0.1:0"};
    options.extraArgs.insert(options.extraArgs.end(), more.begin(), more.end());
    return options;
}

std::string HostOf(const std::string& address) { return address.substr(0, address.rfind(':')); }
std::uint16_t PortOf(const std::string& address)
{
    return static_cast<std::uint16_t>(std::stoi(address.substr(address.rfind(':') + 1)));
}

void Send(int fd, const std::string& text) { simtest::WriteAll(fd, Bytes(text.begin(), text.end())); }

// What arrives on fd until it holds `wanted`, the peer closes, or timeoutMs pass.
std::string ReadUntil(int fd, const std::string& wanted, int timeoutMs)
{
    std::string got;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[4096];
    while (got.find(wanted) == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd readable{fd, POLLIN, 0};
        if (poll(&readable, 1, static_cast<int>(left)) != 1) continue;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

// Whether the peer closes fd within timeoutMs (whatever it sent before).
bool ClosedWithin(int fd, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[4096];
    while (Clock::now() < deadline) {
        pollfd readable{fd, POLLIN, 0};
        if (poll(&readable, 1, 100) != 1) continue;
        if (read(fd, buffer, sizeof buffer) <= 0) return true;
    }
    return false;
}

// A connection begun without waiting for the listener to take it.
platform::UniqueFd ConnectWithoutWaiting(const std::string& address)
{
    platform::UniqueFd fd(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(PortOf(address));
    inet_pton(AF_INET, HostOf(address).c_str(), &to.sin_addr);
    (void)connect(fd.Get(), reinterpret_cast<sockaddr*>(&to), sizeof to);
    return fd;
}

long ResidentKb(int pid)
{
    const std::string status = testsupport::ReadTextFile("/proc/" + std::to_string(pid) + "/status");
    const std::size_t at = status.find("VmRSS:");
    return at == std::string::npos ? -1 : std::stol(status.substr(at + 6));
}

TEST(PanelLimits, ConnectionsLeaveDescriptorsToTheSignAndPollersToLivePages)
{
    const struct {
        std::optional<std::size_t> handleLimit;
        std::size_t connections;
        std::size_t eventStreams;
    } cases[] = {
        {std::nullopt, 256, 64},
        {20000, 256, 64},
        {1024, 256, 64},
        {200, 167, 64},
        {64, 31, 15},
        {40, 7, 3},
        {34, 1, 1},
        {10, 1, 1},
    };
    for (const auto& c : cases) {
        const std::size_t connections = sim::HttpPanel::ConnectionCap(c.handleLimit);
        EXPECT_EQ(connections, c.connections) << c.handleLimit.value_or(0);
        EXPECT_EQ(sim::HttpPanel::EventStreamCap(connections), c.eventStreams) << c.handleLimit.value_or(0);
    }
}

TEST(SignsimPanelLoad, ABodyOverTheLimitIsRefusedBeforeItIsRead)
{
    SimProcess sim(PanelOptions({"--frozen"}));
    const long residentBefore = ResidentKb(sim.Pid());
    const struct {
        std::string head;
        std::string body;
        const char* status;
    } cases[] = {
        {"Content-Length: 3000000000\r\n", "", "HTTP/1.1 413 "},
        {"Content-Length: 99999999999999999999999\r\n", "", "HTTP/1.1 413 "},
        {"Content-Length: 16385\r\n", "", "HTTP/1.1 413 "},
        {"Transfer-Encoding: chunked\r\n", "5000\r\n" + std::string(0x5000, 'x') + "\r\n0\r\n\r\n",
         "HTTP/1.1 411 "},
        {"Content-Length: 5\r\n", "hello", "HTTP/1.1 200 "},
        // No length and no body, as `curl -X POST` sends it.
        {"", "", "HTTP/1.1 200 "},
    };
    for (const auto& c : cases) {
        const platform::UniqueFd client =
            simtest::ConnectTcp(HostOf(sim.HttpAddress()), PortOf(sim.HttpAddress()));
        Send(client.Get(), "POST /advance?ms=1 HTTP/1.1\r\nHost: x\r\n" + c.head + "\r\n" + c.body);
        const auto start = Clock::now();
        const std::string answer = ReadUntil(client.Get(), "\r\n\r\n", 10'000);
        EXPECT_EQ(answer.rfind(c.status, 0), 0u) << c.head << answer;
        // Answered at once, without waiting for a body that never comes.
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(2)) << c.head;
    }
    EXPECT_LT(ResidentKb(sim.Pid()) - residentBefore, 16 * 1024);
}

TEST(SignsimPanelLoad, LivePagesPollersAndSlowClientsAreServedTogether)
{
    SimProcess sim(PanelOptions());
    const std::string address = sim.HttpAddress();
    const std::size_t streamCap =
        sim::HttpPanel::EventStreamCap(sim::HttpPanel::ConnectionCap(platform::HandleLimit()));
    ASSERT_GE(streamCap, 50u);

    // Clients that begin a request and never finish it.
    std::vector<platform::UniqueFd> slow;
    for (int k = 0; k < 20; ++k) {
        slow.push_back(simtest::ConnectTcp(HostOf(address), PortOf(address)));
        Send(slow.back().Get(), "GET /state.json HTTP/1.1\r\nHost: x\r\n");
    }
    const auto slowSince = Clock::now();

    // One live page more than the cap: each connection is served on a thread of its
    // own, so which one comes last is the scheduler's choice. Exactly one is turned
    // away and every other receives its first frame.
    std::vector<platform::UniqueFd> pages;
    for (std::size_t k = 0; k <= streamCap; ++k) {
        pages.push_back(simtest::ConnectTcp(HostOf(address), PortOf(address)));
        Send(pages.back().Get(), "GET /events HTTP/1.1\r\nHost: x\r\n\r\n");
    }
    std::size_t turnedAway = 0;
    for (std::size_t k = 0; k <= streamCap; ++k) {
        std::string got = ReadUntil(pages[k].Get(), "\r\n\r\n", 10'000);
        if (got.rfind("HTTP/1.1 503 ", 0) == 0) {
            ++turnedAway;
            continue;
        }
        if (got.find("event: frame") == std::string::npos)
            got += ReadUntil(pages[k].Get(), "event: frame", 10'000);
        EXPECT_NE(got.find("event: frame"), std::string::npos) << "live page " << k << ": " << got;
    }
    EXPECT_EQ(turnedAway, 1u);

    // 100 pollers at once, three requests each, beside the open pages.
    std::atomic<int> answered{0};
    std::vector<std::thread> pollers;
    for (int k = 0; k < 100; ++k)
        pollers.emplace_back([&] {
            httplib::Client client(HostOf(address), PortOf(address));
            client.set_connection_timeout(10);
            client.set_read_timeout(10);
            for (int n = 0; n < 3; ++n)
                if (const auto result = client.Get("/state.json"); result && result->status == 200)
                    ++answered;
        });
    for (std::thread& poller : pollers) poller.join();
    EXPECT_EQ(answered, 300);

    // The slow clients are dropped after the read time-out.
    for (const platform::UniqueFd& client : slow)
        EXPECT_TRUE(ClosedWithin(client.Get(), 5'000 + sim::HttpPanel::kReadTimeoutSeconds * 1000));
    EXPECT_LT(Clock::now() - slowSince, std::chrono::seconds(sim::HttpPanel::kReadTimeoutSeconds + 20));
}

// A signsim started while this process may hold only `limit` descriptors, which the
// child inherits; the limit is back as it was once it runs.
std::unique_ptr<SimProcess> StartWithDescriptorLimit(rlim_t limit, const SimProcess::Options& options)
{
    rlimit old{};
    getrlimit(RLIMIT_NOFILE, &old);
    rlimit low = old;
    low.rlim_cur = limit;
    if (setrlimit(RLIMIT_NOFILE, &low) != 0) return nullptr;
    std::unique_ptr<SimProcess> sim;
    try {
        sim = std::make_unique<SimProcess>(options);
    } catch (...) {
        setrlimit(RLIMIT_NOFILE, &old);
        throw;
    }
    setrlimit(RLIMIT_NOFILE, &old);
    return sim;
}

TEST(SignsimPanelLoad, IdleHttpConnectionsLeaveDescriptorsForProtocolClients)
{
    const std::unique_ptr<SimProcess> sim = StartWithDescriptorLimit(64, PanelOptions());
    ASSERT_TRUE(sim);
    std::vector<platform::UniqueFd> idle;
    for (int k = 0; k < 100; ++k) idle.push_back(ConnectWithoutWaiting(sim->HttpAddress()));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the panel has taken what it takes

    std::vector<platform::UniqueFd> clients;
    for (int k = 0; k < 10; ++k) {
        clients.push_back(simtest::ConnectTcp(sim->TcpHost(), sim->TcpPort()));
        simtest::WriteAll(clients.back().Get(), kNoneProbe);
        const simtest::Received reply = simtest::ReadReply(clients.back().Get(), 2000);
        ASSERT_GT(reply.bytes.size(), 10u) << "protocol client " << k << " got no answer";
        EXPECT_EQ(reply.bytes[10], 0x00);
    }

    idle.clear();
    httplib::Client http(HostOf(sim->HttpAddress()), PortOf(sim->HttpAddress()));
    http.set_read_timeout(10);
    const auto result = http.Get("/state.json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
}

}  // namespace
