#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "sim/sign/command_family.h"
#include "sim/wire/fault.h"

namespace sim {

inline constexpr const char* kDefaultTcpHost = "127.0.0.1";
inline constexpr std::uint16_t kDefaultTcpPort = 2015;
// The most signs one signsim offers with --signs.
inline constexpr long kMostSigns = 10'000;
// The sign ids a bus may hold: FE FE is every sign's, so single ids end below it.
inline constexpr std::uint16_t kLastBusId = 0xFD;

struct TcpEndpoint {
    std::string host;        // dotted IPv4
    std::uint16_t port = 0;  // 0: any free port
};

// The sign ids of the signs that share the pty, first to last.
struct BusIds {
    std::uint16_t first = 0;
    std::uint16_t last = 0;
};

// Everything the command line of signsim sets.
struct SimConfig {
    std::optional<TcpEndpoint> tcp;
    long signs = 1;                // independent signs on consecutive TCP ports from tcp->port
    std::optional<BusIds> busIds;  // set: one sign per id, all on the pty
    std::string ptyLink;           // empty: no pty
    std::string logFile;           // empty: no log
    long baud = 0;                 // paces the pty at this many baud; 0: as fast as it goes
    Faults faults;
    std::optional<long long> faultCount;  // nullopt: every frame gets the faults
    SimOptions options;                   // --reply-data and the families' settings
    // The panel: its HTTP front, size, clock, vocabulary and pictures.
    std::optional<TcpEndpoint> http;
    int panelWidth = 128;
    int panelHeight = 32;
    bool frozen = false;
    std::string vocabularyFile;  // empty: the shipped setup.cfg
    std::string gifFile;         // empty: no picture
    long gifSeconds = 0;
};

struct CommandLine {
    std::optional<SimConfig> config;  // nullopt: see error, or help or version was asked
    std::string error;                // names the wrong option or value
    bool help = false;
    bool version = false;
};

// Reads the arguments after the program name (GNU long options: "--name value",
// "--name=value", unambiguous abbreviations). Without --tcp and --pty the sign
// listens on 127.0.0.1:2015. Not reentrant: it uses the C library's option parser.
CommandLine ParseCommandLine(std::span<const std::string> args);

// The --help text.
std::string Usage();

}  // namespace sim
