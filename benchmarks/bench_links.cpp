// Times NONE exchanges with a virtual sign over a pty and over loopback TCP, or with
// --show runs one over each link and prints the monitor lines.

#include <getopt.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>

#include "bench/links/collecting_monitor.h"
#include "bench/links/link_session.h"
#include "bench/links/monitor.h"
#include "bench/links/send_path.h"
#include "no_event_pump.h"
#include "platform/self_path.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"

namespace {

// The frame text written in every exchange on every path, given as space-separated hex byte pairs;
// the --show run sends the same text.
const std::string kNoneText = "7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00 ";

// Monitor for --show that writes each monitor line to standard output as it arrives instead of
// collecting it.
class PrintingMonitor : public links::Monitor {
public:
    void AppendLine(const std::string& line) override { std::cout << line << '\n'; }
};

// Fills both the serial and the TCP parts from the running sim, so only link decides which one is
// used; the serial port is fixed at 1, and fields not set here, such as tcp.pauseAfterCloseMs,
// keep their SendRequest defaults.
links::SendRequest NoneRequest(const testsupport::SimProcess& sim, links::Link link)
{
    links::SendRequest request;
    request.link = link;
    request.serial.device = sim.PtyPath();
    request.serial.port = 1;
    request.tcp.address = sim.TcpHost();
    request.tcp.port = sim.TcpPort();
    return request;
}

// CPU time of the whole process, all threads included, so work done on the session's worker thread
// is counted too; only the difference of two readings is used.
double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Totals of one Run: exchanges attempted, how many returned something other than 15, and wall and
// process CPU seconds over the whole loop.
struct Figures {
    int exchanges = 0;
    int failures = 0;
    double wallSeconds = 0;
    double cpuSeconds = 0;
};

enum class Path {
    Direct,  // straight through the send path
    Inline,  // through a link session without a window: on the caller's thread
    Worker,  // through a link session as the window runs it: on its worker
};

// count exchanges along one path.
Figures Run(const links::SendRequest& request, int count, Path path = Path::Direct)
{
    // The reply buffer is used only by the direct path; the session path passes just the request
    // and the text.
    links::ReplyBuffer reply;
    links::CollectingMonitor monitor;
    benchsupport::NoEventPump noEvents;
    // A session is built for every path, but only Worker gives it the no-event pump; Inline passes
    // nullptr, and Direct never calls the session at all.
    links::LinkSession session(monitor, path == Path::Worker ? &noEvents : nullptr);
    const bool throughSession = path != Path::Direct;
    Figures f;
    f.exchanges = count;
    // Start readings are taken after setup, so building the session and monitor is outside the
    // timed span.
    const double cpu0 = ProcessCpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        const int result = throughSession ? session.SendFrameText(request, kNoneText)
                                          : links::SendFrameText(request, kNoneText, reply, monitor);
        // A failed exchange is only counted; the loop still runs all count exchanges.
        if (result != 15) ++f.failures;
        // Clearing after each exchange keeps the collected lines from growing with count.
        monitor.Clear();
    }
    f.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    f.cpuSeconds = ProcessCpuSeconds() - cpu0;
    return f;
}

// Rate divides by wall seconds; per-exchange columns divide by n, which is at least 1. Example:
// 200 exchanges in 0.5 s print 400.0 per second and 2.500 ms each. Column widths match the header
// printed in main.
void Print(const char* name, const Figures& f)
{
    const double n = f.exchanges > 0 ? f.exchanges : 1;
    std::printf("%-24s %6d %10.1f %14.3f %16.1f %9d\n", name, f.exchanges, f.exchanges / f.wallSeconds,
                f.wallSeconds * 1e3 / n, f.cpuSeconds * 1e6 / n, f.failures);
}

constexpr const char* kUsage =
    "Usage: bench-links [--count N] [--pause-count N] [--show]\n"
    "Times NONE exchanges with a virtual sign (signsim beside this program) over its\n"
    "pty and over loopback TCP, and prints exchanges per second and time per exchange.\n"
    "  --count N         exchanges per link (default 200)\n"
    "  --pause-count N   exchanges of the run with a pause between them (default 20)\n"
    "  --show            run one exchange over each link and print its monitor lines\n"
    "  -h, --help        show this help and exit\n";

// Status 2 marks command-line errors; main uses 1 for runtime errors and failed exchanges.
int BadUsage()
{
    std::cerr << "Try 'bench-links --help' for more information.\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int count = 200;
    int pauseCount = 20;
    bool show = false;
    // Long options map to one-character codes; only -h is in the short option string, so --count,
    // --pause-count and --show have no short forms.
    static const option kOptions[] = {{"count", required_argument, nullptr, 'c'},
                                      {"pause-count", required_argument, nullptr, 'p'},
                                      {"show", no_argument, nullptr, 's'},
                                      {"help", no_argument, nullptr, 'h'},
                                      {nullptr, 0, nullptr, 0}};
    int choice = 0;
    // getopt_long returns '?' for an unknown option or a missing argument, which falls into the
    // final else branch.
    while ((choice = getopt_long(argc, argv, "h", kOptions, nullptr)) != -1) {
        if (choice == 'h') {
            std::cout << kUsage;
            return 0;
        }
        if (choice == 's') {
            show = true;
        } else if (choice == 'c' || choice == 'p') {
            char* end = nullptr;
            const long value = std::strtol(optarg, &end, 10);
            // Rejects an empty argument, trailing characters ("12x" leaves end pointing at 'x')
            // and values outside 1 to 1000000; the upper bound also keeps the cast to int exact.
            if (*optarg == '\0' || *end != '\0' || value <= 0 || value > 1000000) {
                std::cerr << "bench-links: '" << optarg << "' is not a count from 1 to 1000000\n";
                return BadUsage();
            }
            (choice == 'c' ? count : pauseCount) = static_cast<int>(value);
        } else {
            return BadUsage();
        }
    }
    // Positional arguments are not accepted.
    if (optind < argc) {
        std::cerr << "bench-links: unexpected argument '" << argv[optind] << "'\n";
        return BadUsage();
    }

    // Failures to find the program, make the temp directory or start the sim end the run with
    // status 1 and the exception's message.
    try {
        // signsim is looked for in the directory of the running executable.
        const std::string simPath = platform::DirectoryOf(platform::SelfPath()) + "/signsim";
        if (access(simPath.c_str(), X_OK) != 0) {
            std::cerr << "bench-links: no signsim beside this program (" << simPath << ")\n";
            return 1;
        }
        // The temp directory and the sim live until the end of the try block, so both links stay
        // up through every run; the pty link is a file named "sign" inside the temp directory.
        const testsupport::TempDir dir("bench-links");
        testsupport::SimProcess::Options options;
        options.ptyLink = dir.File("sign");
        const testsupport::SimProcess sim(options, simPath);

        if (show) {
            PrintingMonitor monitor;
            links::ReplyBuffer reply;
            std::cout << "RS232 over the virtual sign's pty " << sim.PtyPath() << " (COM1, 57600):\n";
            // One reply buffer and one monitor serve both exchanges; lines are printed as they
            // come, so each link's lines appear under its own heading.
            const int serial =
                links::SendFrameText(NoneRequest(sim, links::Link::Rs232), kNoneText, reply, monitor);
            std::cout << "result " << serial << "\n\nTCP/IP to the virtual sign at " << sim.TcpHost() << ":"
                      << sim.TcpPort() << ":\n";
            const int tcp =
                links::SendFrameText(NoneRequest(sim, links::Link::Tcpip), kNoneText, reply, monitor);
            std::cout << "result " << tcp << '\n';
            // --show succeeds when both results are positive; unlike the timed runs, it does not
            // compare them with 15.
            return serial > 0 && tcp > 0 ? 0 : 1;
        }

        // Every TCP run except the last uses this copy with the pause after close set to 0, so it
        // times the exchange alone.
        links::SendRequest tcpNoPause = NoneRequest(sim, links::Link::Tcpip);
        tcpNoPause.tcp.pauseAfterCloseMs = 0;
        // The runs go one after another against the same sim: three serial paths, three TCP paths,
        // then the paused TCP run with pauseCount exchanges.
        const Figures serial = Run(NoneRequest(sim, links::Link::Rs232), count);
        const Figures serialSession = Run(NoneRequest(sim, links::Link::Rs232), count, Path::Inline);
        const Figures serialWorker = Run(NoneRequest(sim, links::Link::Rs232), count, Path::Worker);
        const Figures tcp = Run(tcpNoPause, count);
        const Figures tcpSession = Run(tcpNoPause, count, Path::Inline);
        const Figures tcpWorker = Run(tcpNoPause, count, Path::Worker);
        const Figures tcpPaused = Run(NoneRequest(sim, links::Link::Tcpip), pauseCount);

        std::printf("NONE exchanges with signsim (pty %s, tcp %s:%u)\n", sim.PtyPath().c_str(),
                    sim.TcpHost().c_str(), static_cast<unsigned>(sim.TcpPort()));
        std::printf("%-24s %6s %10s %14s %16s %9s\n", "link", "count", "per second", "wall ms each",
                    "our CPU us each", "failures");
        Print("RS232 (pty)", serial);
        Print("RS232, link session", serialSession);
        Print("RS232, session worker", serialWorker);
        Print("TCP/IP, no pause", tcp);
        Print("TCP/IP, link session", tcpSession);
        Print("TCP/IP, session worker", tcpWorker);
        Print("TCP/IP, 100 ms pause", tcpPaused);
        // Wall milliseconds per exchange with the pause minus without. Example: 105.2 ms with it
        // and 0.4 ms without give 104.8 ms. tcpPaused.exchanges is pauseCount, which is at least
        // 1.
        const double pauseMs =
            tcpPaused.wallSeconds * 1e3 / tcpPaused.exchanges - tcp.wallSeconds * 1e3 / tcp.exchanges;
        std::printf("fixed pause after close on TCP/IP: %.1f ms per exchange (with pause minus without)\n",
                    pauseMs);
        std::printf("TCP/IP exchange without its pause: %.3f ms; our CPU share: %.1f us\n",
                    tcp.wallSeconds * 1e3 / tcp.exchanges, tcp.cpuSeconds * 1e6 / tcp.exchanges);
        // What the session adds to each exchange over the direct path, wall and CPU.
        const auto printShare = [&](const char* what, const Figures& serialThrough,
                                    const Figures& tcpThrough) {
            // Per-exchange microseconds: 0.1 s over 200 exchanges gives 500 us.
            const auto us = [](const Figures& f, double seconds) { return seconds / f.exchanges * 1e6; };
            // Each figure is the session path's per-exchange cost minus the direct path's on the
            // same link; run-to-run noise can make it negative.
            std::printf("%s: RS232 %.1f us wall, %.1f us CPU; TCP/IP %.1f us wall, %.1f us CPU\n", what,
                        us(serialThrough, serialThrough.wallSeconds) - us(serial, serial.wallSeconds),
                        us(serialThrough, serialThrough.cpuSeconds) - us(serial, serial.cpuSeconds),
                        us(tcpThrough, tcpThrough.wallSeconds) - us(tcp, tcp.wallSeconds),
                        us(tcpThrough, tcpThrough.cpuSeconds) - us(tcp, tcp.cpuSeconds));
        };
        printShare("the link session's own share per exchange", serialSession, tcpSession);
        printShare("with its worker, as in the window", serialWorker, tcpWorker);
        // Exits with 1 if any exchange in any of the seven runs failed, but only after every
        // figure is printed.
        const int failures = serial.failures + serialSession.failures + serialWorker.failures + tcp.failures +
                             tcpSession.failures + tcpWorker.failures + tcpPaused.failures;
        return failures == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "bench-links: " << e.what() << '\n';
        return 1;
    }
}
