/*
 * The Windows side of SimProcess quotes the arguments into one command line and starts signsim
 * with its stdout on an anonymous pipe. It then reads that pipe until the ready line arrives, and
 * it terminates the process by id when the object goes away.
 */
#include <windows.h>

#include <memory>
#include <stdexcept>

#include "platform/wide_text.h"
#include "tests/support/paths.h"
#include "tests/support/sim_process.h"

namespace testsupport {
namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const
    {
        if (handle && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// One argument as the C runtime splits a command line again.
std::string Quoted(const std::string& arg)
{
    // An argument without spaces, tabs or quotes passes unchanged; an empty argument becomes "" so
    // that it still counts as an argument.
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
    std::string out = "\"";
    // Each inner quote is written as backslash-quote, so a "b" becomes "a \"b\"" with the outer
    // quotes added.
    for (char c : arg) out += c == '"' ? std::string("\\\"") : std::string(1, c);
    return out + "\"";
}

void Stop(int pid)
{
    const Handle process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, static_cast<DWORD>(pid)));
    // If the process cannot be opened by its id, nothing is done.
    if (!process) return;
    ::TerminateProcess(process.get(), 0);
    ::WaitForSingleObject(process.get(), 10000);
}

}  // namespace

std::string SimProcess::Executable() { return BinDir() + "/signsim.exe"; }

SimProcess::SimProcess(const Options& options, const std::string& executable)
{
    std::vector<std::string> args = Arguments(options, executable);
    std::string commandLine;
    for (const std::string& arg : args) commandLine += (commandLine.empty() ? "" : " ") + Quoted(arg);

    // The pipe handles are created inheritable so the child receives the write end; inheritance is
    // then switched off for the read end so the child does not hold it open.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readRaw = nullptr;
    HANDLE writeRaw = nullptr;
    if (!::CreatePipe(&readRaw, &writeRaw, &inherit, 0)) throw std::runtime_error("pipe failed");
    const Handle readEnd(readRaw);
    Handle writeEnd(writeRaw);
    ::SetHandleInformation(readRaw, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    // Stdin and stderr are the test's own, and only stdout goes to the pipe.
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeRaw;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    std::wstring wide = platform::WideFromUtf8(commandLine);
    if (!::CreateProcessW(nullptr, wide.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                          &process))
        throw std::runtime_error("cannot start " + executable);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    // The thread and process handles are closed right away; Stop later reopens the process by its
    // id.
    pid_ = static_cast<int>(process.dwProcessId);
    // Closing the parent's write end lets ReadFile fail once the child exits, so an early end is
    // reported.
    writeEnd.reset();

    // The sim writes only its readiness line to standard output; a read that fails
    // means it ended first.
    std::string line;
    for (;;) {
        char c = 0;
        DWORD got = 0;
        if (!::ReadFile(readRaw, &c, 1, &got, nullptr) || got != 1) {
            Stop(pid_);
            throw std::runtime_error("signsim ended before it was ready: " + line);
        }
        // Carriage returns are dropped, so a CRLF line compares the same as an LF line.
        if (c == '\r') continue;
        if (c != '\n') {
            line += c;
            continue;
        }
        if (line.rfind("signsim ready", 0) == 0) break;
        line.clear();
    }
    TakeReadyLine(line);
}

SimProcess::~SimProcess()
{
    if (pid_ > 0) Stop(pid_);
}

}  // namespace testsupport
