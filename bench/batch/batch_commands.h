#pragma once

#include <span>
#include <string>
#include <string_view>

#include "bench/batch/batch_line.h"

namespace batch {

class BatchRunner;

enum class CommandKind {
    Session,  // answers the bench's next question or waits; names no control
    Control,  // works or reads the control the line names
    Verdict,  // judges the run; the suite reads it, the runner never runs it
};

// A command of a batch script. The table of them is the one place a command's name
// is written: the runner, the suite and --help all read it.
struct BatchCommand {
    std::string_view name;
    CommandKind kind;
    std::string_view argument;  // as --help shows it after the name ("ok|cancel"), or empty
    // 0 when the line ran, else the runner's Fail (2). Null for a verdict.
    int (*run)(BatchRunner& runner, const BatchLine& line);
};

std::span<const BatchCommand> BatchCommands();
// Null for a name the table does not hold.
const BatchCommand* FindBatchCommand(std::string_view name);

// Lines of a batch script that judge a run rather than act: case, expect,
// expect-grid, expect-reply, expect-status, expect-check, expect-box, expect-silence
// and allow-failures. A script with none of them is judged as before (every line ran).
bool IsVerdictCommand(const std::string& command);

// The paragraphs of --help that describe a script's lines, wrapped for a terminal.
std::string ScriptHelp();

}  // namespace batch
