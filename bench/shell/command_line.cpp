/*
 * Turns the program's arguments into a BenchArguments record that carries an error text instead of
 * exiting, builds the usage text, and decides from the arguments and the display environment
 * whether the window could start. The error checks run after all values are read, and a later
 * failed check overwrites an earlier message.
 */
#include "bench/shell/command_line.h"

#include <QCommandLineParser>
#include <cstdlib>

#include "bench/batch/batch_commands.h"

namespace shell {

BenchArguments ParseBenchArguments(const QStringList& arguments)
{
    QCommandLineParser parser;
    // "-platform NAME" as the toolkit writes it, as well as "--platform NAME".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption home("home", "", "DIR");
    const QCommandLineOption batch("batch", "", "FILE");
    const QCommandLineOption platform("platform", "", "NAME");
    const QCommandLineOption junit("junit", "", "FILE");
    const QCommandLineOption record("record", "", "FILE");
    const QCommandLineOption capture("capture", "", "FILE");
    const QCommandLineOption controls("controls");
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version(QStringList{"V", "version"});
    parser.addOptions({home, batch, platform, junit, record, capture, controls, help, version});

    BenchArguments result;
    // On a parse error such as an unknown option or a missing value only error is filled; every
    // other field keeps its default.
    if (!parser.parse(arguments)) {
        result.error = parser.errorText().toStdString();
        return result;
    }
    // Positional arguments are allowed only with --batch, where they become further scripts after
    // the --batch one: "--batch a.txt b.txt" runs a.txt, then b.txt.
    if (!parser.positionalArguments().isEmpty() && !parser.isSet(batch)) {
        result.error =
            "Unexpected argument '" + parser.positionalArguments().constFirst().toStdString() + "'.";
        return result;
    }
    // An option not given stays nullopt, so an unset option and one set to empty text can be told
    // apart below.
    const auto value = [&](const QCommandLineOption& option) -> std::optional<std::string> {
        if (!parser.isSet(option)) return std::nullopt;
        return parser.value(option).toStdString();
    };
    result.home = value(home);
    result.batch = value(batch);
    result.platform = value(platform);
    result.junit = value(junit);
    result.record = value(record);
    result.capture = value(capture);
    result.controls = parser.isSet(controls);
    if (result.batch) {
        result.scripts.push_back(*result.batch);
        for (const QString& script : parser.positionalArguments())
            result.scripts.push_back(script.toStdString());
    }
    if (result.junit && !result.batch) result.error = "--junit needs --batch.";
    for (const auto* named :
         {&result.home, &result.batch, &result.platform, &result.junit, &result.record, &result.capture}) {
        // For example "--home=" sets home to an empty string and is refused.
        if (*named && (*named)->empty()) result.error = "An option was given an empty value.";
    }
    // help and version are read even when an error was recorded, leaving the caller to decide
    // which wins.
    result.help = parser.isSet(help);
    result.version = parser.isSet(version);
    return result;
}

std::string BenchUsage()
{
    // The batch script help from ScriptHelp is spliced into the middle, so the usage text follows
    // the batch command set.
    return "Usage: signbench [OPTION]...\n"
           "Test bench for the frame protocol of LED message signs: compose a command on\n"
           "one of the pages, see its frame as hex text, send it over RS232 or TCP/IP and\n"
           "watch the exchange in the communication monitor.\n"
           "\n"
           "Options:\n"
           "  --home DIR         keep setup.cfg, _temp/ and _font/ in DIR\n"
           "  --batch FILE...    run scripts of operator actions without a window and exit\n"
           "  --junit FILE       with --batch: write a JUnit XML report of the cases\n"
           "  --record FILE      write every exchange (bytes both ways, reply times) to FILE\n"
           "                     as JSON lines, for signsim --replay\n"
           "  --capture FILE     write every frame to FILE as a pcapng capture for\n"
           "                     Wireshark and tshark (one interface per link, requests\n"
           "                     outbound, replies inbound)\n"
           "  --controls         print every control a script can name and exit\n"
           "  --platform NAME    the display platform of the toolkit (xcb, wayland,\n"
           "                     offscreen, ...), as QT_QPA_PLATFORM\n"
           "  -h, --help         show this help and exit\n"
           "  -V, --version      show the version and exit\n"
           "\n"
           "The home folder is --home DIR, else $SIGNBENCH_HOME, else the program's own\n"
           "folder when writable, else $XDG_CONFIG_HOME/signbench (~/.config/signbench),\n"
           "seeded with the shipped setup.cfg.\n"
           "\n" +
           batch::ScriptHelp() +
           "\n"
           "Without --batch the window needs a display: DISPLAY, WAYLAND_DISPLAY,\n"
           "QT_QPA_PLATFORM or --platform.\n"
           "\n"
           "Exit status: 0 when done (every case passed), 1 when a case failed, a script\n"
           "cannot be read, the recording or the capture cannot be written, the window\n"
           "cannot start or the home folder cannot be prepared, 2 for a wrong command\n"
           "line or a batch line that names an unknown control, item or command. A\n"
           "capture that fails later stops with an ERROR line in the monitor.\n";
}

DisplayInputs DisplayInputsFromProcess()
{
    // A variable counts only when it is set and non-empty, so DISPLAY= is treated as unset.
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return {set("DISPLAY"), set("WAYLAND_DISPLAY"), set("QT_QPA_PLATFORM")};
}

// Empty means the program may go on: batch and controls runs need no window, and an explicit
// platform or any set display variable is taken to provide one.
std::string NoDisplayReason(const BenchArguments& arguments, const DisplayInputs& inputs)
{
    if (arguments.batch || arguments.controls || arguments.platform || inputs.display ||
        inputs.waylandDisplay || inputs.platformVariable)
        return {};
    return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set. Start it on a desktop, "
           "or use --batch FILE to run a script without a window.";
}

}  // namespace shell
