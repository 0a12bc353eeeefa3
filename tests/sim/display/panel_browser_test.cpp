#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "protocol/wire_frame.h"
#include "tests/sim/display/panel_fixture.h"
#include "tests/sim/wire_client.h"
#include "tests/support/run_program.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace paneltest;

constexpr const char* kChromium = "/usr/bin/chromium";

// The text of the page's element with this id, as the browser left it.
std::string ElementText(const std::string& dom, const std::string& id)
{
    const std::string open = "<pre id=\"" + id + "\">";
    const std::size_t at = dom.find(open);
    if (at == std::string::npos) return {};
    const std::size_t end = dom.find("</pre>", at);
    return dom.substr(at + open.size(), end - at - open.size());
}

// Debian's chromium, headless, loads the live page from signsim on loopback; the
// page reads its canvas back at every LED's centre into the DOM.
TEST(PanelInABrowser, TheCanvasShowsTheFrameOfThePng)
{
    if (access(kChromium, X_OK) != 0)
        GTEST_SKIP() << "chromium is not installed (scripts/install-deps brings it)";
    testsupport::SimProcess::Options options;
    options.extraArgs = {"--http", "127.0.0.1:0", "--frozen", "--panel", "32x8"};
    testsupport::SimProcess sim(options);

    const std::string text = "[FC1]Hi[FC8]!";
    std::vector<std::uint8_t> content{'I', 'N', 'S', 'T', 0x00, 0x00, 0x01};
    const std::vector<std::uint8_t> o = InstOptions({});
    content.insert(content.end(), o.begin(), o.end());
    content.insert(content.end(), {0x00, static_cast<std::uint8_t>(text.size())});
    content.insert(content.end(), text.begin(), text.end());
    const platform::UniqueFd sign = simtest::ConnectTcp(sim.TcpHost(), sim.TcpPort());
    simtest::WriteAll(sign.Get(), protocol::WireFrame(1, content));
    ASSERT_FALSE(simtest::ReadReply(sign.Get(), 5000).bytes.empty());

    display::PanelState state;
    state.programs[1] = TextProgram(text, {});
    const std::string expected = display::FrameText(Model(32, 8).Render(state, 0).frame);
    ASSERT_NE(expected.find('C'), std::string::npos);

    const testsupport::TempDir profile("panel-browser");
    // "?once" lets the page close its event stream after the first frame, so the
    // browser's virtual time runs out and it writes the DOM; timeout bounds a hang.
    const testsupport::ProgramRun run = testsupport::RunProgram(
        "/usr/bin/timeout", {"120", kChromium, "--headless=new", "--no-sandbox", "--disable-gpu",
                             "--user-data-dir=" + profile.Path(), "--virtual-time-budget=10000", "--dump-dom",
                             "http://" + sim.HttpAddress() + "/?once"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ElementText(run.out, "canvas-leds"), expected) << run.out;
    EXPECT_NE(run.out.find("<dd>first program that is not hidden</dd>"), std::string::npos) << run.out;
}

}  // namespace
