/*
 * Runs the open-panel shell script once per case, with a shell script written under the browser's
 * name put first on PATH, and checks the exit status, the message the script prints and the
 * arguments the browser got. Each case sets or unsets DISPLAY, always unsets WAYLAND_DISPLAY, and
 * gives the browser a body that exits at once, fails with a message, or keeps running. The written
 * browser records its arguments in an "args" file, so the no-display case can show that no browser
 * was started.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

#include "tests/support/paths.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kUrl = "http://127.0.0.1:9/";

struct OpenCase {
    const char* name;
    const char* display;  // empty: no display at all
    const char* browser;  // the stand-in's body after it notes its arguments
    int status;
    const char* says;
};

// As root the browser is chromium, which needs --no-sandbox there; anyone else
// goes through xdg-open.
const char* BrowserName() { return geteuid() == 0 ? "chromium" : "xdg-open"; }

void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class OpenPanel : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenPanel, SaysWhatBecameOfThePanel)
{
    // The script is found relative to the data directory. If it is not executable there, the test
    // is skipped, not failed.
    const std::string script = testsupport::DataDir() + "/../scripts/open-panel";
    if (access(script.c_str(), X_OK) != 0)
        GTEST_SKIP() << script << " is not beside the data (run through ctest)";
    const OpenCase& c = GetParam();
    const testsupport::TempDir folder("open-panel");
    const std::string fake = folder.File(BrowserName());
    // The written script echoes all its arguments into "args" before it runs the case's body, so
    // the arguments are recorded even when the body then fails.
    std::ofstream(fake) << "#!/bin/sh\necho \"$@\" > " << folder.File("args") << "\n" << c.browser << "\n";
    chmod(fake.c_str(), 0755);

    // Putting the folder first on PATH makes the script find the written browser before any
    // installed one. An empty display string in the case turns into unsetting DISPLAY.
    const testsupport::ProgramRun run = testsupport::RunProgram(
        script, {kUrl, folder.File("browser.log")},
        {{"PATH", folder.Path() + ":" + std::getenv("PATH")},
         {"DISPLAY", *c.display ? std::optional<std::string>(c.display) : std::nullopt},
         {"WAYLAND_DISPLAY", std::nullopt}});
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    if (c.status != 0) {
        // A failing run must also print the line asking the user to open the URL in a browser
        // themselves.
        EXPECT_NE(run.out.find("open " + kUrl + " in a browser"), std::string::npos) << run.out;
    }
    const std::string args = testsupport::ReadTextFile(folder.File("args"));
    if (!*c.display) {
        EXPECT_EQ(args, "") << "no browser is started without a display";
    } else {
        EXPECT_NE(args.find(kUrl), std::string::npos) << args;
        // Under root the browser name is chromium, so its arguments must include --no-sandbox.
        if (geteuid() == 0) {
            EXPECT_NE(args.find("--no-sandbox"), std::string::npos) << args;
        }
    }
}

// The last argument names each test after the case, e.g.
// Cases/OpenPanel.SaysWhatBecameOfThePanel/NoDisplay. The BrowserOpens body keeps running for
// three seconds instead of exiting, and that case expects status 0 with an "open" message.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenPanel,
    testing::Values(OpenCase{"NoDisplay", "", "exit 0", 1,
                             "no display (DISPLAY and WAYLAND_DISPLAY are unset)"},
                    OpenCase{"BrowserFailsAtOnce", ":5",
                             "echo 'The platform failed to initialize.  Exiting.' >&2; exit 1", 1,
                             "The platform failed to initialize."},
                    OpenCase{"BrowserOpens", ":5", "exec sleep 3", 0, "the panel is open in "}),
    [](const testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

}  // namespace
