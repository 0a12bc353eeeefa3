#pragma once

#include <string>
#include <vector>

namespace platform {

// The program's command line as UTF-8 words, argv[0] first: argv itself on POSIX,
// where the terminal's text is UTF-8; on Windows the wide command line converted,
// since argv holds the ANSI code page's text. argv where the system gives nothing.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace platform
