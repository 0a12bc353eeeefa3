/*
 * Builds signsim's command line from Options and parses its ready line into the TCP host, the
 * first and last ports, the pty path and the HTTP address; both platform constructors call these.
 */
#include <sstream>

#include "tests/support/sim_process.h"

namespace testsupport {
namespace {

std::string Field(const std::string& line, const std::string& name)
{
    std::istringstream words(line);
    std::string word;
    while (words >> word)
        if (word.rfind(name + "=", 0) == 0) return word.substr(name.size() + 1);
    return {};
}

}  // namespace

std::vector<std::string> SimProcess::Arguments(const Options& options, const std::string& executable)
{
    std::vector<std::string> args{executable};
    if (options.tcp) args.insert(args.end(), {"--tcp", options.tcpAddress});
    if (!options.ptyLink.empty()) args.insert(args.end(), {"--pty", options.ptyLink});
    if (!options.logFile.empty()) args.insert(args.end(), {"--log", options.logFile});
    args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
    return args;
}

void SimProcess::TakeReadyLine(const std::string& line)
{
    const std::string tcp = Field(line, "tcp");
    if (const auto colon = tcp.rfind(':'); colon != std::string::npos) {
        tcpHost_ = tcp.substr(0, colon);
        const std::string ports = tcp.substr(colon + 1);
        const auto dash = ports.find('-');
        tcpPort_ = static_cast<std::uint16_t>(std::stoi(ports));
        tcpLastPort_ = dash == std::string::npos
                           ? tcpPort_
                           : static_cast<std::uint16_t>(std::stoi(ports.substr(dash + 1)));
    }
    ptyPath_ = Field(line, "pty");
    httpAddress_ = Field(line, "http");
}

}  // namespace testsupport
