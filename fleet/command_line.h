#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>

namespace fleet {

struct FleetConfig {
    std::string db;  // the SQLite file
    std::string httpHost = "127.0.0.1";
    int httpPort = 8015;  // 0: any free port
    long pollSeconds = 30;
    long retries = 3;
    long timeoutMs = 1000;
    std::string vocabularyFile;  // empty: the shipped setup.cfg
};

struct CommandLine {
    std::optional<FleetConfig> config;  // nullopt: see error, or help or version was asked
    std::string error;                  // names the wrong option or value
    bool help = false;
    bool version = false;
};

// Reads the arguments after the program name: "--name value" or "--name=value".
// `environment` gives XDG_DATA_HOME and HOME for the default database.
CommandLine ParseCommandLine(std::span<const std::string> args,
                             const std::map<std::string, std::string>& environment);

// The database's default path: $XDG_DATA_HOME/signfleet/fleet.db, where
// XDG_DATA_HOME defaults to $HOME/.local/share.
std::string DefaultDatabase(const std::map<std::string, std::string>& environment);

std::string Usage();

}  // namespace fleet
