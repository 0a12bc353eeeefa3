#pragma once

#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace shell {

// What the command line of signbench asks for.
struct BenchArguments {
    std::optional<std::string> home;      // --home DIR
    std::optional<std::string> batch;     // --batch FILE
    std::vector<std::string> scripts;     // --batch FILE and the scripts after it, in order
    std::optional<std::string> junit;     // --junit FILE: a JUnit XML report of the batch run
    std::optional<std::string> record;    // --record FILE: every exchange as JSON lines
    std::optional<std::string> capture;   // --capture FILE: every frame in a pcapng capture
    bool controls = false;                // --controls: print the controls a script can name
    std::optional<std::string> platform;  // --platform NAME (the toolkit's display platform)
    bool help = false;
    bool version = false;
    std::string error;  // not empty: a wrong command line, named here
};

// Reads the arguments, program name first. Options may be written with one or two
// dashes and "--name=value"; anything unknown or a missing value is an error, and so
// is an argument without an option unless --batch is given (then it is one more
// script).
BenchArguments ParseBenchArguments(const QStringList& arguments);

// The --help text.
std::string BenchUsage();

// The environment that decides whether a window can be shown.
struct DisplayInputs {
    bool display = false;           // DISPLAY set and not empty
    bool waylandDisplay = false;    // WAYLAND_DISPLAY set and not empty
    bool platformVariable = false;  // QT_QPA_PLATFORM set and not empty
};

DisplayInputs DisplayInputsFromProcess();

// Empty when the window may start; otherwise why it cannot. A platform named on the
// command line or in QT_QPA_PLATFORM counts as a display chosen; --batch needs none.
std::string NoDisplayReason(const BenchArguments& arguments, const DisplayInputs& inputs);

}  // namespace shell
