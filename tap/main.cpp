#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/capture_file.h"
#include "platform/program_arguments.h"
#include "platform/stream_io.h"
#include "platform/tcp_client.h"
#include "tap/command_line.h"
#include "tap/tap_loop.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> words = platform::ProgramArguments(argc, argv);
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
    if (!platform::StartSocketLayer()) {
        std::cerr << "signtap: the system's sockets cannot be used\n";
        return 1;
    }
    const std::optional<platform::OsHandle> stop = platform::StopRequests(error);
    if (!stop) {
        std::cerr << "signtap: " << error << '\n';
        return 1;
    }
    std::optional<platform::CaptureFile> capture =
        platform::CaptureFile::Create(config.captureFile, "signtap " SIGNTOOLS_VERSION, error);
    if (!capture) {
        std::cerr << "signtap: " << error << '\n';
        return 1;
    }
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
