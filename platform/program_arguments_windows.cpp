#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <memory>

#include "platform/program_arguments.h"
#include "platform/wide_text.h"

namespace platform {

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    int count = 0;
    const auto release = [](LPWSTR* words) { LocalFree(words); };
    const std::unique_ptr<LPWSTR, decltype(release)> words(CommandLineToArgvW(GetCommandLineW(), &count),
                                                           release);
    // Both parse the same line; should they ever disagree, argv keeps the words in line.
    if (!words || count != argc) return {argv, argv + argc};
    std::vector<std::string> utf8;
    for (int i = 0; i < count; ++i) utf8.push_back(Utf8FromWide(words.get()[i]));
    return utf8;
}

}  // namespace platform
