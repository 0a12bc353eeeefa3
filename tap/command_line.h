#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tap {

struct Endpoint {
    std::string host;  // dotted IPv4
    std::uint16_t port = 0;

    std::string Text() const { return host + ":" + std::to_string(port); }
};

// Everything the command line of signtap sets: a TCP tap (listen and to), or with
// --pty a serial one (ptyLink, device and baud).
struct TapConfig {
    Endpoint listen;      // where hosts connect (port 0: a free port)
    Endpoint to;          // the sign
    std::string ptyLink;  // where the host finds the pseudo-terminal; empty: the TCP tap
    std::string device;   // the sign's serial device
    int baud = 0;
    std::string captureFile;
    bool decode = false;  // print each frame as the monitor would
};

struct TapCommandLine {
    std::optional<TapConfig> config;  // nullopt: see error, or help or version was asked
    std::string error;                // names the wrong option or value
    bool help = false;
    bool version = false;
};

// Reads the arguments after the program name: "--name value" or "--name=value".
TapCommandLine ParseTapCommandLine(std::span<const std::string> args);

// The --help text.
std::string TapUsage();

}  // namespace tap
