/*
 * Runs tshark for the dissector tests. TsharkPath finds tshark on PATH, and SignframePlugin names
 * the plugin relative to BinDir. TsharkFields runs tshark over a capture with that plugin and
 * splits its -T fields output into rows and columns.
 */
#include "tests/dissector/tshark.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tests/support/paths.h"
#include "tests/support/run_program.h"

namespace testsupport {

std::string TsharkPath()
{
    const char* path = std::getenv("PATH");
    // With PATH unset, /usr/bin and /bin are searched; an empty PATH entry gives the relative path
    // tshark, looked up from the current folder.
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / "tshark";
        std::error_code error;
        // The error_code form keeps an unreadable folder from throwing; such a folder is passed
        // over.
        if (std::filesystem::is_regular_file(candidate, error)) return candidate.string();
    }
    return {};
}

std::string SignframePlugin() { return BinDir() + "/../share/signframe.lua"; }

std::vector<std::vector<std::string>> TsharkFields(const std::string& file,
                                                   const std::vector<std::string>& fields,
                                                   std::string* errors, bool twoPass)
{
    std::vector<std::string> args{"-X", "lua_script:" + SignframePlugin(), "-r", file, "-T", "fields"};
    if (twoPass) args.push_back("-2");
    for (const std::string& field : fields) {
        args.push_back("-e");
        args.push_back(field);
    }
    const ProgramRun run = RunProgram(TsharkPath(), args);
    if (errors) *errors = run.err;
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> row;
        std::size_t start = 0;
        while (true) {
            const std::size_t tab = line.find('\t', start);
            // Splits at each tab and keeps empty values: "a\t\tb" gives a, an empty value and b,
            // and a line without tabs gives one value. Empty output gives no rows.
            row.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace testsupport
