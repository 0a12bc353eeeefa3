/*
 * Runs signtap. It parses the arguments, prints help or version, or exits with 2 on a usage error.
 * It then starts the socket layer, gets the stop-request handle and creates the capture file, in
 * that order, each failure exiting with 1. With --pty it hands over to RunPtyTap. Otherwise it
 * listens, prints the ready line with the real port, and runs TapLoop until a stop. Exit code 0
 * means the loop ended by a stop request.
 */
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/capture_file.h"
#include "platform/program_arguments.h"
#include "platform/pseudo_terminal.h"
#include "platform/serial_port.h"
#include "platform/stream_io.h"
#include "platform/tcp_client.h"
#include "tap/command_line.h"
#include "tap/pty_tap.h"
#include "tap/tap_loop.h"

namespace {

// The serial tap: the pseudo-terminal behind its link for the host, the device
// towards the sign, served until a stop request.
int RunPtyTap(const tap::TapConfig& config, platform::CaptureFile& capture, const platform::OsHandle& stop)
{
    // One message buffer is shared by OpenPseudoTerminal and ReplaceWithLink. When it stays empty,
    // the generic message below is printed.
    std::string error;
    // The sign's device is opened first, so an unusable device leaves no pseudo-terminal or link
    // behind.
    std::optional<platform::SerialPort> sign = platform::SerialPort::Open(config.device, config.baud);
    if (!sign) {
        std::cerr << "signtap: cannot open " << config.device << " at " << config.baud
                  << " bits per second\n";
        return 1;
    }
    std::optional<platform::PseudoTerminal> terminal = platform::OpenPseudoTerminal(error);
    // The tap holds the host's side open too, so a host that closes and opens it again
    // finds the line as it was and the tap never reads a hang-up.
    std::optional<platform::SerialPort> held;
    // held lives until the function returns, so it spans the whole of loop.Run.
    if (terminal) held = platform::SerialPort::Open(terminal->slavePath, config.baud);
    // SerialPort::Open reports nothing into error, so a failure there prints the generic message.
    if (!terminal || !held || !platform::ReplaceWithLink(terminal->slavePath, config.ptyLink, error)) {
        std::cerr << "signtap: " << (error.empty() ? "cannot open a pseudo-terminal" : error) << '\n';
        return 1;
    }
    // endl flushes, so a reader of stdout gets the ready line before the loop starts serving.
    std::cout << "signtap ready pty=" << config.ptyLink << std::endl;
    tap::PtyTap loop(config, capture, config.decode ? &std::cout : nullptr, std::cerr);
    error = loop.Run(terminal->master, sign->Handle(), stop);
    // The link is removed whether Run ended by a stop or by an error.
    platform::RemoveLinkTo(terminal->slavePath, config.ptyLink);
    if (!error.empty()) {
        std::cerr << "signtap: " << error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> words = platform::ProgramArguments(argc, argv);
    // Drops the program name; the empty check keeps begin()+1 in range when no words came.
    const std::vector<std::string> args(words.begin() + (words.empty() ? 0 : 1), words.end());
    const tap::TapCommandLine commandLine = tap::ParseTapCommandLine(args);
    if (commandLine.help) {
        std::cout << tap::TapUsage();
        return 0;
    }
    if (commandLine.version) {
        std::cout << "signtap " SIGNTOOLS_VERSION "\n";
        return 0;
    }
    if (!commandLine.config) {
        std::cerr << "signtap: " << commandLine.error << "\nTry 'signtap --help' for more information.\n";
        return 2;
    }
    const tap::TapConfig& config = *commandLine.config;

    std::string error;
    // Sockets are started before the mode is chosen, so the serial mode starts them too.
    if (!platform::StartSocketLayer()) {
        std::cerr << "signtap: the system's sockets cannot be used\n";
        return 1;
    }
    const std::optional<platform::OsHandle> stop = platform::StopRequests(error);
    if (!stop) {
        std::cerr << "signtap: " << error << '\n';
        return 1;
    }
    // Both modes write into this one file, created before the branch, with the version in its
    // writer name.
    std::optional<platform::CaptureFile> capture =
        platform::CaptureFile::Create(config.captureFile, "signtap " SIGNTOOLS_VERSION, error);
    if (!capture) {
        std::cerr << "signtap: " << error << '\n';
        return 1;
    }
    if (!config.ptyLink.empty()) return RunPtyTap(config, *capture, *stop);
    std::uint16_t port = 0;
    const std::optional<platform::OsHandle> listener =
        platform::ListenTcp(config.listen.host, config.listen.port, port, error);
    if (!listener) {
        std::cerr << "signtap: " << error << '\n';
        return 1;
    }
    std::cout << "signtap ready listen=" << config.listen.host << ":" << port << std::endl;

    tap::TapLoop loop(config, *capture, config.decode ? &std::cout : nullptr, std::cerr);
    error = loop.Run(*listener, *stop);
    if (!error.empty()) {
        std::cerr << "signtap: " << error << '\n';
        return 1;
    }
    return 0;
}
