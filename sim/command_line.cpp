/*
 * Turns signsim's arguments into a SimConfig, or into a message with no configuration, and
 * supplies the help text. ParseCommandLine hands the words to getopt_long with a table of fixed
 * options plus one entry per family setting. It checks each value as it arrives, using the small
 * parsers here, and stops at the first error. After the scan it refuses leftover words and a bare
 * "--" and returns early for help or version. It then checks the options against each other and
 * fills in the default TCP endpoint.
 */
#include "sim/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <vector>

#include "platform/tcp_client.h"
#include "sim/families.h"
#include "sim/sign/hex_bytes.h"
#include "sim/sign/sign.h"

namespace sim {
namespace {

constexpr long long kMaxBaud = 4'000'000;

// Takes the whole text and digits only. from_chars rejects an empty string, blanks and a leading
// '+', and the end check refuses trailing text, so "12x" fails. A '-' sign parses, but the range
// check refuses it.
std::optional<long long> ParseNumber(std::string_view text, long long max)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > max)
        return std::nullopt;
    return value;
}

std::optional<TcpEndpoint> ParseEndpoint(const std::string& text)
{
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    TcpEndpoint endpoint{text.substr(0, colon), 0};
    if (!platform::IsDottedIpv4(endpoint.host)) return std::nullopt;
    const auto port = ParseNumber(std::string_view(text).substr(colon + 1), 65535);
    if (!port) return std::nullopt;
    endpoint.port = static_cast<std::uint16_t>(*port);
    return endpoint;
}

// "A-B": two sign ids from 0 to kLastBusId, A not above B.
std::optional<BusIds> ParseBusIds(std::string_view text)
{
    // The first dash splits the two ids: "3-7" gives 3 and 7, "7-3" fails the order check, and
    // "-5" fails because its first part is empty.
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const auto first = ParseNumber(text.substr(0, dash), kLastBusId);
    const auto last = ParseNumber(text.substr(dash + 1), kLastBusId);
    if (!first || !last || *first > *last) return std::nullopt;
    return BusIds{static_cast<std::uint16_t>(*first), static_cast<std::uint16_t>(*last)};
}

// The failed result: the message and no configuration.
CommandLine Fail(std::string message) { return {std::nullopt, std::move(message), false, false}; }

}  // namespace

std::string Usage()
{
    return "Usage: signsim [OPTION]...\n"
           "A virtual LED message sign: answers the frames of the signs' protocol like a\n"
           "sign, on loopback TCP and on a pseudo-terminal, and keeps a sign's state. When\n"
           "it listens it prints one line, \"signsim ready tcp=HOST:PORT pty=PATH\";\n"
           "SIGTERM or Ctrl-C ends it.\n"
           "\n"
           "Links:\n"
           "  --tcp ADDRESS:PORT    listen on TCP (default 127.0.0.1:2015 without --pty;\n"
           "                        port 0: a free port)\n"
           "  --pty LINK            offer a pseudo-terminal (POSIX systems, not Windows);\n"
           "                        LINK becomes a symlink to it\n"
           "  --baud N              pace the pty like a serial line at N baud (10 bits a byte)\n"
           "  --log FILE            write received frames and anomalies to FILE\n"
           "\n"
           "Fleets:\n"
           "  --signs N             N independent signs (1 to 10000), each with its own\n"
           "                        state, on TCP ports PORT to PORT+N-1 of --tcp (port 0:\n"
           "                        N consecutive free ports); the ready line says\n"
           "                        tcp=HOST:FIRST-LAST; a --pty reaches the first sign\n"
           "  --bus-ids A-B         one sign for each id from A to B (0 to 253) on the pty\n"
           "                        of --pty, as on a serial bus: a frame to id K is acted\n"
           "                        on and answered by sign K alone, a frame to FE FE\n"
           "                        (65278) by every sign and answered by none, a frame to\n"
           "                        another id by none; --tcp reaches the same bus\n"
           "\n"
           "Faults:\n"
           "  --fault KIND          silent, late:MS, pieces:MS, badcheck, unframed, drop,\n"
           "                        status:XX, noend, flood:N, prefix:HEX (may be repeated)\n"
           "  --fault-count N       apply the faults to the first N frames only\n"
           "\n"
           "Settings of the sign:\n"
           "  --reply-data HEX      data of every plain acknowledgement, status first\n"
           "  --adc A1,A2,A3        the three analogue inputs (0 to 65535 each)\n"
           "  --store DIR           keep each downloaded image file in DIR, with a PNG picture\n"
           "  --ogif-answer KIND    bend the answers to image pages: same, done, skip,\n"
           "                        silent:K\n"
           "  --replay FILE         answer from a recording of signbench --record: each\n"
           "                        request gets the reply recorded for its command and\n"
           "                        data, after the recorded delay; others are acknowledged\n"
           "                        and logged as UNKNOWN\n"
           "  --option NAME=VALUE   the same as --NAME VALUE for these settings\n"
           "\n"
           "Panel (what the sign shows):\n"
           "  --http ADDRESS:PORT   serve the live panel page, /panel.png, /state.json\n"
           "                        (port 0: a free port)\n"
           "  --panel WxH           the panel's LEDs (default 128x32)\n"
           "  --frozen              hold the virtual clock at 0; POST /advance?ms=N moves it\n"
           "  --vocabulary FILE     option names from FILE (default: the shipped setup.cfg)\n"
           "  --render-gif FILE     write an animated GIF of the panel's next seconds\n"
           "  --seconds N           how many seconds --render-gif records (default 5)\n"
           "\n"
           "  -h, --help            show this help and exit\n"
           "  -V, --version         show the version and exit\n"
           "\n"
           "Exit status: 0 after a stop request, 1 when a link, the log or the recording\n"
           "cannot be opened, 2 for a wrong command line.\n";
}

CommandLine ParseCommandLine(std::span<const std::string> args)
{
    // Ids start at 1000 so that none collides with what getopt_long returns for short options or
    // errors ('h', 'V', '?', ':'). FamilySetting comes last because setting i gets the id
    // FamilySetting + i.
    enum Id {
        Tcp = 1000,
        Pty,
        Log,
        Baud,
        Fault,
        FaultCount,
        ReplyData,
        Option,
        Help,
        Version,
        Http,
        PanelSize,
        Frozen,
        VocabularyFile,
        RenderGif,
        GifSeconds,
        Signs,
        Bus,
        FamilySetting
    };
    const std::vector<std::string_view> settings = FamilySettingNames();
    std::vector<option> table = {
        {"tcp", required_argument, nullptr, Tcp},
        {"pty", required_argument, nullptr, Pty},
        {"log", required_argument, nullptr, Log},
        {"baud", required_argument, nullptr, Baud},
        {"fault", required_argument, nullptr, Fault},
        {"fault-count", required_argument, nullptr, FaultCount},
        {"reply-data", required_argument, nullptr, ReplyData},
        {"option", required_argument, nullptr, Option},
        {"help", no_argument, nullptr, Help},
        {"version", no_argument, nullptr, Version},
        {"http", required_argument, nullptr, Http},
        {"panel", required_argument, nullptr, PanelSize},
        {"frozen", no_argument, nullptr, Frozen},
        {"vocabulary", required_argument, nullptr, VocabularyFile},
        {"render-gif", required_argument, nullptr, RenderGif},
        {"seconds", required_argument, nullptr, GifSeconds},
        {"signs", required_argument, nullptr, Signs},
        {"bus-ids", required_argument, nullptr, Bus},
    };
    // Each family setting becomes a long option of its own name, so --NAME VALUE works for it just
    // as --option NAME=VALUE does.
    for (std::size_t i = 0; i < settings.size(); ++i)
        table.push_back(
            {settings[i].data(), required_argument, nullptr, FamilySetting + static_cast<int>(i)});
    // getopt_long needs an all-zero entry to find the end of the table.
    table.push_back({nullptr, 0, nullptr, 0});

    // getopt_long expects argv[0] to be the program name and argv to end with a null pointer. argv
    // points into words, which must stay unchanged while the scan runs.
    std::vector<std::string> words{"signsim"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());
    // The option named by the word just read, without a "=value".
    const auto lastOption = [&] {
        const std::string word = argv[static_cast<std::size_t>(optind - 1)];
        return word.substr(0, word.find('='));
    };

    SimConfig config;
    CommandLine result;
    bool signsGiven = false;
    optind = 0;  // a fresh scan, also when parsed before
    opterr = 0;  // the message goes into the result
    // Keeps the last option value's own pointer, so the check after the loop can tell a "--" given
    // as a value from the end-of-options marker.
    const char* lastValue = nullptr;
    int id = 0;
    int index = 0;
    // '+': stop at the first word that is no option; ':': report a missing value.
    while ((id = getopt_long(argc, argv.data(), "+:hV", table.data(), &index)) != -1) {
        // optarg is null for options without a value, and value is then empty.
        const std::string value = optarg ? optarg : "";
        lastValue = optarg;
        // getopt_long also accepts an unambiguous prefix of a long option; a prefix shared by two
        // options lands here.
        if (id == '?') return Fail("unknown or ambiguous option '" + lastOption() + "'");
        if (id == ':') return Fail(lastOption() + " needs a value");
        // Help and version only set a flag and the scan goes on, so a wrong word after them still
        // fails.
        if (id == 'h' || id == Help) {
            result.help = true;
        } else if (id == 'V' || id == Version) {
            result.version = true;
        } else if (id == Tcp) {
            config.tcp = ParseEndpoint(value);
            if (!config.tcp)
                return Fail("--tcp wants ADDRESS:PORT with a dotted IPv4 address, not \"" + value + "\"");
        } else if (id == Http) {
            config.http = ParseEndpoint(value);
            if (!config.http)
                return Fail("--http wants ADDRESS:PORT with a dotted IPv4 address, not \"" + value + "\"");
        } else if (id == PanelSize) {
            // The first 'x' splits width from height: "128x32" gives 128 by 32. ParseNumber
            // accepts 0, hence the zero checks.
            const std::size_t x = value.find('x');
            const auto w = x == std::string::npos ? std::nullopt : ParseNumber(value.substr(0, x), 4096);
            const auto h = x == std::string::npos ? std::nullopt : ParseNumber(value.substr(x + 1), 1024);
            if (!w || !h || *w == 0 || *h == 0)
                return Fail("--panel wants WxH, 1 to 4096 by 1 to 1024 LEDs, not \"" + value + "\"");
            config.panelWidth = static_cast<int>(*w);
            config.panelHeight = static_cast<int>(*h);
        } else if (id == Frozen) {
            config.frozen = true;
        } else if (id == VocabularyFile) {
            // An empty value can come from "--vocabulary=" or from an empty word, and it is
            // refused.
            if (value.empty()) return Fail("--vocabulary needs a file path");
            config.vocabularyFile = value;
        } else if (id == RenderGif) {
            if (value.empty()) return Fail("--render-gif needs a file path");
            config.gifFile = value;
        } else if (id == GifSeconds) {
            const auto seconds = ParseNumber(value, 600);
            if (!seconds || *seconds == 0) return Fail("--seconds wants 1 to 600, not \"" + value + "\"");
            config.gifSeconds = static_cast<long>(*seconds);
        } else if (id == Signs) {
            const auto signs = ParseNumber(value, kMostSigns);
            if (!signs || *signs == 0)
                return Fail("--signs wants a number of signs from 1 to " + std::to_string(kMostSigns) +
                            ", not \"" + value + "\"");
            config.signs = static_cast<long>(*signs);
            signsGiven = true;
        } else if (id == Bus) {
            config.busIds = ParseBusIds(value);
            if (!config.busIds)
                return Fail("--bus-ids wants FIRST-LAST, two sign ids from 0 to " +
                            std::to_string(kLastBusId) + " with FIRST not above LAST, not \"" + value + "\"");
        } else if (id == Pty) {
            if (value.empty()) return Fail("--pty needs a link path");
            config.ptyLink = value;
        } else if (id == Log) {
            if (value.empty()) return Fail("--log needs a file path");
            config.logFile = value;
        } else if (id == Baud) {
            const auto baud = ParseNumber(value, kMaxBaud);
            if (!baud || *baud == 0)
                return Fail("--baud wants a speed from 1 to 4000000, not \"" + value + "\"");
            config.baud = static_cast<long>(*baud);
        } else if (id == Fault) {
            // AddFault reads one fault into the list and returns a non-empty message when it
            // cannot.
            if (std::string error = AddFault(value, config.faults); !error.empty()) return Fail(error);
        } else if (id == FaultCount) {
            // Any count from 0 to 2^40 is accepted.
            config.faultCount = ParseNumber(value, 1LL << 40);
            if (!config.faultCount) return Fail("--fault-count wants a number, not \"" + value + "\"");
        } else if (id == ReplyData) {
            // The hex is parsed only to check it; the option keeps the text as typed, so "7E,00"
            // is stored as that string.
            const auto bytes = ParseHexBytes(value);
            if (!bytes || bytes->empty()) return Fail("--reply-data wants hex bytes, not \"" + value + "\"");
            config.options[kReplyDataOption] = value;
        } else if (id == Option) {
            // The first '=' splits name from value, so the value may hold '=' and may be empty; an
            // empty name is refused.
            const std::size_t eq = value.find('=');
            if (eq == std::string::npos || eq == 0)
                return Fail("--option wants NAME=VALUE, not \"" + value + "\"");
            const std::string name = value.substr(0, eq);
            if (std::find(settings.begin(), settings.end(), name) == settings.end())
                return Fail("--option: unknown setting '" + name + "'");
            // A later value for the same setting replaces an earlier one, whichever form gave it.
            config.options[name] = value.substr(eq + 1);
        } else {
            // Any other id belongs to a family setting's long option, and id - FamilySetting is
            // its index in settings.
            config.options[std::string(settings[static_cast<std::size_t>(id - FamilySetting)])] = value;
        }
    }
    // "--" ends the options, but signsim takes no other arguments either.
    if (optind < argc)
        return Fail("unexpected argument \"" + std::string(argv[static_cast<std::size_t>(optind)]) + "\"");
    // getopt_long consumes a "--" and stops after it. So a "--" just before optind is the marker,
    // unless it was the value of the last option, as in "--log --".
    if (optind > 1 && std::string_view(argv[static_cast<std::size_t>(optind - 1)]) == "--" &&
        argv[static_cast<std::size_t>(optind - 1)] != lastValue)
        return Fail("unexpected argument \"--\"");
    // Help and version return before the checks between options, without the configuration being
    // set.
    if (result.help || result.version) return result;
    if (config.busIds && config.ptyLink.empty())
        return Fail("--bus-ids needs --pty: the signs of a bus share its pseudo-terminal");
    // --signs 1 with --bus-ids is refused too, since signsGiven records the option and not its
    // value.
    if (config.busIds && signsGiven)
        return Fail("--signs and --bus-ids do not go together: a bus has a sign for each of its ids");
    // The default endpoint applies only when no link was named; --pty alone gives a pty and no TCP
    // listener.
    if (!config.tcp && config.ptyLink.empty()) config.tcp = TcpEndpoint{kDefaultTcpHost, kDefaultTcpPort};
    // This is reached only with --pty and no --tcp, the one case left without an endpoint.
    if (config.signs > 1 && !config.tcp)
        return Fail("--signs needs --tcp: each sign listens on a port of its own");
    // Port 0 skips this check, since the ports are then chosen free. From port 65530, --signs 10
    // would need ports up to 65539 and is refused.
    if (config.signs > 1 && config.tcp->port != 0 && config.tcp->port + config.signs - 1 > 65535)
        return Fail("--signs " + std::to_string(config.signs) + " from port " +
                    std::to_string(config.tcp->port) + " would need ports beyond 65535");
    result.config = std::move(config);
    return result;
}

}  // namespace sim
