/*
 * Starts the fleet server. It parses the command line, loads the message vocabulary, opens and
 * migrates the sign store, then wires a LinkEngine and a Registry to one asio loop and serves the
 * HTTP API from a thread of its own. The loop runs on the main thread until SIGTERM or SIGINT.
 * Either signal stops the HTTP server and drains the engine before the loop ends, and the pending
 * sign states are written last.
 */
#include <httplib.h>

#include <asio/executor_work_guard.hpp>
#include <asio/signal_set.hpp>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <thread>

#include "fleet/command_line.h"
#include "fleet/http_api.h"
#include "panel_files/panel_files.h"
#include "platform/open_file_limit.h"

namespace {

// Only XDG_DATA_HOME and HOME are passed to the command line parser, and unset ones are left out
// of the map.
std::map<std::string, std::string> Environment()
{
    std::map<std::string, std::string> environment;
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
        if (const char* value = std::getenv(name)) environment[name] = value;
    }
    return environment;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const fleet::CommandLine commandLine = fleet::ParseCommandLine(args, Environment());
    if (commandLine.help) {
        std::cout << fleet::Usage();
        return 0;
    }
    if (commandLine.version) {
        std::cout << "signfleet " SIGNTOOLS_VERSION "\n";
        return 0;
    }
    // No config, with neither help nor version, means the arguments were refused: exit status 2,
    // against 1 for failures after parsing.
    if (!commandLine.config) {
        std::cerr << "signfleet: " << commandLine.error << "\nTry 'signfleet --help' for more information.\n";
        return 2;
    }
    const fleet::FleetConfig& config = *commandLine.config;

    std::string error;
    const std::optional<fleet::Vocabulary> vocabulary =
        panel_files::LoadVocabulary(config.vocabularyFile, error);
    if (!vocabulary) {
        std::cerr << "signfleet: " << error << '\n';
        return 1;
    }

    std::error_code made;
    const std::filesystem::path folder = std::filesystem::path(config.db).parent_path();
    // A bare file name has no parent folder to make, and a failure to make one is left for
    // Store::Open to report.
    if (!folder.empty()) std::filesystem::create_directories(folder, made);
    const std::unique_ptr<fleet::Store> store = fleet::Store::Open(config.db, error);
    if (!store) {
        std::cerr << "signfleet: " << error << '\n';
        return 1;
    }

    // One connection per TCP sign.
    platform::RaiseOpenFileLimit();
    asio::io_context io;
    fleet::Metrics metrics;
    // The engine reports to the registry and the registry drives the engine, so reports reach it
    // through this pointer. It is set before the loop runs, and so before any report can arrive.
    fleet::Registry* registry = nullptr;
    fleet::LinkEngine engine(io,
                             {std::chrono::seconds(config.pollSeconds), static_cast<int>(config.retries),
                              std::chrono::milliseconds(config.timeoutMs)},
                             metrics, [&registry](const std::string& name, const fleet::Observed& observed) {
                                 registry->Observe(name, observed);
                             });
    fleet::Registry signs(*store, io, engine);
    registry = &signs;
    signs.Start(store->LoadAll());

    httplib::Server server;
    // A body beyond a megabyte is no sign or message: refused before it is read.
    server.set_payload_max_length(1 << 20);
    // Headers and body go in two writes: without this each answer on a kept-alive
    // connection waits for the client's delayed acknowledgement.
    server.set_tcp_nodelay(true);
    fleet::SignPreview previews(*vocabulary);
    fleet::AddRoutes(server, signs, metrics, *vocabulary, previews);
    // Port 0 asks for any free port, and the port bound is printed; a failed bind gives -1 either
    // way.
    const int port = config.httpPort == 0
                         ? server.bind_to_any_port(config.httpHost)
                         : (server.bind_to_port(config.httpHost, config.httpPort) ? config.httpPort : -1);
    if (port <= 0) {
        std::cerr << "signfleet: cannot listen on " << config.httpHost << ':' << config.httpPort << '\n';
        return 1;
    }

    // Keeps io.run from returning while the engine has no timers or sockets pending; only the end
    // of the drain releases it.
    auto work = asio::make_work_guard(io);
    asio::signal_set stop(io, SIGTERM, SIGINT);
    stop.async_wait([&](const std::error_code& ec, int) {
        if (ec) return;
        server.stop();
        engine.Drain([&] {
            work.reset();
            io.stop();
        });
    });
    std::thread http([&server] { server.listen_after_bind(); });
    std::cout << "signfleet ready http=" << config.httpHost << ':' << port << std::endl;
    io.run();
    // listen_after_bind returns once the server is stopped, so the HTTP thread can be joined.
    // Flush then writes the states the loop reported last, after no more can come.
    server.stop();
    http.join();
    signs.Flush();
    return 0;
}
