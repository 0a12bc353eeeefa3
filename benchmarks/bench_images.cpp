// Times the bitmap converters and the paged image download: OBMP and XBMP
// conversion in pixels per second, then a download through the bench's download
// loop to a virtual sign on a paced pty, compared with the time its bytes need on
// the line and with a bare host sending the same requests to the same sign, and the
// bench's own time per page on an unpaced pty.

#include <getopt.h>
#include <time.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "bare_replayer.h"
#include "bench/images/image_download.h"
#include "bench/images/obmp_file.h"
#include "bench/images/ogif_frames.h"
#include "bench/images/seven_colour_preview.h"
#include "bench/images/xbmp_file.h"
#include "cpu_load.h"
#include "platform/self_path.h"
#include "protocol/wire_frame.h"
#include "serial_host.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the wall clock during a run cannot shorten or lengthen the
// measured time.
double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Counts the CPU time of this process alone, so time that signsim spends in its own process is
// left out of the bench's share.
double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // For example, 1 s and 250000000 ns give 1.25 seconds.
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The download loop's window: keeps the monitor's last lines and counts the pages and
// the wire bytes of every exchange.
class LoopHost : public benchsupport::SerialHost {
public:
    LoopHost(const std::string& pty, int baud) : SerialHost(pty, baud, 2000, "/nonexistent") {}

    // Keeps at most the 12 newest lines: when a 13th arrives, the oldest is dropped before the new
    // one is added.
    void AppendLine(const std::string& line) override
    {
        if (lastLines.size() == 12) lastLines.erase(lastLines.begin());
        lastLines.push_back(line);
    }
    // Every call counts as a page, even one that got no reply, but reply bytes are added only when
    // the count is positive.
    int SendFrame(std::span<const std::uint8_t> frame) override
    {
        const int count = SerialHost::SendFrame(frame);
        sentBytes += frame.size();
        if (count > 0) receivedBytes += WireLength(count);
        ++pages;
        return count;
    }

    std::vector<std::string> lastLines;  // the end of the monitor, shown when a download fails
    // The frames as handed to SerialHost::SendFrame, summed over all exchanges.
    std::size_t sentBytes = 0;
    // The replies' lengths on the line after escaping, as worked out by WireLength.
    std::size_t receivedBytes = 0;
    int pages = 0;

private:
    // The reply as it crossed the line: 7E 01, the escaped bytes between the markers,
    // 7E 00 (the 00 the bench appends stands for the one the sign sent).
    std::size_t WireLength(int count) const
    {
        // Starts from the bench's unescaped count and adds one byte for each 7D or 7E between the
        // two leading and two trailing marker bytes. For example, a count of 10 with one 7E among
        // bytes 2 to 7 gives 11 on the wire.
        const auto unescaped = static_cast<std::size_t>(count);
        std::size_t wire = unescaped;
        for (std::size_t k = 2; k + 2 < unescaped; ++k)
            if (Reply().bytes[k] == 0x7D || Reply().bytes[k] == 0x7E) ++wire;
        return wire;
    }
};

// One row of the conversion table; bytes holds the file size from the last round.
struct Conversion {
    const char* name;
    int width, height;
    double seconds = 0;
    std::size_t bytes = 0;
};

// Runs the conversion the given number of rounds and stores the mean time of one round. For
// example, 20 rounds in 0.5 s give 25 ms.
template <typename Convert>
void Time(Conversion& c, int rounds, Convert convert)
{
    const auto start = Clock::now();
    for (int r = 0; r < rounds; ++r) c.bytes = convert();
    c.seconds = SecondsSince(start) / rounds;
}

// Builds a smooth gradient: red steps every 7 columns, green every 5 rows, blue every 11 along the
// diagonal, each kept in 0 to 255. For example, x 14 and y 10 give red 2, green 2, blue 2.
QImage Photo(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) row[x] = qRgb((x / 7) & 0xFF, (y / 5) & 0xFF, (x + y) / 11 & 0xFF);
    }
    return image;
}

// Writes a file of size bytes of a fixed pattern and returns the path, so the call can stand where
// the path is needed.
std::string WriteFile(const std::string& path, std::size_t size)
{
    std::vector<char> bytes(size);
    for (std::size_t k = 0; k < size; ++k) bytes[k] = static_cast<char>(k * 31 + k / 248);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
    return path;
}

// The results of one download, plus the bare replay's results when Run was asked for one.
struct Download {
    double seconds = 0;
    double cpuSeconds = 0;  // this process's own share
    int pages = 0;
    std::size_t lineBytes = 0;
    bool complete = false;
    double bareSeconds = 0;  // the same requests from a bare host on the same sign, when asked for
    bool bareComplete = false;
};

// Starts a fresh signsim on a pty linked at folder/sign, runs the download loop through a
// LoopHost, and then, if bare is set, replays the captured requests on the same sign. The host
// lives in its own block, so it is destroyed before the replay opens the same pty.
Download Run(const std::string& simPath, const std::string& folder, const std::string& file,
             std::vector<std::string> simArgs, int baud, bool bare)
{
    testsupport::SimProcess::Options simOptions;
    simOptions.tcp = false;
    simOptions.ptyLink = folder + "/sign";
    simOptions.extraArgs = std::move(simArgs);
    const testsupport::SimProcess sim(simOptions, simPath);
    Download d;
    std::vector<std::vector<std::uint8_t>> requests;
    {
        LoopHost host(sim.PtyPath(), baud);
        images::DownloadOptions options;
        options.path = file;
        // The clock starts after the host is built, so opening the pty is not part of the timed
        // download.
        const auto start = Clock::now();
        const double cpu0 = ProcessCpuSeconds();
        const images::DownloadResult result = images::DownloadImageFile(host, options);
        d.seconds = SecondsSince(start);
        d.cpuSeconds = ProcessCpuSeconds() - cpu0;
        d.pages = host.pages;
        // The line bytes count both directions: the requests sent and the replies as escaped on
        // the wire.
        d.lineBytes = host.sentBytes + host.receivedBytes;
        d.complete = result.end == images::DownloadEnd::Complete;
        for (const std::string& box : host.boxes) std::cerr << "bench-images: box: " << box << '\n';
        if (!d.complete) {
            std::cerr << "bench-images: the download ended early; the monitor's last lines:\n";
            for (const std::string& line : host.lastLines) std::cerr << "  " << line.substr(0, 160) << '\n';
        }
        // The requests are moved out before the host is destroyed so that the bare replay can send
        // the same frames.
        requests = std::move(host.sentFrames);
    }
    if (bare) {
        // Uses the same 2000 passed to the loop host's constructor.
        const benchsupport::BareRun run = benchsupport::ReplayBare(sim.PtyPath(), requests, 2000);
        d.bareSeconds = run.seconds;
        d.bareComplete = run.complete;
        if (!run.complete)
            std::cerr << "bench-images: the bare replay got " << run.answered << " of " << requests.size()
                      << " replies\n";
    }
    return d;
}

// Takes the values by copy, so sorting leaves the caller's vector alone. An even count averages
// the two middle values: {1, 4, 2, 3} gives 2.5.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The paced rates: the one asked for, and the fastest rate the bench offers.
std::vector<int> PacedRates(int baud)
{
    // Asking for the fastest rate gives one rate, not two identical rows.
    constexpr int kFastest = 921600;
    if (baud == kFastest) return {baud};
    return {baud, kFastest};
}

}  // namespace

int main(int argc, char** argv)
{
    int baud = 115200;
    std::size_t size = 100 * 1024;
    int rounds = 1;
    static const option kOptions[] = {{"baud", required_argument, nullptr, 'b'},
                                      {"bytes", required_argument, nullptr, 'n'},
                                      {"rounds", required_argument, nullptr, 'r'},
                                      {"help", no_argument, nullptr, 'h'},
                                      {nullptr, 0, nullptr, 0}};
    int choice = 0;
    // Only -h has a short form; the numeric options are long only.
    while ((choice = getopt_long(argc, argv, "h", kOptions, nullptr)) != -1) {
        if (choice == 'h') {
            std::cout << "Usage: bench-images [--baud N] [--bytes N] [--rounds N]\n"
                         "Times the OBMP and XBMP converters in pixels per second, and a download to\n"
                         "a virtual sign (signsim beside this program) on a paced pty against the time\n"
                         "its bytes need on the line and against a bare host replaying the same\n"
                         "requests on the same sign, and on an unpaced pty.\n"
                         "  --baud N     speed of the paced pty (default 115200; 921600 is timed too)\n"
                         "  --bytes N    size of the downloaded file (default 102400)\n"
                         "  --rounds N   paced downloads per row, medians shown (default 1)\n"
                         "  -h, --help   show this help and exit\n";
            return 0;
        }
        if (choice != 'b' && choice != 'n' && choice != 'r') {
            std::cerr << "Try 'bench-images --help' for more information.\n";
            return 2;
        }
        char* end = nullptr;
        const long value = std::strtol(optarg, &end, 10);
        // Rejects an empty value, trailing characters and anything outside 1 to 100000000. For
        // example, "12k" fails because end points at the k.
        if (*optarg == '\0' || *end != '\0' || value <= 0 || value > 100000000) {
            std::cerr << "bench-images: '" << optarg << "' is not a number from 1 to 100000000\n"
                      << "Try 'bench-images --help' for more information.\n";
            return 2;
        }
        if (choice == 'b') {
            baud = static_cast<int>(value);
        } else if (choice == 'r') {
            rounds = static_cast<int>(value);
        } else {
            size = static_cast<std::size_t>(value);
        }
    }
    // Any argument left after the options is an error.
    if (optind < argc) {
        std::cerr << "bench-images: unexpected argument '" << argv[optind] << "'\n";
        return 2;
    }

    const QImage strip = Photo(1024, 128);
    // The tall image is as wide as XBMP allows, so both XBMP rows convert the widest picture.
    const QImage tall = Photo(images::kXbmpMaxWidth, 2000);
    Conversion conversions[] = {{"OBMP 1024 x 128", 1024, 128},
                                {"XBMP 1365 x 2000 plain", images::kXbmpMaxWidth, 2000},
                                {"XBMP 1365 x 2000 compressed", images::kXbmpMaxWidth, 2000}};
    // The OBMP row times the seven-colour preview and the file build together, over 20 rounds; the
    // larger XBMP rows take 3.
    Time(conversions[0], 20, [&] {
        const QImage preview = images::SevenColourPreview(strip, {});
        return images::BuildObmpFile(preview, {preview.width(), preview.height()}).size();
    });
    // The two XBMP rows differ only in the second field of the options.
    Time(conversions[1], 3, [&] { return images::BuildXbmpFile(tall, {10, false}).size(); });
    Time(conversions[2], 3, [&] { return images::BuildXbmpFile(tall, {10, true}).size(); });
    std::printf("%-30s %12s %16s %12s\n", "conversion", "ms", "pixels/s", "file bytes");
    for (const Conversion& c : conversions) {
        // Pixels per second is the image area over one round's time: 1024 by 128 is 131072 pixels,
        // so 2 ms gives 65536000.
        std::printf("%-30s %12.2f %16.0f %12zu\n", c.name, c.seconds * 1e3, c.width * c.height / c.seconds,
                    c.bytes);
    }

    try {
        const std::string simPath = platform::DirectoryOf(platform::SelfPath()) + "/signsim";
        // signsim must exist beside this executable and be executable, or the download part ends
        // with 1.
        if (access(simPath.c_str(), X_OK) != 0) {
            std::cerr << "bench-images: no signsim beside this program (" << simPath << ")\n";
            return 1;
        }
        const testsupport::TempDir dir("bench-images");
        const std::string file = WriteFile(dir.File("download.ogif"), size);

        bool complete = true;
        std::printf(
            "\ndownload of %zu bytes to signsim --pty --baud N, against the time its bytes need\n"
            "on the line both ways, and against a bare host sending the same requests to the\n"
            "same sign (one write a frame, read to the closing 7E)%s:\n",
            size, rounds > 1 ? ", medians of the rounds" : "");
        std::printf("  %-8s %-6s %6s %9s %9s %7s %9s %7s %10s %14s\n", "baud", "load", "pages", "took s",
                    "line s", "ratio", "bare s", "ratio", "bench/bare", "our CPU/page");
        // Each rate gets two rows, first quiet, then with the busy load.
        for (const int rate : PacedRates(baud)) {
            for (const bool loaded : {false, true}) {
                std::vector<double> took, bare, pairs, cpu;
                Download paced;
                bool rowComplete = true;
                for (int round = 0; round < rounds; ++round) {
                    // The load exists only across the Run call; reset ends it before the next
                    // round starts.
                    std::optional<benchsupport::CpuLoad> load;
                    if (loaded) load.emplace();
                    // Every round starts a fresh sign paced at the rate and asks for the bare
                    // replay.
                    paced = Run(simPath, dir.Path(), file, {"--baud", std::to_string(rate)}, rate, true);
                    load.reset();
                    took.push_back(paced.seconds);
                    bare.push_back(paced.bareSeconds);
                    pairs.push_back(paced.seconds / paced.bareSeconds);
                    // The bench's own CPU milliseconds for each page of this round.
                    cpu.push_back(paced.cpuSeconds * 1e3 / paced.pages);
                    rowComplete = rowComplete && paced.complete && paced.bareComplete;
                }
                // Counts ten bit times for each byte. For example, 120000 bytes at 115200 take
                // about 10.417 s. The pages and line bytes come from the last round only.
                const double lineSeconds = static_cast<double>(paced.lineBytes) * 10.0 / rate;
                std::printf("  %-8d %-6s %6d %9.3f %9.3f %7.3f %9.3f %7.3f %10.3f %11.3f ms%s\n", rate,
                            loaded ? "busy" : "quiet", paced.pages, Median(took), lineSeconds,
                            Median(took) / lineSeconds, Median(bare), Median(bare) / lineSeconds,
                            Median(pairs), Median(cpu), rowComplete ? "" : " (INCOMPLETE)");
                complete = complete && rowComplete;
            }
        }
        std::printf(
            "  (goals on a quiet machine: ratio at most 1.02 at 115200 and 1.05 at 921600, bench/bare\n"
            "   at most 1.01 at 115200 and 1.02 at 921600, our CPU at most 0.2 ms a page; \"busy\":\n"
            "   a spinning process per core beside it)\n");

        // The unpaced run gives signsim no --baud and skips the bare replay.
        const Download unpaced = Run(simPath, dir.Path(), file, {}, baud, false);
        std::printf("unpaced pty: %.3f s for %d pages, %.3f ms a page (the bench's own CPU %.3f ms)%s\n",
                    unpaced.seconds, unpaced.pages, unpaced.seconds * 1e3 / unpaced.pages,
                    unpaced.cpuSeconds * 1e3 / unpaced.pages, unpaced.complete ? "" : " (INCOMPLETE)");
        // Exits 1 if any paced row or the unpaced download did not complete.
        return complete && unpaced.complete ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "bench-images: " << e.what() << '\n';
        return 1;
    }
}
