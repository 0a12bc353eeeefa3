// bench-cmdset: the time and peak memory of one Cmd2Frame and one CmdSet (each a
// signlink-cli process) on a large CmdSet.cfg of many commands. Each call reads
// the file once; the goal is a peak under four times the file's size.
#include <getopt.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/paths.h"
#include "tests/support/temp_dir.h"

namespace {

// status stays -1 when the child did not exit normally, for example when a signal killed it.
struct Measured {
    int status = -1;
    double seconds = 0;
    double peakMb = 0;
};

// Runs the program to its end with its output dropped, measuring its own peak
// resident size (not the caller's).
Measured Run(const std::string& program, const std::vector<std::string>& args)
{
    std::fflush(stdout);  // or the child would print it again
    const auto start = std::chrono::steady_clock::now();
    // The clock starts before fork, so the time includes process start-up and exec.
    const pid_t pid = fork();
    if (pid == 0) {
        // The child runs without that variable, whatever the caller's environment holds.
        unsetenv("SIGNLINK_DIR");
        // 127 is also the status when execv fails, so status 127 means the program did not run.
        if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
        std::vector<std::string> all{program};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The pointers point into `all`, which stays alive until execv replaces the process.
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 returns the resource usage of this one child, so ru_maxrss is its peak.
    wait4(pid, &status, 0, &usage);
    Measured m;
    m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // ru_maxrss is in kilobytes on Linux: 204800 gives 200.0 MB.
    m.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return m;
}

// Commands CMD000000 ... of one STR parameter each, then VRAM, until the file has `bytes`.
void WriteCommands(const std::string& path, std::size_t bytes)
{
    std::ofstream out(path, std::ios::binary);
    std::size_t written = 0;
    char name[32];
    for (int k = 0; written < bytes; ++k) {
        std::snprintf(name, sizeof name, "CMD%06d", k);
        const std::string section =
            "[" + std::string(name) + "]\nPARANUMB=1\nP01_TYPE=STR\nP01_BYTE=4\nP01_VALU=NONE\n";
        out << section;
        written += section.size();
    }
    // VRAM comes after every generated command, and both timed calls name it.
    out << "[VRAM]\nPARANUMB=4\nP01_TYPE=STR\nP01_BYTE=4\nP01_VALU=VRAM\nP02_TYPE=HEX\nP02_BYTE=1\n"
           "P02_VALU=03\nP03_TYPE=HEX\nP03_BYTE=1\nP03_VALU=05\nP04_TYPE=STR\nP04_BYTE=5\nP04_VALU=Hello\n";
}

}  // namespace

int main(int argc, char** argv)
{
    static const option kOptions[] = {{"megabytes", required_argument, nullptr, 'm'},
                                      {"cli", required_argument, nullptr, 'c'},
                                      {"library", required_argument, nullptr, 'l'},
                                      {"help", no_argument, nullptr, 'h'},
                                      {nullptr, 0, nullptr, 0}};
    std::size_t megabytes = 50;
    std::string cli = testsupport::BinDir() + "/signlink-cli";
    std::string library = testsupport::BinDir() + "/libsignlink.so";
    int choice = 0;
    while ((choice = getopt_long(argc, argv, "m:c:l:h", kOptions, nullptr)) != -1) {
        switch (choice) {
            case 'm':
                // Text that is not a number gives 0, so the file then holds only the VRAM section.
                megabytes = std::strtoul(optarg, nullptr, 10);
                break;
            case 'c':
                cli = optarg;
                break;
            case 'l':
                library = optarg;
                break;
            case 'h':
                std::printf(
                    "Usage: bench-cmdset [--megabytes N] [--cli PATH] [--library PATH]\n"
                    "Writes a CmdSet.cfg of N MB (default 50) of small commands and times one\n"
                    "Cmd2Frame and one CmdSet of its last command, each in a signlink-cli\n"
                    "process, printing their time and peak resident size.\n"
                    "  --cli, --library   another signlink-cli and libsignlink.so to measure\n");
                return 0;
            default:
                std::fputs("Try 'bench-cmdset --help' for more information.\n", stderr);
                return 2;
        }
    }
    testsupport::TempDir dir;
    // The CLI is pointed at this copy with --library, beside the generated CmdSet.cfg.
    std::filesystem::copy_file(library, dir.File("libsignlink.so"));
    WriteCommands(dir.File("CmdSet.cfg"), megabytes * 1024 * 1024);
    testsupport::WriteTextFile(dir.File("SendFrame.cfg"), "[Setup]\nCommuPort=TCP\n");
    // The real file size is the base of each ratio, not the requested megabytes.
    const double fileMb = static_cast<double>(std::filesystem::file_size(dir.File("CmdSet.cfg"))) / 1048576.0;
    std::printf("CmdSet.cfg of %.1f MB\n", fileMb);
    const std::vector<std::pair<const char*, std::vector<std::string>>> calls = {
        {"Cmd2Frame", {"--library", dir.File("libsignlink.so"), "frame", "VRAM"}},
        {"CmdSet", {"--library", dir.File("libsignlink.so"), "cmdset", "VRAM", "4", "World"}},
    };
    for (const auto& [name, args] : calls) {
        const Measured m = Run(cli, args);
        // The last figure is peak over file size; the goal is below 4.
        std::printf("%-9s exit %d  %6.2f s  peak %7.1f MB (%.1f x the file)\n", name, m.status, m.seconds,
                    m.peakMb, m.peakMb / fileMb);
    }
    return 0;
}
