// bench-library: Cmd2Frame and Send of 1,000 and 10,000 frames through
// libsignlink.so against signsim on loopback TCP. Ten times the frames should cost
// at most about twelve times the time: every step of a run costs the same
// whatever the size of FrameInput.dat and FrameReturn.dat. Beside the library's
// Send, a bare loop sends the same 10,000 wire frames to the same sign over one
// connection (a write, then reads until the reply is whole; no file, no check);
// "library/bare" is the library's frames a second over the bare loop's.
#include <getopt.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "library/frame_input.h"
#include "library/profile_snapshot.h"
#include "library/reply_check.h"
#include "library/signlink_loader.h"
#include "platform/shared_library.h"
#include "platform/tcp_client.h"
#include "protocol/wire_frame.h"
#include "tests/support/paths.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"

namespace {

// The size of each page of the file; the output reports each frame as these bytes plus 8.
constexpr int kPageBytes = 64;

struct Timing {
    int code = 0;
    double seconds = 0;
};

// Returns the call's result code with the wall time it took, in seconds.
template <typename Call>
Timing Timed(Call call)
{
    const auto start = std::chrono::steady_clock::now();
    const int code = call();
    return {code, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
}

// Builds one CmdSet.cfg section whose third parameter reads the file kPageBytes at a time; with
// the files WriteFile writes, that yields one frame per page.
std::string PagedCommand(const std::string& name, const std::string& file)
{
    return "[" + name +
           "]\nPARANUMB=3\nP01_TYPE=STR\nP01_BYTE=4\nP01_VALU=MWRD\nP02_TYPE=HEX\nP02_BYTE=1\n"
           "P02_VALU=55\nP03_TYPE=FILE\nP03_HEAD=3\nP03_INIT=100000\nP03_BYTE=" +
           std::to_string(kPageBytes) + "\nP03_VALU=" + file + "\n";
}

// Writes frames times kPageBytes bytes; the count is held in a long.
void WriteFile(const std::string& path, int frames)
{
    std::ofstream out(path, std::ios::binary);
    for (long i = 0; i < static_cast<long>(frames) * kPageBytes; ++i) out.put(static_cast<char>(i * 7));
}

// An odd count, so Median picks the true middle.
constexpr int kRounds = 9;
// The limit for the connect, for each write and for each wait and read of the bare loop.
constexpr int kLimitMs = 1000;

// The wire frames Send makes of FrameInput.dat on the network link.
std::vector<std::vector<std::uint8_t>> WireFrames(const std::string& frameInput)
{
    // A missing count gives no frames, and a frame that cannot be read is skipped.
    const signlink::FrameInput input = signlink::FrameInput::Load(frameInput);
    std::vector<std::vector<std::uint8_t>> frames;
    for (int k = 0; k < input.Count().value_or(0); ++k)
        if (const auto content = input.Frame(k))
            frames.push_back(protocol::WireFrame(protocol::kAllSignsId, *content));
    return frames;
}

// The bare loop: each frame written, its reply read whole; false when one is not.
bool BareLoop(const std::string& host, const std::string& port,
              const std::vector<std::vector<std::uint8_t>>& frames)
{
    // One connection carries all frames; a failed connect ends the loop as failed.
    auto client = platform::TcpClient::Connect(host, static_cast<std::uint16_t>(std::stoi(port)), kLimitMs);
    if (!client) return false;
    // A reply that fills all 20480 bytes without being complete counts as a failure.
    std::vector<std::uint8_t> reply(20480);
    for (const std::vector<std::uint8_t>& frame : frames) {
        if (client->Write(frame, kLimitMs) != frame.size()) return false;
        std::size_t got = 0;
        // Reads until the bytes gathered for this frame form a complete reply; got starts again at
        // zero for each frame.
        while (!signlink::IsCompleteReply(std::span(reply).first(got))) {
            if (got == reply.size() || !client->WaitReadable(kLimitMs)) return false;
            const std::size_t n = client->Read(std::span(reply).subspan(got), kLimitMs);
            // A read of zero bytes ends the loop as failed.
            if (n == 0) return false;
            got += n;
        }
    }
    return true;
}

// Takes the element at index size / 2: for nine values, index 4, the middle one.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    static const option kOptions[] = {{"help", no_argument, nullptr, 'h'},
                                      {"sign", required_argument, nullptr, 's'},
                                      {nullptr, 0, nullptr, 0}};
    int choice = 0;
    std::string sign;
    while ((choice = getopt_long(argc, argv, "hs:", kOptions, nullptr)) != -1) {
        if (choice == 's') {
            sign = optarg;
            continue;
        }
        if (choice == 'h') {
            std::printf(
                "Usage: bench-library [--sign HOST:PORT]\n"
                "Times Cmd2Frame and Send of 1,000 and 10,000 frames through a copy of\n"
                "the library beside it against a virtual sign on loopback TCP, and prints\n"
                "the frames per second of each; then a bare TCP loop of the same 10,000\n"
                "frames to the same sign beside Send, and library/bare, the ratio of their\n"
                "frames per second (the median of nine rounds, each taking both in turn).\n"
                "  -s, --sign HOST:PORT   a sign already listening there (a loopback address)\n"
                "                         instead of the signsim started beside this program\n"
                "  -h, --help             show this help and exit\n");
            return 0;
        }
        std::fputs("Try 'bench-library --help' for more information.\n", stderr);
        return 2;
    }
    if (optind < argc) {
        std::fprintf(stderr, "bench-library: unexpected argument '%s'\n", argv[optind]);
        return 2;
    }
    std::string host = "127.0.0.1";
    std::string port;
    std::optional<testsupport::SimProcess> sim;
    if (const auto colon = sign.rfind(':'); !sign.empty()) {
        if (colon == std::string::npos || sign.rfind("127.", 0) != 0) {
            std::fprintf(stderr, "bench-library: --sign wants a loopback HOST:PORT, not '%s'\n",
                         sign.c_str());
            return 2;
        }
        host = sign.substr(0, colon);
        port = sign.substr(colon + 1);
    } else {
        // Without --sign a signsim is started with default options and its TCP port is used; the
        // optional keeps it alive until main returns.
        sim.emplace(testsupport::SimProcess::Options{});
        port = std::to_string(sim->TcpPort());
    }
    testsupport::TempDir dir;
    const std::string library = platform::SharedLibraryFileName("signlink");
    // Copies the library from the build's bin directory into the temporary folder and loads that
    // copy.
    std::filesystem::copy_file(testsupport::BinDir() + "/" + library, dir.File(library));
    WriteFile(dir.File("small.bin"), 1000);
    WriteFile(dir.File("large.bin"), 10000);
    testsupport::WriteTextFile(dir.File("CmdSet.cfg"), PagedCommand("SMALL", dir.File("small.bin")) +
                                                           PagedCommand("LARGE", dir.File("large.bin")));
    // Points Send at the chosen host and port over TCP.
    testsupport::WriteTextFile(dir.File("SendFrame.cfg"),
                               "[Setup]\nCommuPort=TCP\n[Argv]\nScreenID=65278\n"
                               "BroadCastId=" +
                                   host + "\nPort=" + port + "\n");
    std::string error;
    auto lib = signlink::LoadedLibrary::Load(dir.File(library), error);
    // When the load succeeds but OpenSF fails, the printed error may be empty.
    if (!lib || lib->OpenSF() != 0) {
        std::fprintf(stderr, "bench-library: cannot open the library: %s\n", error.c_str());
        return 1;
    }

    Timing build[2];
    Timing send[2];
    const int frames[2] = {1000, 10000};
    const char* names[2] = {"SMALL", "LARGE"};
    // Each size runs Cmd2Frame and then Send; after the loop FrameInput.dat holds the LARGE
    // frames, which is why the later rounds send 10,000.
    for (int i = 0; i < 2; ++i) {
        build[i] = Timed([&] { return lib->Cmd2Frame(names[i]); });
        send[i] = Timed([&] { return lib->Send(0, 0); });
        if (build[i].code != 0 || send[i].code != 0) {
            std::fprintf(stderr, "bench-library: Cmd2Frame %d, Send %d\n", build[i].code, send[i].code);
            return 1;
        }
        std::printf("%6d frames of %d bytes: Cmd2Frame %.3f s (%.0f frames/s), Send %.3f s (%.0f frames/s)\n",
                    frames[i], kPageBytes + 8, build[i].seconds, frames[i] / build[i].seconds,
                    send[i].seconds, frames[i] / send[i].seconds);
    }
    // For example, 0.1 s for 1,000 frames and 1.1 s for 10,000 give 11.0.
    std::printf("ratio 10,000 / 1,000 frames: Cmd2Frame %.1f, Send %.1f (goal: at most 12)\n",
                build[1].seconds / build[0].seconds, send[1].seconds / send[0].seconds);

    // Turn about, so a busy moment of the machine falls on both alike.
    const std::vector<std::vector<std::uint8_t>> wires = WireFrames(dir.File("FrameInput.dat"));
    std::vector<double> viaLibraryRate, viaBareRate, ratios;
    for (int round = 0; round < kRounds; ++round) {
        const Timing viaLibrary = Timed([&] { return lib->Send(0, 0); });
        // The bare loop runs right after the library's Send in the same round, against the same
        // sign.
        const Timing viaBare = Timed([&] { return BareLoop(host, port, wires) ? 0 : 1; });
        if (viaLibrary.code != 0 || viaBare.code != 0) {
            std::fprintf(stderr, "bench-library: round %d: Send %d, bare loop %s\n", round, viaLibrary.code,
                         viaBare.code == 0 ? "whole" : "cut short");
            return 1;
        }
        // Both rates use the same frame count, so they can be compared directly.
        viaLibraryRate.push_back(static_cast<double>(wires.size()) / viaLibrary.seconds);
        viaBareRate.push_back(static_cast<double>(wires.size()) / viaBare.seconds);
        // Bare seconds over library seconds equals the library's frames a second over the bare
        // loop's. For example, 0.9 s bare and 1.0 s library give 0.90.
        ratios.push_back(viaBare.seconds / viaLibrary.seconds);
    }
    std::printf(
        "%6zu frames, median of %d rounds: library %.0f frames/s, bare loop %.0f frames/s, "
        "library/bare %.2f (goal: at least 0.9; the median of each round's ratio, lowest %.2f)\n",
        wires.size(), kRounds, Median(viaLibraryRate), Median(viaBareRate), Median(ratios),
        *std::min_element(ratios.begin(), ratios.end()));
    // Closes what OpenSF opened before main returns.
    lib->CloseSF();
    return 0;
}
