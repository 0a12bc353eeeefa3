// signsim out of file descriptors: connections it cannot keep are turned away, and
// the sign neither spins nor stops answering.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "sim/sign/hex_bytes.h"
#include "tests/sim/wire_client.h"
#include "tests/support/sim_process.h"

using simtest::Bytes;
using testsupport::SimProcess;

namespace {

const Bytes kNoneProbe = *sim::ParseHexBytes("7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00");
const Bytes kNoneReply = *sim::ParseHexBytes("7E 01 FE FE 00 05 4E 4F 4E 45 00 5D D6 7E 00");

// The processor time a process has used so far (user and system), in seconds.
double CpuSeconds(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    // After the name: state is field 3, utime 14 and stime 15.
    for (int k = 3; k < 14; ++k) fields >> field;
    long long user = 0, system = 0;
    fields >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// How often the process has been taken off the processor, by its own wait or by
// the scheduler. A loop that spins on a busy machine is taken off all the time; on an
// idle machine it shows in its processor time instead.
long long ContextSwitches(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    long long total = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find("ctxt_switches:") == std::string::npos) continue;
        total += std::stoll(line.substr(line.find(':') + 1));
    }
    return total;
}

// A signsim started while this process may hold only `limit` descriptors, which the
// child inherits; the limit is back as it was once it runs.
std::unique_ptr<SimProcess> StartWithDescriptorLimit(rlim_t limit)
{
    rlimit old{};
    getrlimit(RLIMIT_NOFILE, &old);
    rlimit low = old;
    low.rlim_cur = limit;
    if (setrlimit(RLIMIT_NOFILE, &low) != 0) return nullptr;
    std::unique_ptr<SimProcess> sim;
    try {
        sim = std::make_unique<SimProcess>(SimProcess::Options{});
    } catch (...) {
        setrlimit(RLIMIT_NOFILE, &old);
        throw;
    }
    setrlimit(RLIMIT_NOFILE, &old);
    return sim;
}

TEST(SignsimDescriptors, ManyIdleClientsBeyondTheLimitCostNoProcessorTime)
{
    const std::unique_ptr<SimProcess> sim = StartWithDescriptorLimit(64);
    ASSERT_TRUE(sim);
    std::vector<platform::UniqueFd> idle;
    for (int k = 0; k < 100; ++k) idle.push_back(simtest::ConnectTcp(sim->TcpHost(), sim->TcpPort()));

    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // every connection has arrived
    const double before = CpuSeconds(sim->Pid());
    const long long switchesBefore = ContextSwitches(sim->Pid());
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_LT(CpuSeconds(sim->Pid()) - before, 0.5);
    EXPECT_LT(ContextSwitches(sim->Pid()) - switchesBefore, 30);

    idle.clear();
    // The descriptors of the closed clients come back: a new client is served.
    for (int attempt = 0;; ++attempt) {
        const platform::UniqueFd client = simtest::ConnectTcp(sim->TcpHost(), sim->TcpPort());
        simtest::WriteAll(client.Get(), kNoneProbe);
        const simtest::Received reply = simtest::ReadReply(client.Get(), 2000);
        if (reply.bytes == kNoneReply) break;
        // A connection that came while the sign had not yet seen the idle ones close is turned away.
        ASSERT_LT(attempt, 10) << "no answer after the idle clients closed";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace
