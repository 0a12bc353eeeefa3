#include "bench/batch/batch_runner.h"

#include <exception>
#include <fstream>

#include "bench/batch/batch_commands.h"
#include "bench/batch/batch_controls.h"
#include "bench/batch/batch_line.h"
#include "bench/batch/batch_session.h"

namespace batch {

BatchRunner::BatchRunner(BatchControls& controls, BatchSession& session)
    : controls_(controls), session_(session)
{
}

void BatchRunner::Print(const std::string& line)
{
    if (session_.print) {
        session_.print(line);
    }
}

int BatchRunner::Fail(const std::string& what)
{
    lastError_ = what;
    Print(place_ + what);
    return 2;
}

int BatchRunner::RunFile(const std::string& path)
{
    std::ifstream file(path);
    if (!file) {
        Print("cannot read the script " + path);
        return 1;
    }
    return Run(file);
}

int BatchRunner::Run(std::istream& script)
{
    std::string line;
    while (std::getline(script, line)) {
        if (const int result = RunLine(line); result != 0) {
            return result;
        }
    }
    return 0;
}

int BatchRunner::RunLine(const std::string& text)
{
    // Text handed on to a control would end at the NUL and the rest of the line be
    // lost (a frame sent cut short): the line is refused whole.
    if (const auto nul = text.find('\0'); nul != std::string::npos) {
        return Fail("a NUL byte at column " + std::to_string(nul + 1) + ": the line is refused");
    }
    const BatchLine line = ParseBatchLine(text);
    if (line.command.empty()) {
        return 0;
    }
    // Verdict lines are the suite's: run alone, they are no command.
    const BatchCommand* command = FindBatchCommand(line.command);
    if (!command || command->kind == CommandKind::Verdict) {
        return Fail("unknown command: " + line.command);
    }
    if (command->kind == CommandKind::Session) {
        return command->run(*this, line);
    }
    if (line.name.empty() || !controls_.Has(line.name)) {
        return Fail("unknown control: " + line.name);
    }
    try {
        if (const int result = command->run(*this, line); result != 0) return result;
    } catch (const std::exception& error) {
        controls_.ShowError(error.what());
    }
    controls_.RunPending();
    return 0;
}

}  // namespace batch
