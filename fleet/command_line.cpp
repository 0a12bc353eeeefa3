/*
 * Turns signfleet's arguments and environment into a FleetConfig, or into an error. Options are
 * taken left to right, each as --name=value or as --name followed by its value, and each value is
 * checked against its range. The first problem stops parsing and leaves a message in out.error.
 * --help and --version end parsing at once, so later options go unchecked. The database path is
 * set from XDG_DATA_HOME or HOME before any --db can replace it.
 */
#include "fleet/command_line.h"

#include "fleet/link_engine.h"

namespace fleet {
namespace {

// Accepts only 1 to 9 decimal digits, so stol cannot overflow or meet a sign or blanks. "007"
// gives 7, while "-1", "+5", "1e3" and any value outside [least, most] give nullopt.
std::optional<long> Number(const std::string& text, long least, long most)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const long value = std::stol(text);
    if (value < least || value > most) return std::nullopt;
    return value;
}

}  // namespace

std::string DefaultDatabase(const std::map<std::string, std::string>& environment)
{
    const auto xdg = environment.find("XDG_DATA_HOME");
    // An empty or relative XDG_DATA_HOME is passed over. Without HOME the path starts at ".",
    // giving "./.local/share/signfleet/fleet.db".
    if (xdg != environment.end() && !xdg->second.empty() && xdg->second[0] == '/')
        return xdg->second + "/signfleet/fleet.db";
    const auto home = environment.find("HOME");
    return (home != environment.end() ? home->second : std::string(".")) + "/.local/share/signfleet/fleet.db";
}

CommandLine ParseCommandLine(std::span<const std::string> args,
                             const std::map<std::string, std::string>& environment)
{
    CommandLine out;
    FleetConfig config;
    config.db = DefaultDatabase(environment);
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Only arguments starting with "--" are split, at their first '='. "--db=a=b" gives the
        // name --db and the value "a=b", while "-x=1" stays whole and fails as unknown.
        if (const auto eq = name.find('='); eq != std::string::npos && name.rfind("--", 0) == 0) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        if (name == "--help" || name == "--version") {
            if (value) {
                out.error = name + " takes no value";
                return out;
            }
            (name == "--help" ? out.help : out.version) = true;
            return out;
        }
        const bool known = name == "--db" || name == "--http" || name == "--poll-seconds" ||
                           name == "--retries" || name == "--timeout-ms" || name == "--vocabulary";
        if (!known) {
            out.error = "unknown option '" + name + "'";
            return out;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                out.error = "option '" + name + "' needs a value";
                return out;
            }
            // The next argument is taken as the value even when it starts with "--", so "--db
            // --help" sets the database to "--help".
            value = args[++i];
        }
        // Returns a copy of out with the error set, so each failed check ends parsing by returning
        // it.
        const auto wrong = [&](const std::string& why) {
            out.error = "option '" + name + "': '" + *value + "' " + why;
            return out;
        };
        if (name == "--db") {
            if (value->empty()) return wrong("is not a file name");
            config.db = *value;
        } else if (name == "--vocabulary") {
            if (value->empty()) return wrong("is not a file name");
            config.vocabularyFile = *value;
        } else if (name == "--http") {
            // The last colon splits host from port, so "::1:80" gives the host "::1" and port 80.
            // The host is checked by building an endpoint for it with port 1, and port 0 passes
            // the range check.
            const auto colon = value->rfind(':');
            const std::string host = colon == std::string::npos ? std::string() : value->substr(0, colon);
            const auto port =
                colon == std::string::npos ? std::nullopt : Number(value->substr(colon + 1), 0, 65535);
            if (!port || !TcpEndpoint(host + ":1")) return wrong("is not a numeric ADDRESS:PORT");
            config.httpHost = host;
            config.httpPort = static_cast<int>(*port);
        } else if (name == "--poll-seconds") {
            const auto n = Number(*value, 1, 86400);
            if (!n) return wrong("is not a number of seconds from 1 to 86400");
            config.pollSeconds = *n;
        } else if (name == "--retries") {
            const auto n = Number(*value, 0, 100);
            if (!n) return wrong("is not a number from 0 to 100");
            config.retries = *n;
        } else if (name == "--timeout-ms") {
            const auto n = Number(*value, 1, 600000);
            if (!n) return wrong("is not a number of milliseconds from 1 to 600000");
            config.timeoutMs = *n;
        }
    }
    // The config is stored only once every argument has passed, so an error return never carries a
    // partly filled config.
    out.config = config;
    return out;
}

std::string Usage()
{
    return "Usage: signfleet [OPTION]...\n"
           "Drives many signs: keeps what each should show, sends it, reads back what each runs,\n"
           "corrects drift, and serves a JSON API, metrics and a status page over HTTP.\n\n"
           "  --db FILE            the SQLite file of signs and messages\n"
           "                       (default $XDG_DATA_HOME/signfleet/fleet.db)\n"
           "  --http ADDRESS:PORT  where the API listens (default 127.0.0.1:8015; port 0: any free port)\n"
           "  --poll-seconds N     read back every sign every N seconds (default 30)\n"
           "  --retries N          tries of a silent sign before it is offline (default 3)\n"
           "  --timeout-ms N       how long to wait for a reply (default 1000)\n"
           "  --vocabulary FILE    the option names of messages (default: the shipped setup.cfg)\n"
           "  --help               show this help and exit\n"
           "  --version            show the version and exit\n";
}

}  // namespace fleet
