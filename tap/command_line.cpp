/*
 * Parses signtap's arguments into a TapConfig and supplies its help text. ParseTapCommandLine
 * walks the words once. It splits "--name=value" or takes the next word as the value, and stores
 * each option as it is seen. Only after the loop does it choose the mode: a non-empty --pty means
 * the serial tap, which needs --to as a device and --baud; otherwise the TCP tap needs --listen
 * and a --to endpoint with a nonzero port. Both modes need --capture. Each problem returns through
 * Fail with no config, and --help or --version return as soon as they are reached.
 */
#include "tap/command_line.h"

#include <charconv>

#include "platform/serial_line.h"
#include "platform/tcp_client.h"

namespace tap {
namespace {

std::optional<Endpoint> ParseEndpoint(const std::string& text)
{
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    Endpoint endpoint{text.substr(0, colon), 0};
    if (!platform::IsDottedIpv4(endpoint.host)) return std::nullopt;
    const std::string_view port = std::string_view(text).substr(colon + 1);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars must consume the whole port text, so trailing characters fail even when a number
    // was read.
    if (port.empty() || error != std::errc() || end != port.data() + port.size() || value > 65535)
        return std::nullopt;
    endpoint.port = static_cast<std::uint16_t>(value);
    return endpoint;
}

// No config plus an error message is the shape that main reports as a usage error with exit code
// 2.
TapCommandLine Fail(std::string message) { return {std::nullopt, std::move(message), false, false}; }

}  // namespace

std::string TapUsage()
{
    return "Usage: signtap --listen ADDRESS:PORT --to ADDRESS:PORT --capture FILE [--decode]\n"
           "  or:  signtap --pty LINK --to DEVICE --baud N --capture FILE [--decode]\n"
           "A tap between a host and an LED sign: takes the host's TCP connections, opens\n"
           "one to the sign for each, forwards every byte both ways unchanged and writes\n"
           "each frame into a pcapng capture (link type USER0, the direction in the\n"
           "packet's flags), which Wireshark reads with the signframe plugin. When it\n"
           "listens it prints one line, \"signtap ready listen=HOST:PORT\"; SIGTERM or\n"
           "Ctrl-C ends it with the capture complete.\n"
           "With --pty it offers the host a pseudo-terminal (LINK, a symbolic link to it,\n"
           "is the device the host opens) and forwards to the sign's serial DEVICE at N\n"
           "bits per second, each way paced as the line; it prints \"signtap ready\n"
           "pty=LINK\".\n"
           "\n"
           "  --listen ADDRESS:PORT  where hosts connect (port 0: a free port)\n"
           "  --to ADDRESS:PORT      the sign (with --pty: its serial DEVICE)\n"
           "  --pty LINK             offer the host a pseudo-terminal behind LINK\n"
           "  --baud N               the serial line's rate (with --pty)\n"
           "  --capture FILE         the pcapng capture to write\n"
           "  --decode               also print each frame as the bench's monitor does,\n"
           "                         [SEND] towards the sign, [RECV] from it, with the time\n"
           "  --help                 print this help and exit\n"
           "  --version              print the version and exit\n";
}

TapCommandLine ParseTapCommandLine(std::span<const std::string> args)
{
    TapConfig config;
    bool haveListen = false;
    std::optional<std::string> to;  // read once the mode is known
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The word is copied because an "=value" suffix is cut off it below.
        std::string name = args[i];
        std::optional<std::string> value;
        // Only words that start with "--" are split, at the first '=', so "--capture=a=b" gives
        // the value "a=b". Any other word keeps its '=' and then fails as an unknown option.
        if (const std::size_t equals = name.find('=');
            name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        // Help and version return at once and discard options already read; an error in an earlier
        // word returns before this is reached.
        if (name == "--help") return {std::nullopt, {}, true, false};
        if (name == "--version") return {std::nullopt, {}, false, true};
        if (name == "--decode") {
            if (value) return Fail("option '--decode' takes no value");
            config.decode = true;
            continue;
        }
        // Positional words land here too, and the message quotes the whole word, "=value"
        // included.
        if (name != "--listen" && name != "--to" && name != "--capture" && name != "--pty" &&
            name != "--baud")
            return Fail("unknown option '" + args[i] + "'");
        if (!value) {
            // The next word is taken whatever it is, so "--to --decode" sets --to to "--decode".
            if (i + 1 >= args.size()) return Fail("option '" + name + "' needs a value");
            value = args[++i];
        }
        if (name == "--capture" || name == "--pty") {
            if (value->empty()) return Fail("option '" + name + "' needs a file name");
            (name == "--capture" ? config.captureFile : config.ptyLink) = *value;
            continue;
        }
        if (name == "--baud") {
            int rate = 0;
            const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), rate);
            // The rate must be digits only and accepted by LineFormatFor, so "96k" fails on its
            // trailing text.
            if (value->empty() || error != std::errc() || end != value->data() + value->size() ||
                !platform::LineFormatFor(rate))
                return Fail("'" + *value + "' for --baud is not a serial line's rate");
            config.baud = rate;
            continue;
        }
        if (name == "--to") {
            // --to stays as text until the mode is known, because it is a device path with --pty
            // and an endpoint without it.
            to = *value;
            continue;
        }
        // Only --listen reaches this point. A repeated option overwrites the earlier value, so the
        // last one wins.
        const std::optional<Endpoint> endpoint = ParseEndpoint(*value);
        if (!endpoint)
            return Fail("'" + *value + "' for " + name + " is not ADDRESS:PORT with a dotted IPv4 address");
        config.listen = *endpoint;
        haveListen = true;
    }
    // The mode is settled here, after every word has been read, so the order of the options never
    // matters.
    if (!config.ptyLink.empty()) {
        if (haveListen) return Fail("--listen and --pty cannot be given together");
        // An empty --to is refused here; in TCP mode an empty one fails in ParseEndpoint instead.
        if (!to || to->empty()) return Fail("--to is missing");
        if (config.baud == 0) return Fail("--baud is missing");
        config.device = *to;
    } else {
        if (config.baud != 0) return Fail("--baud needs --pty");
        if (!haveListen) return Fail("--listen is missing");
        if (!to) return Fail("--to is missing");
        const std::optional<Endpoint> endpoint = ParseEndpoint(*to);
        if (!endpoint) return Fail("'" + *to + "' for --to is not ADDRESS:PORT with a dotted IPv4 address");
        // Port 0 is allowed for --listen, where it means a free port, but never for the sign.
        if (endpoint->port == 0) return Fail("the sign's port for --to cannot be 0");
        config.to = *endpoint;
    }
    // Both modes need a capture file, so this is checked last, after the mode-specific errors.
    if (config.captureFile.empty()) return Fail("--capture is missing");
    return {config, {}, false, false};
}

}  // namespace tap
