/*
 * Builds and runs the sign simulator from the command line: it parses options, opens the stop
 * handle and log, binds TCP listeners and an optional pty, creates the signs, and groups them into
 * lines. An optional panel and HTTP front are then started, a ready line is printed, and control
 * passes to Server::Run until a stop request or an error. Exit status is 0 for help, version or a
 * clean stop, 2 for a bad command line, and 1 for any setup or run failure.
 */
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/precise_timers.h"
#include "platform/stream_io.h"
#include "sim/command_line.h"
#include "sim/families.h"
#include "sim/panel/panel_front.h"
#include "sim/replay/replay_family.h"
#include "sim/sign/sign.h"
#include "sim/wire/pty_link.h"
#include "sim/wire/server.h"
#include "sim/wire/sim_log.h"
#include "sim/wire/tcp_listener.h"
#ifdef SIGNSIM_PANEL_HTTP
#include "sim/http/http_panel.h"
#endif

namespace {

// One sign with families of its own; with --replay the recording alone answers.
// nullptr and a message when the recording cannot be read; its warning is said once.
std::unique_ptr<sim::Sign> MakeSign(const sim::SimConfig& config, sim::SimLog& log, bool warn,
                                    std::string& error)
{
    std::vector<std::unique_ptr<sim::CommandFamily>> families;
    // The replay option makes the recording the sign's only family; otherwise MakeFamilies builds
    // them from the options.
    if (const auto replay = config.options.find(sim::kReplayOption); replay != config.options.end()) {
        std::string warning;
        auto family = sim::ReplayFamily::Load(replay->second, sim::PlainAcknowledgement(config.options), log,
                                              error, warning);
        if (!family) return nullptr;
        // Only the first sign gets warn set, so with several signs reading one recording its
        // warning prints once.
        if (warn && !warning.empty()) std::cerr << "signsim: warning: " << warning << '\n';
        families.push_back(std::move(family));
    } else {
        families = sim::MakeFamilies(config.options);
    }
    return std::make_unique<sim::Sign>(std::move(families), sim::PlainAcknowledgement(config.options));
}

}  // namespace

int main(int argc, char** argv)
{
    // argv[0] is skipped; only the arguments are parsed.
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
    // No config means parsing failed and error says why; status 2 keeps usage errors apart from
    // runtime failures.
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

    std::vector<sim::TcpListener> listeners;
    if (config.tcp) {
        // A bus needs one listener, since all its signs share one line; otherwise there is one per
        // sign.
        const std::size_t ports = config.busIds ? 1 : static_cast<std::size_t>(config.signs);
        listeners = sim::TcpListener::ListenRange(config.tcp->host, config.tcp->port, ports, error);
        if (listeners.empty()) {
            std::cerr << "signsim: " << error << '\n';
            return 1;
        }
    }
    if (!listeners.empty() && !sim::IsLoopbackAddress(listeners.front().Host()))
        std::cerr << "signsim: warning: listening on " << listeners.front().Host() << ":"
                  << listeners.front().Port() << ", where other machines can reach this sign\n";
    std::optional<sim::PtyLink> pty =
        config.ptyLink.empty() ? std::nullopt : sim::PtyLink::Create(config.ptyLink, error);
    if (!config.ptyLink.empty()) {
        if (!pty) {
            std::cerr << "signsim: " << error << '\n';
            return 1;
        }
    }

    // The bus id range is inclusive, so first 1 and last 4 give four signs.
    const std::size_t count = config.busIds ? std::size_t{config.busIds->last} - config.busIds->first + 1u
                                            : std::size_t(config.signs);
    std::vector<std::unique_ptr<sim::Sign>> signs;
    signs.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        signs.push_back(MakeSign(config, log, k == 0, error));
        if (!signs.back()) {
            std::cerr << "signsim: " << error << '\n';
            return 1;
        }
    }
    // signs owns the signs and is declared before everything that holds these raw pointers, so it
    // is destroyed after them.
    std::vector<sim::Sign*> everySign;
    for (const auto& sign : signs) everySign.push_back(sign.get());

    // A bus is one line for all its signs, on the pty and on TCP alike; otherwise
    // each sign has a port of its own and the pty reaches the first.
    std::vector<sim::SignLine> lines;
    if (config.busIds) {
        lines.push_back({everySign, config.busIds->first});
    } else {
        lines.reserve(count);
        for (sim::Sign* sign : everySign) lines.push_back({{sign}, std::nullopt});
    }
    std::vector<sim::TcpLink> tcpLinks;
    for (std::size_t i = 0; i < listeners.size(); ++i)
        tcpLinks.push_back({&listeners[i], &lines[config.busIds ? 0 : i]});

    sim::Server::Settings settings;
    settings.ptyBaud = config.baud;
    sim::Server server(log, config.faults, config.faultCount, settings);

    std::unique_ptr<sim::PanelFront> panel;
    if (sim::PanelFront::Wanted(config) && !(panel = sim::PanelFront::Start(everySign, config, error))) {
        std::cerr << "signsim: " << error << '\n';
        return 1;
    }
#ifdef SIGNSIM_PANEL_HTTP
    // Declared after the panel, so it stops serving before the panel goes.
    std::unique_ptr<sim::HttpPanel> http;
    if (config.http) {
        // panel is non-null here, because Wanted is true whenever config.http is set. The first
        // sign's service is served by default, with every service passed for the per-sign pages.
        http = sim::HttpPanel::Start(*panel->Services().front(), config.http->host, config.http->port, error,
                                     panel->Services());
        if (!http) {
            std::cerr << "signsim: " << error << '\n';
            return 1;
        }
        if (!sim::IsLoopbackAddress(http->Host()))
            std::cerr << "signsim: warning: serving the panel on " << http->Host() << ":" << http->Port()
                      << ", where other machines can reach it\n";
    }
#else
    if (config.http) {
        std::cerr << "signsim: this signsim was built without its HTTP panel (--http)\n";
        return 1;
    }
#endif

    std::string ready = "signsim ready";
    if (!listeners.empty()) {
        ready += " tcp=" + listeners.front().Host() + ":" + std::to_string(listeners.front().Port());
        if (listeners.size() > 1) ready += "-" + std::to_string(listeners.back().Port());
    }
    if (pty) ready += " pty=" + pty->SlavePath();
#ifdef SIGNSIM_PANEL_HTTP
    if (http) ready += " http=" + http->Host() + ":" + std::to_string(http->Port());
#endif
    // std::endl flushes, so a process waiting on standard output sees the ready line once
    // everything is listening.
    std::cout << ready << std::endl;

    // A paced pty lets each byte out on time; its waits are shorter than the system's slack.
    std::optional<platform::PreciseTimers> preciseTimers;
    // The timers live until main returns, covering the whole of Run.
    if (settings.ptyBaud > 0) preciseTimers.emplace();
    // Run blocks until the stop handle fires or an error occurs; the pty, when present, is served
    // with the first line.
    error = server.Run(tcpLinks, pty ? &*pty : nullptr, &lines.front(), *stop);
    if (!error.empty()) {
        std::cerr << "signsim: " << error << '\n';
        return 1;
    }
    return 0;
}
