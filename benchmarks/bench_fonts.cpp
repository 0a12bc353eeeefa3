// Writes a 1 MB font through the bench's font writer to a virtual sign on a pty paced
// like a serial line, compares the time with the line's own time for the same bytes
// and with a bare host sending the same pages to the same sign, measures the bench's
// time per page on an unpaced pty (the writer alone, and the window running it from a
// batch script), and times the scan of a folder of 1,000 font files.

#include <getopt.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bare_replayer.h"
#include "bench/fonts/font_folder.h"
#include "bench/fonts/font_writer.h"
#include "bench/fonts/sign_font_frames.h"
#include "cpu_load.h"
#include "platform/self_path.h"
#include "protocol/wire_frame.h"
#include "serial_host.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Page k of the font is written at this address plus its byte offset; the temp file name carries
// the same address.
constexpr std::uint32_t kFontAddress = 0x00100000;
// The id in every page frame, and in the acknowledgement LineBytes counts.
constexpr std::uint16_t kSignId = 0xFEFE;

// The font writer's window: monitor lines are counted, not kept, and so are the pages
// whose write got no acknowledgement.
class FontHost : public benchsupport::SerialHost {
public:
    FontHost(const std::string& device, int baudRate, std::string home)
        : SerialHost(device, baudRate, 1000, std::move(home))
    {
    }
    long long lines = 0;
    long long pagesFailed = 0;

    // Lines are only counted, so a long write keeps no growing log in memory.
    void AppendLine(const std::string&) override { ++lines; }
    int ExchangeBytes(std::span<const std::uint8_t> wire, bool log) override
    {
        const int result = SerialHost::ExchangeBytes(wire, log);
        // Any result below 4 counts as a page without its acknowledgement.
        if (result < 4) ++pagesFailed;
        return result;
    }
};

std::vector<std::uint8_t> FontBytes(std::size_t size, std::uint16_t id)
{
    std::vector<std::uint8_t> bytes(size);
    // Filler pattern: byte i is (i * 131 + 7) mod 256.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
    // Pages of 256 bytes, rounded up: 1048576 bytes give 4096 pages and 1000 bytes give 4.
    const std::uint16_t pages = static_cast<std::uint16_t>((size + 255) / 256);
    // id and page count are stored low byte first.
    const std::uint8_t header[20] = {'F',
                                     'T',
                                     'B',
                                     'E',
                                     'N',
                                     'C',
                                     'H',
                                     0,
                                     static_cast<std::uint8_t>(id),
                                     static_cast<std::uint8_t>(id >> 8),
                                     0,
                                     0,
                                     static_cast<std::uint8_t>(pages),
                                     static_cast<std::uint8_t>(pages >> 8),
                                     0,
                                     0,
                                     0,
                                     0,
                                     16,
                                     32};
    // A file shorter than 20 bytes gets only the part of the header that fits.
    for (std::size_t i = 0; i < sizeof header && i < size; ++i) bytes[i] = header[i];
    return bytes;
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The bytes on the line for one file: every page frame and its acknowledgement.
long long LineBytes(const std::vector<std::uint8_t>& file)
{
    const std::uint8_t ackContent[] = {'M', 'W', 'R', 'D', 0x00};
    // The acknowledgement frame has the same size for every page, so it is worked out once.
    const auto ack = static_cast<long long>(protocol::WireFrame(kSignId, ackContent).size());
    long long total = 0;
    const long long pages = fonts::PageCount(file.size());
    for (long long k = 0; k < pages; ++k) {
        const std::size_t from = static_cast<std::size_t>(k) * fonts::kPageBytes;
        // Only the last page can be short: n is what is left of the file.
        const std::size_t n = std::min(fonts::kPageBytes, file.size() - from);
        const auto page = fonts::BuildPageWrite(kSignId, kFontAddress + static_cast<std::uint32_t>(from),
                                                std::span(file).subspan(from, n));
        // Each page counts its full frame and one acknowledgement.
        total += static_cast<long long>(page.size()) + ack;
    }
    return total;
}

// signsim on a pty only, paced at baud when it is not 0.
testsupport::SimProcess::Options PtySim(const std::string& ptyLink, int baud)
{
    testsupport::SimProcess::Options options;
    options.tcp = false;
    options.ptyLink = ptyLink;
    // With baud 0 no --baud is passed, and the pty is unpaced.
    if (baud > 0) options.extraArgs = {"--baud", std::to_string(baud)};
    return options;
}

double ProcessCpuSeconds()
{
    timespec t{};
    // Counts CPU of this process's threads only, not signsim's.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The paced rates: the one asked for, and the fastest rate the bench offers.
std::vector<int> PacedRates(int baud)
{
    constexpr int kFastest = 921600;
    // When the fastest rate is asked for, it is timed once, not twice.
    if (baud == kFastest) return {baud};
    return {baud, kFastest};
}

struct WriteFigures {
    double seconds = 0;
    double cpuSeconds = 0;  // this process's own share
    long long pages = 0;
    long long failed = 0;
    bool written = false;
    double bareSeconds = 0;  // the same pages from a bare host on the same sign, when paced
    bool bareComplete = false;
};

WriteFigures WriteThroughWriter(const std::string& simPath, const std::string& scratch,
                                const std::string& name, const std::vector<std::uint8_t>& file, int baud,
                                bool paced)
{
    // The pty is named after `name`, so the paced runs reuse the same path one after another.
    const testsupport::SimProcess sim(PtySim(scratch + "/" + name + ".pty", paced ? baud : 0), simPath);
    const fs::path temp = fs::path(scratch) / (name + "_temp");
    fs::create_directories(temp);
    WriteFile(temp / "_00100000.bin", file);
    WriteFigures f;
    std::vector<std::vector<std::uint8_t>> requests;
    {
        FontHost host(sim.PtyPath(), baud, scratch);
        const auto start = std::chrono::steady_clock::now();
        const double cpu0 = ProcessCpuSeconds();
        const auto outcome = fonts::FontWriter(host, kSignId)
                                 .WriteTempFontsToSign(temp.string(), std::set<std::string>{"_00100000.bin"});
        f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        f.cpuSeconds = ProcessCpuSeconds() - cpu0;
        // Pages come from the file size, not from the host's counts.
        f.pages = fonts::PageCount(file.size());
        f.failed = host.pagesFailed;
        f.written = outcome == fonts::FontWriter::Outcome::Written;
        // The frames the writer sent become the replay's requests, so the bare host sends exactly
        // the same bytes.
        requests = std::move(host.sentFrames);
    }
    if (paced) {
        // Each bare reply may take up to 1000 ms.
        const benchsupport::BareRun bare = benchsupport::ReplayBare(sim.PtyPath(), requests, 1000);
        f.bareSeconds = bare.seconds;
        f.bareComplete = bare.complete;
        if (!bare.complete)
            std::cerr << "bench-fonts: the bare replay got " << bare.answered << " of " << requests.size()
                      << " replies\n";
    }
    return f;
}

// The same write through the window: signbench runs a batch script that opens the
// font and sends it on COM1, mapped to the sign's pty. The window's time is that of
// the script minus the same script without the send.
double WindowSeconds(const std::string& binFolder, const std::string& scratch, const std::string& name,
                     const std::vector<std::uint8_t>& file, int baud, bool paced, bool& ok)
{
    // A new sim for each call, paced only when asked.
    const testsupport::SimProcess sim(PtySim(scratch + "/" + name + ".pty", paced ? baud : 0),
                                      binFolder + "/signsim");
    const fs::path home = fs::path(scratch) / (name + "_home");
    fs::create_directories(home / "_font");
    WriteFile(home / "_font" / "font.bin", file);
    // COM1 in the script is mapped to this sim's pty.
    std::ofstream(home / "setup.cfg") << "[SERIALPORTS]\nCOM1=" << sim.PtyPath() << "\n";
    // The script is written again for each run; only the send click differs.
    const auto run = [&](bool send) {
        std::ofstream(home / "script.txt")
            << "choose CBComBaud1 " << baud << "\nfile " << (home / "_font" / "font.bin").string()
            << "\nclick BtnOpenFont\nclick Button2\nselect StringGridWriteFont 1\n"
            << (send ? "click suiButton21\n" : "");
        // Paths are quoted for the shell; the window's output goes to out.txt and stderr is
        // dropped.
        const std::string command = "'" + binFolder + "/signbench' --home '" + home.string() + "' --batch '" +
                                    (home / "script.txt").string() + "' > '" + (home / "out.txt").string() +
                                    "' 2>/dev/null";
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        // ok stays false once any run exits non-zero.
        ok = ok && status == 0;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // ok starts from true, whatever the caller passed in.
    ok = true;
    const double without = run(false);
    const double with = run(true);
    std::ifstream out(home / "out.txt");
    const std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    // out.txt now holds the output of the run with the send, which must report one MWRD total.
    ok = ok && text.find("[MWRD]: total 1") != std::string::npos;
    // The difference takes start-up and opening the font out: 3.40 s with the send and 1.10 s
    // without give 2.30 s.
    return with - without;
}

constexpr const char* kUsage =
    "Usage: bench-fonts [--size BYTES] [--baud N] [--files N] [--window-paced]\n"
    "Writes a font through the bench's font writer to a virtual sign (signsim beside\n"
    "this program) on a pty paced like a serial line and on an unpaced one, and\n"
    "through the window (signbench --batch); compares the time with the line's own\n"
    "time for the same bytes and with a bare host sending the same pages to the same\n"
    "sign, and times the scan of a folder of font files.\n"
    "  --size BYTES     size of the font (default 1048576)\n"
    "  --baud N         speed of the paced pty (default 115200; 921600 is timed too)\n"
    "  --files N        font files in the scanned folder (default 1000)\n"
    "  --window-paced   also time the window's write on the paced pty\n"
    "  -h, --help       show this help and exit\n";

int BadUsage()
{
    std::cerr << "Try 'bench-fonts --help' for more information.\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::size_t size = 1 << 20;
    int baud = 115200;
    int files = 1000;
    bool windowPaced = false;
    static const option kOptions[] = {
        {"size", required_argument, nullptr, 's'},  {"baud", required_argument, nullptr, 'b'},
        {"files", required_argument, nullptr, 'f'}, {"window-paced", no_argument, nullptr, 'w'},
        {"help", no_argument, nullptr, 'h'},        {nullptr, 0, nullptr, 0}};
    int choice = 0;
    // The short option string has only h; size, baud, files and window-paced exist only as long
    // options.
    while ((choice = getopt_long(argc, argv, "h", kOptions, nullptr)) != -1) {
        if (choice == 'h') {
            std::cout << kUsage;
            return 0;
        }
        if (choice == 'w') {
            windowPaced = true;
            continue;
        }
        // An unknown option comes back as '?' and gets the usage hint.
        if (choice != 's' && choice != 'b' && choice != 'f') return BadUsage();
        char* end = nullptr;
        const long value = std::strtol(optarg, &end, 10);
        // The same range holds for all three; the number must fill the whole argument.
        if (*optarg == '\0' || *end != '\0' || value <= 0 || value > 100000000) {
            std::cerr << "bench-fonts: '" << optarg << "' is not a number from 1 to 100000000\n";
            return BadUsage();
        }
        if (choice == 's') size = static_cast<std::size_t>(value);
        if (choice == 'b') baud = static_cast<int>(value);
        if (choice == 'f') files = static_cast<int>(value);
    }
    if (optind < argc) {
        std::cerr << "bench-fonts: unexpected argument '" << argv[optind] << "'\n";
        return BadUsage();
    }
    try {
        // signsim and signbench are looked for beside this program, not on PATH.
        const std::string binFolder = platform::DirectoryOf(platform::SelfPath());
        const std::string simPath = binFolder + "/signsim";
        if (access(simPath.c_str(), X_OK) != 0) {
            std::cerr << "bench-fonts: no signsim beside this program (" << simPath << ")\n";
            return 1;
        }
        const testsupport::TempDir scratch("bench-fonts");
        const std::vector<std::uint8_t> font = FontBytes(size, 0x0200);

        // The unpaced write runs first and is timed at the asked baud, although the sim does not
        // pace.
        const WriteFigures unpaced =
            WriteThroughWriter(simPath, scratch.Path(), "unpaced", font, baud, false);
        std::printf("font writer, %zu bytes in %lld pages, unpaced pty: %.2f s, %.3f ms per page%s\n", size,
                    unpaced.pages, unpaced.seconds,
                    unpaced.seconds * 1e3 / static_cast<double>(unpaced.pages),
                    unpaced.written ? "" : " (FAILED)");

        bool written = unpaced.written;
        double lineSeconds = 0;
        // Each rate is timed quiet and then under load.
        for (const int rate : PacedRates(baud)) {
            for (const bool loaded : {false, true}) {
                std::optional<benchsupport::CpuLoad> load;
                // The load exists only for the loaded run.
                if (loaded) load.emplace();
                const WriteFigures paced =
                    WriteThroughWriter(simPath, scratch.Path(), "paced", font, rate, true);
                // The load is destroyed right after the write, before the figures are worked out
                // and printed.
                load.reset();
                // Ten bits per byte, as in bench-fleet: LineBytes over rate gives the seconds the
                // line itself needs.
                const double line = static_cast<double>(LineBytes(font)) * 10.0 / rate;
                // Only the asked rate's line time is kept, for the window's paced ratio.
                if (rate == baud) lineSeconds = line;
                std::printf(
                    "font writer, same font, pty paced at %d baud, %s: %.2f s; line time %.2f s; ratio %.3f; "
                    "bare %.2f s, ratio %.3f; bench/bare %.3f; our CPU %.3f ms a page%s\n",
                    rate, loaded ? "cores busy" : "quiet", paced.seconds, line, paced.seconds / line,
                    paced.bareSeconds, paced.bareSeconds / line, paced.seconds / paced.bareSeconds,
                    paced.cpuSeconds * 1e3 / static_cast<double>(paced.pages),
                    paced.written && paced.bareComplete ? "" : " (FAILED)");
                // A run fails when the writer did not finish or the bare replay lost a reply.
                written = written && paced.written && paced.bareComplete;
            }
        }
        std::printf(
            "(goals on a quiet machine: ratio at most 1.02 at 115200 and 1.05 at 921600, bench/bare at most\n"
            " 1.01 at 115200 and 1.02 at 921600, our CPU at most 0.2 ms a page; \"bare\": a host with "
            "nothing\n"
            " of the bench sending the same pages to the same sign, one write a page, read to the closing\n"
            " 7E; \"cores busy\": a spinning process per core beside it)\n");
        // Without signbench the window part is skipped and windowOk stays false, so the exit
        // status is 1.
        bool windowOk = access((binFolder + "/signbench").c_str(), X_OK) == 0;
        if (windowOk) {
            const double window =
                WindowSeconds(binFolder, scratch.Path(), "window", font, baud, false, windowOk);
            std::printf(
                "the window's font download (signbench --batch), unpaced pty: %.2f s, %.3f ms per page%s\n",
                window, window * 1e3 / static_cast<double>(unpaced.pages), windowOk ? "" : " (FAILED)");
            if (windowPaced) {
                const double windowLine =
                    WindowSeconds(binFolder, scratch.Path(), "windowpaced", font, baud, true, windowOk);
                std::printf("the window's font download, pty paced at %d baud: %.2f s; ratio %.3f%s\n", baud,
                            windowLine, windowLine / lineSeconds, windowOk ? "" : " (FAILED)");
            }
        }

        const fs::path folder = fs::path(scratch.Path()) / "folder";
        fs::create_directories(folder);
        for (int i = 0; i < files; ++i) {
            char name[64];
            // File k is named with address 0x100000 + k * 0x1000 and k in hex, and holds 4096
            // bytes with id k.
            std::snprintf(name, sizeof name, "[%08X]_FT%04X_BENCH_32x16.bin", 0x100000 + i * 0x1000, i);
            WriteFile(folder / name, FontBytes(4096, static_cast<std::uint16_t>(i)));
        }
        const auto scan0 = std::chrono::steady_clock::now();
        // Only the scan is timed; writing the files is left out.
        const fonts::FileRows rows = fonts::ScanFontFolder(folder.string());
        const double scanSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - scan0).count();
        std::printf("scan of a folder of %zu font files: %.1f ms (%.1f us per file)\n", rows.size(),
                    scanSeconds * 1e3, scanSeconds * 1e6 / static_cast<double>(rows.size()));
        // 0 only when every write succeeded, the window ran and the scan found exactly `files`
        // rows.
        return written && windowOk && static_cast<int>(rows.size()) == files ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "bench-fonts: " << e.what() << '\n';
        return 1;
    }
}
