// bench-fleet: signfleet against one signsim of many TCP signs and a pty bus of 16,
// beside a plain sequential loop doing the same exchanges.
#include <getopt.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "fleet/sign_content.h"
#include "protocol/content/alias_query.h"
#include "tests/fleet/fleet_process.h"
#include "tests/sim/wire_client.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

// How long ReadReply waits for each reply in the byte-counting loops.
constexpr int kReplyMs = 5000;
// The same text and colour main composes into SignContent, so the loops send the frames the server
// builds.
const char* const kMessage = R"({"text":"Platform 3 [FC1]delayed","colour":"Green"})";

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A value of the server's /metrics: the first line that starts with `name` and a blank.
double Metric(const fleettest::FleetProcess& fleet, const std::string& name)
{
    // Each call fetches the whole /metrics page again.
    std::istringstream lines(fleettest::Request(fleet, "GET", "/metrics").body);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(name + " ", 0) == 0) return std::stod(line.substr(name.size() + 1));
    // -1 when the metric is absent, so a wait for a count keeps waiting.
    return -1;
}

double Confirmed(const fleettest::FleetProcess& fleet)
{
    return Metric(fleet, R"(signfleet_signs{state="confirmed"})");
}

// user + system CPU seconds of a process, and its peak resident memory in MB.
double CpuSeconds(int pid)
{
    // Reads the whole of /proc/<pid>/stat as one line.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold spaces or ')', so fields are read from after the
    // last ')' and its blank; the first one read is field 3.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int k = 3; k <= 15 && fields >> field; ++k)
        if (k == 14 || k == 15) ticks += std::stod(field);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double PeakMegabytes(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return -1;
}

// Asks every 2 ms, so the times below are not rounded up to a coarse poll.
bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto deadline = Clock::now() + limit;
    // done is asked before the deadline is checked, so a condition already true returns true at
    // once.
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Every sign takes replyMs to answer, as a sign behind a slow line or modem does.
std::vector<std::string> SignArgs(std::vector<std::string> args, int replyMs)
{
    // With replyMs 0 the sign answers at once and the arguments are unchanged.
    if (replyMs > 0) args.insert(args.end(), {"--fault", "late:" + std::to_string(replyMs)});
    return args;
}

// Every sign read back once (so the timed rollout starts from known signs).
bool AllSeen(const fleettest::FleetProcess& fleet, int signs)
{
    const auto list = fleettest::Request(fleet, "GET", "/api/signs").Json();
    // The count must equal signs exactly, and every sign needs a last_seen.
    if (!list.contains("signs") || static_cast<int>(list["signs"].size()) != signs) return false;
    for (const auto& sign : list["signs"])
        if (sign["last_seen"].is_null()) return false;
    return true;
}

// The exchanges of one sign as the server makes them: the program, the play table
// that runs it, the read-back of the running program.
std::vector<Bytes> SignFrames(std::uint16_t id, const fleet::SignContent& content)
{
    // The frames in the server's order: program, play table, then the alias read-back.
    return {fleet::InstFrame(id, content.instData), fleet::RunFrame(id),
            protocol::BuildAliasFrame(id, protocol::AliasRequest{}).bytes};
}

struct LoopResult {
    double seconds = 0;
    long exchanges = 0;
    long bytes = 0;  // requests and replies
    bool ok = true;
};

// One sign after another: connect, the three exchanges, close. `step` 0 sends every
// sign's exchanges to the first port.
LoopResult SequentialLoop(const testsupport::SimProcess& sim, int signs, const fleet::SignContent& content,
                          int step = 1)
{
    LoopResult result;
    const auto start = Clock::now();
    // `ok` is checked only between signs, and each reply sets it again.
    for (int k = 0; k < signs && result.ok; ++k) {
        // Each sign opens its own connection; with step 1, sign k is on TcpPort()+k.
        const auto fd =
            simtest::ConnectTcp("127.0.0.1", static_cast<std::uint16_t>(sim.TcpPort() + k * step));
        // Every frame carries id 1, as each TCP sign listens on its own port.
        for (const Bytes& frame : SignFrames(1, content)) {
            simtest::WriteAll(fd.Get(), frame);
            const simtest::Received reply = simtest::ReadReply(fd.Get(), kReplyMs);
            // A reply counts when the link stayed open and more than 2 bytes came back.
            result.ok = !reply.closed && reply.bytes.size() > 2;
            result.bytes += static_cast<long>(frame.size() + reply.bytes.size());
            ++result.exchanges;
        }
    }
    result.seconds = Seconds(Clock::now() - start);
    return result;
}

void Figure(const char* what, const std::string& value, const std::string& goal = "")
{
    // The goal column is printed only when a goal is given.
    std::printf("  %-44s %14s%s%s\n", what, value.c_str(), goal.empty() ? "" : "   goal ", goal.c_str());
}

std::string Fixed(double value, int decimals, const char* unit = "")
{
    char text[64];
    // The decimals go in through %.*f: Fixed(1.23456, 3, " s") gives "1.235 s".
    std::snprintf(text, sizeof text, "%.*f%s", decimals, value, unit);
    return text;
}

int TcpFleet(int signs, int replyMs, const fleet::SignContent& content)
{
    std::printf("%d TCP signs of one signsim --signs %d, answering after %d ms\n", signs, signs, replyMs);
    testsupport::SimProcess::Options simOptions;
    simOptions.extraArgs = SignArgs({"--signs", std::to_string(signs)}, replyMs);
    testsupport::SimProcess sim(simOptions);
    testsupport::TempDir folder;
    // Polls an hour apart: the timed figures are of the rollout alone.
    fleettest::FleetProcess fleet({"--db", folder.File("fleet.db"), "--poll-seconds", "3600"});

    // Sign k is registered at port TcpPort()+k, matching the ports of signsim --signs.
    for (int k = 0; k < signs; ++k)
        fleettest::Request(fleet, "PUT", "/api/signs/sign-" + std::to_string(k),
                           fleettest::TcpSign(sim.TcpPort() + k));
    // The run goes on even when not every sign was seen within 120 s; only a note is printed.
    if (!WaitUntil([&] { return AllSeen(fleet, signs); }, std::chrono::seconds(120)))
        std::printf("  (not every sign was read back before the message)\n");

    std::vector<double> lists;
    // Five timed list requests; after sorting, index 5/2 = 2 is the median.
    for (int round = 0; round < 5; ++round) {
        const auto start = Clock::now();
        fleettest::Request(fleet, "GET", "/api/signs");
        lists.push_back(Seconds(Clock::now() - start) * 1000);
    }
    std::sort(lists.begin(), lists.end());

    // The counters are read before the POST, so the differences cover the rollout alone.
    const double exchangesBefore = Metric(fleet, "signfleet_exchanges_total");
    const double cpuBefore = CpuSeconds(fleet.Pid());
    const auto posted = fleettest::Request(fleet, "POST", "/api/messages",
                                           std::string(R"({"all":true,"message":)") + kMessage + "}");
    // The clock starts once the POST has answered, so the rollout is timed from the 202 and the
    // POST's own time is left out.
    const auto start = Clock::now();
    // Any status but 202 ends this part with 1 before any waiting.
    if (posted.status != 202) {
        std::printf("  POST /api/messages answered %d: %s\n", posted.status, posted.body.c_str());
        return 1;
    }
    const bool all = WaitUntil([&] { return Confirmed(fleet) >= signs; }, std::chrono::seconds(600));
    const double rollout = Seconds(Clock::now() - start);
    const double cpu = CpuSeconds(fleet.Pid()) - cpuBefore;
    const double exchanges = Metric(fleet, "signfleet_exchanges_total") - exchangesBefore;
    // VmHWM is the server's peak over its whole life, registration and polling included.
    const double peak = PeakMegabytes(fleet.Pid());
    if (!all) std::printf("  (only %.0f of %d signs confirmed after 600 s)\n", Confirmed(fleet), signs);

    // Runs after the rollout, on the same sim, so the two never share the signs.
    const LoopResult loop = SequentialLoop(sim, signs, content);
    if (!loop.ok) std::printf("  (the sequential loop lost a reply)\n");
    // signsim's loop does work for each of its signs on every wake, so one exchange at a
    // time to a fleet of them costs more than to a sim of one sign: that loop too.
    testsupport::SimProcess::Options singleOptions;
    singleOptions.extraArgs = SignArgs({}, replyMs);
    const testsupport::SimProcess single(singleOptions);
    // Step 0 sends every sign's exchanges to the first port of a sim of one sign.
    const LoopResult alone = SequentialLoop(single, signs, content, 0);

    Figure("202 to all confirmed", Fixed(rollout, 3, " s"));
    Figure("sequential loop, same exchanges", Fixed(loop.seconds, 3, " s"));
    // A goal of 0.2 means the fleet finishes at least five times faster than the loop.
    Figure("fleet / sequential", Fixed(rollout / loop.seconds, 3), "<= 0.2");
    Figure("sequential loop to a signsim of one sign", Fixed(alone.seconds, 3, " s"));
    Figure("fleet / that loop", Fixed(rollout / alone.seconds, 3), "<= 0.2");
    Figure("server exchanges a second", Fixed(exchanges / rollout, 0));
    Figure("sequential loop exchanges a second",
           Fixed(static_cast<double>(loop.exchanges) / loop.seconds, 0));
    Figure("server peak memory (VmHWM)", Fixed(peak, 1, " MB"), "< 200 MB");
    // CPU seconds become microseconds per sign: 0.5 s for 1000 signs gives 500 us.
    Figure("server CPU per confirmed sign", Fixed(cpu * 1e6 / signs, 0, " us"));
    Figure("GET /api/signs (median of 5)", Fixed(lists[lists.size() / 2], 1, " ms"), "< 50 ms");
    return 0;
}

int Bus(int signs, int baud, const fleet::SignContent& content)
{
    std::printf("a bus of %d signs (--bus-ids 1-%d --baud %d) on one pty\n", signs, signs, baud);
    testsupport::TempDir folder;
    testsupport::SimProcess::Options simOptions;
    // The bus sim has no TCP side; its signs answer only on the pty linked at `bus`.
    simOptions.tcp = false;
    simOptions.ptyLink = folder.File("bus");
    simOptions.extraArgs = {"--bus-ids", "1-" + std::to_string(signs), "--baud", std::to_string(baud)};
    testsupport::SimProcess sim(simOptions);
    fleettest::FleetProcess fleet({"--db", folder.File("fleet.db"), "--poll-seconds", "3600"});
    // Bus ids run from 1 to signs, all on the same pty device and baud.
    for (int k = 1; k <= signs; ++k) {
        const std::string body = R"({"link":"serial","device":")" + sim.PtyPath() + R"(","baud":)" +
                                 std::to_string(baud) + R"(,"id":)" + std::to_string(k) + "}";
        fleettest::Request(fleet, "PUT", "/api/signs/bus-" + std::to_string(k), body);
    }
    if (!WaitUntil([&] { return AllSeen(fleet, signs); }, std::chrono::seconds(60)))
        std::printf("  (not every sign was read back before the message)\n");

    const double exchangesBefore = Metric(fleet, "signfleet_exchanges_total");
    fleettest::Request(fleet, "POST", "/api/messages",
                       std::string(R"({"all":true,"message":)") + kMessage + "}");
    const auto start = Clock::now();
    // Only 120 s for the bus, against 600 s for the TCP fleet.
    const bool all = WaitUntil([&] { return Confirmed(fleet) >= signs; }, std::chrono::seconds(120));
    const double rollout = Seconds(Clock::now() - start);
    const double exchanges = Metric(fleet, "signfleet_exchanges_total") - exchangesBefore;
    if (!all) std::printf("  (only %.0f of %d signs confirmed after 120 s)\n", Confirmed(fleet), signs);

    // The bytes of the same exchanges, each sign's replies as a sign on TCP gives them
    // (the same signsim answers the same frames alike on either link).
    testsupport::SimProcess one({});
    long bytes = 0;
    for (int k = 1; k <= signs; ++k) {
        const auto fd = simtest::ConnectTcp("127.0.0.1", one.TcpPort());
        // Frames are built with id k, so their sizes match those sent to bus sign k.
        for (const Bytes& frame : SignFrames(static_cast<std::uint16_t>(k), content)) {
            simtest::WriteAll(fd.Get(), frame);
            bytes += static_cast<long>(frame.size() + simtest::ReadReply(fd.Get(), kReplyMs).bytes.size());
        }
    }
    // Ten bits on the line per byte (start, eight data, stop): 11520 bytes at 115200 baud take 1.0
    // s.
    const double lineTime = static_cast<double>(bytes) * 10.0 / baud;
    Figure("202 to all confirmed", Fixed(rollout, 3, " s"));
    Figure("exchanges (3 a sign)", Fixed(exchanges, 0));
    Figure("line time of their bytes", Fixed(lineTime, 3, " s") + " (" + std::to_string(bytes) + " B)");
    // 1.2 allows 20 percent above the time the bytes themselves need on the line.
    Figure("confirm time / line time", Fixed(rollout / lineTime, 2), "<= 1.2");
    return 0;
}

bool ReadCount(const char* text, int low, int high, int& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    // Empty text, trailing characters or a value out of range give false, and `value` keeps its
    // default.
    if (*text == '\0' || *end != '\0' || parsed < low || parsed > high) return false;
    value = static_cast<int>(parsed);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    static const option kOptions[] = {{"help", no_argument, nullptr, 'h'},
                                      {"signs", required_argument, nullptr, 's'},
                                      {"bus", required_argument, nullptr, 'b'},
                                      {"reply-ms", required_argument, nullptr, 'r'},
                                      {nullptr, 0, nullptr, 0}};
    int signs = 1000;
    int bus = 16;
    int replyMs = 0;
    int choice = 0;
    while ((choice = getopt_long(argc, argv, "hs:b:r:", kOptions, nullptr)) != -1) {
        // A valid count goes on to the next option; the lines below handle the ones that failed.
        if (choice == 's' && ReadCount(optarg, 1, 10000, signs)) continue;
        if (choice == 'b' && ReadCount(optarg, 1, 253, bus)) continue;
        if (choice == 'r' && ReadCount(optarg, 0, 1000, replyMs)) continue;
        if (choice == 'r') {
            std::fprintf(stderr, "bench-fleet: --reply-ms wants 0 to 1000, not '%s'\n", optarg);
            return 2;
        }
        if (choice == 's' || choice == 'b') {
            std::fprintf(stderr, "bench-fleet: --%s wants a count (%s), not '%s'\n",
                         choice == 's' ? "signs" : "bus", choice == 's' ? "1 to 10000" : "1 to 253", optarg);
            return 2;
        }
        if (choice == 'h') {
            std::printf(
                "Usage: bench-fleet [--signs N] [--bus N] [--reply-ms MS]\n"
                "Runs signfleet against one signsim of N TCP signs (default 1000) and times\n"
                "a message to all from its 202 until every sign is confirmed, beside a plain\n"
                "sequential loop of the same exchanges, one sign after another; prints the\n"
                "ratio, exchanges a second, the server's peak memory and CPU per confirmed\n"
                "sign, and GET /api/signs. Then a bus of N signs (default 16) on one pty at\n"
                "115200 baud: the time to confirm all beside the line time of their bytes.\n"
                "Every sign is virtual, on loopback or a pseudo-terminal.\n"
                "  -s, --signs N   TCP signs (1 to 10000)\n"
                "  -b, --bus N     signs on the bus (1 to 253)\n"
                "  -r, --reply-ms MS  the TCP signs answer after MS ms, as signs behind a\n"
                "                  slow line do (default 0: at once)\n"
                "  -h, --help      show this help and exit\n");
            return 0;
        }
        // Any other option, such as an unknown one reported as '?', ends with 2.
        std::fputs("Try 'bench-fleet --help' for more information.\n", stderr);
        return 2;
    }
    // Positional arguments are refused.
    if (optind < argc) {
        std::fprintf(stderr, "bench-fleet: unexpected argument '%s'\n", argv[optind]);
        return 2;
    }
    // Composed once, with the vocabulary of the shipped settings, and used by the loops and the
    // bus byte count to rebuild the server's frames.
    const fleet::SignContent content =
        fleet::ComposeContent({"Platform 3 [FC1]delayed", "", "", "", "", "Green"},
                              display::ParseVocabulary(display::ShippedSettingsText()));
    if (!content.ok()) {
        std::fprintf(stderr, "bench-fleet: %s\n", content.error.c_str());
        return 1;
    }
    std::printf("bench-fleet: %u cores; figures from a shared machine vary with its load\n",
                std::thread::hardware_concurrency());
    try {
        // `|` does not short-circuit, so the bus part runs even after a failed TCP part; either
        // failure gives 1.
        return TcpFleet(signs, replyMs, content) | Bus(bus, 115200, content);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-fleet: %s\n", e.what());
        return 1;
    }
}
