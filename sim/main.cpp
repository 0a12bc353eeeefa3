#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/precise_timers.h"
#include "platform/stream_io.h"
#include "sim/command_line.h"
#include "sim/families.h"
#include "sim/replay/replay_family.h"
#include "sim/sign/sign.h"
#include "sim/wire/pty_link.h"
#include "sim/wire/server.h"
#include "sim/wire/sim_log.h"
#include "sim/wire/tcp_listener.h"
#ifdef SIGNSIM_PANEL_HTTP
#include "sim/http/panel_front.h"
#endif

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const sim::CommandLine commandLine = sim::ParseCommandLine(args);
    if (commandLine.help) {
        std::cout << sim::Usage();
        return 0;
    }
    if (commandLine.version) {
        std::cout << "signsim " SIGNTOOLS_VERSION "\n";
        return 0;
    }
    if (!commandLine.config) {
        std::cerr << "signsim: " << commandLine.error << "\nTry 'signsim --help' for more information.\n";
        return 2;
    }
    const sim::SimConfig& config = *commandLine.config;

    // A client that hangs up mid-reply must not end the sign; stop requests arrive
    // through a handle the poll loop watches.
    std::string error;
    const std::optional<platform::OsHandle> stop = platform::StopRequests(error);
    if (!stop) {
        std::cerr << "signsim: " << error << '\n';
        return 1;
    }

    sim::SimLog log = config.logFile.empty() ? sim::SimLog() : sim::SimLog(config.logFile);
    if (!log.Ok()) {
        std::cerr << "signsim: cannot write the log " << config.logFile << '\n';
        return 1;
    }

    std::optional<sim::TcpListener> listener;
    if (config.tcp) {
        listener = sim::TcpListener::Listen(config.tcp->host, config.tcp->port, error);
        if (!listener) {
            std::cerr << "signsim: " << error << '\n';
            return 1;
        }
    }
    if (listener && !sim::IsLoopbackAddress(listener->Host()))
        std::cerr << "signsim: warning: listening on " << listener->Host() << ":" << listener->Port()
                  << ", where other machines can reach this sign\n";
    std::optional<sim::PtyLink> pty =
        config.ptyLink.empty() ? std::nullopt : sim::PtyLink::Create(config.ptyLink, error);
    if (!config.ptyLink.empty()) {
        if (!pty) {
            std::cerr << "signsim: " << error << '\n';
            return 1;
        }
    }

    // With --replay the recording alone answers.
    std::vector<std::unique_ptr<sim::CommandFamily>> families;
    if (const auto replay = config.options.find(sim::kReplayOption); replay != config.options.end()) {
        std::string warning;
        auto family = sim::ReplayFamily::Load(replay->second, sim::PlainAcknowledgement(config.options), log,
                                              error, warning);
        if (!family) {
            std::cerr << "signsim: " << error << '\n';
            return 1;
        }
        if (!warning.empty()) std::cerr << "signsim: warning: " << warning << '\n';
        families.push_back(std::move(family));
    } else {
        families = sim::MakeFamilies(config.options);
    }
    sim::Sign sign(std::move(families), sim::PlainAcknowledgement(config.options));
    sim::Server::Settings settings;
    settings.ptyBaud = config.baud;
    sim::Server server(sign, log, config.faults, config.faultCount, settings);

#ifdef SIGNSIM_PANEL_HTTP
    std::unique_ptr<sim::PanelFront> panel;
    if (sim::PanelFront::Wanted(config) && !(panel = sim::PanelFront::Start(sign, config, error))) {
        std::cerr << "signsim: " << error << '\n';
        return 1;
    }
#else
    if (config.http || !config.gifFile.empty()) {
        std::cerr << "signsim: this signsim was built without its panel (--http, --render-gif)\n";
        return 1;
    }
#endif

    std::string ready = "signsim ready";
    if (listener) ready += " tcp=" + listener->Host() + ":" + std::to_string(listener->Port());
    if (pty) ready += " pty=" + pty->SlavePath();
#ifdef SIGNSIM_PANEL_HTTP
    if (panel) ready += panel->ReadyWords();
#endif
    std::cout << ready << std::endl;

    // A paced pty lets each byte out on time; its waits are shorter than the system's slack.
    std::optional<platform::PreciseTimers> preciseTimers;
    if (settings.ptyBaud > 0) preciseTimers.emplace();
    error = server.Run(listener ? &*listener : nullptr, pty ? &*pty : nullptr, *stop);
    if (!error.empty()) {
        std::cerr << "signsim: " << error << '\n';
        return 1;
    }
    return 0;
}
