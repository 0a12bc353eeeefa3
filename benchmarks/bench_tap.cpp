// Times NONE exchanges with a virtual sign on loopback TCP, directly and through
// signtap (capturing), and prints the medians and what the tap adds (goal: at most
// 1 ms).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/tcp_client.h"
#include "tests/support/sim_process.h"
#include "tests/support/tap_process.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
// The same 14 bytes are written for every exchange.
const std::vector<std::uint8_t> kNone{0x7E, 0x01, 0xFE, 0xFE, 0x00, 0x04, 0x4E,
                                      0x4F, 0x4E, 0x45, 0xFF, 0xFF, 0x7E, 0x00};

// Each exchange's time in microseconds, sorted; empty when one failed.
std::vector<double> Exchanges(std::uint16_t port, int count)
{
    auto client = platform::TcpClient::Connect("127.0.0.1", port, 2000);
    if (!client) return {};
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        // Every byte must be written, or the whole run counts as failed.
        if (client->Write(kNone, 2000) != kNone.size()) return {};
        std::size_t got = 0;
        bool closing = false;
        // Reads one byte at a time. Once 0x7E arrives after the first two bytes, one more byte is
        // read and the exchange ends; a reply ending 7E 00 stops after the 00.
        while (true) {
            const auto b = client->ReadByte(2000);
            if (!b) return {};
            ++got;
            if (closing) break;
            closing = got > 2 && *b == 0x7E;
        }
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    // Sorted, so the caller reads the median and 99th percentile by index.
    std::sort(times.begin(), times.end());
    return times;
}

}  // namespace

int main(int argc, char** argv)
{
    // 0 or a negative count produces no times, which is reported as a failed exchange.
    const int count = argc > 1 ? std::atoi(argv[1]) : 5000;
    testsupport::SimProcess sim({});
    testsupport::TempDir dir;
    // signtap listens on a port it picks, forwards to the sim's TCP port and writes its capture
    // into the temp directory.
    testsupport::TapProcess tap({"--listen", "127.0.0.1:0", "--to",
                                 "127.0.0.1:" + std::to_string(sim.TcpPort()), "--capture",
                                 dir.File("bench.pcapng")});
    // Port 0 means signtap never reported a listening port.
    if (tap.Port() == 0) {
        std::fprintf(stderr, "bench-tap: signtap did not get ready\n");
        return 1;
    }
    // Direct runs first, then through the tap, each on its own new connection.
    const std::vector<double> direct = Exchanges(sim.TcpPort(), count);
    const std::vector<double> tapped = Exchanges(tap.Port(), count);
    if (direct.empty() || tapped.empty()) {
        std::fprintf(stderr, "bench-tap: an exchange failed\n");
        return 1;
    }
    const double directMedian = direct[direct.size() / 2];
    const double tappedMedian = tapped[tapped.size() / 2];
    std::printf("%d NONE exchanges on loopback TCP\n", count);
    std::printf("direct:       median %8.1f us, 99th percentile %8.1f us\n", directMedian,
                direct[direct.size() * 99 / 100]);
    std::printf("through tap:  median %8.1f us, 99th percentile %8.1f us\n", tappedMedian,
                tapped[tapped.size() * 99 / 100]);
    std::printf("the tap adds: median %8.1f us (goal: at most 1000 us)\n", tappedMedian - directMedian);
    // Exits with 1 when the tap adds more than 1000 us to the median.
    return tappedMedian - directMedian <= 1000.0 ? 0 : 1;
}
