/*
 * Runs a frozen signsim with its web page on loopback, sends it text and brightness commands over
 * the wire protocol, and checks what headless Chromium draws. Screenshots are split into connected
 * green dots, whose count, shape and spacing must match the lit LEDs of /panel.png. A pitch given
 * in the page address must fix the spacing of the dots. Every colour must stay brighter than a
 * dark LED even at the lowest brightness. When the event stream ends and is then refused, the page
 * must show a banner and keep reconnecting. Each browser test skips itself when Chromium is not
 * installed.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "protocol/wire_frame.h"
#include "tests/sim/display/panel_fixture.h"
#include "tests/sim/display/png_rows.h"
#include "tests/sim/wire_client.h"
#include "tests/support/run_program.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace paneltest;
using simtest::Bytes;

constexpr const char* kChromium = "/usr/bin/chromium";

// A frozen signsim with a panel of the given size, and the page in headless Chromium.
class PanelPage {
public:
    // sim_ is declared before http_, so the process is running and its address is known before the
    // client is built from it.
    explicit PanelPage(const std::string& size) : sim_(Options(size)), http_("http://" + sim_.HttpAddress())
    {
    }

    const std::string& HttpAddress() const { return sim_.HttpAddress(); }

    int Send(const std::string& command, const Bytes& data)
    {
        Bytes content(command.begin(), command.end());
        content.insert(content.end(), data.begin(), data.end());
        const platform::UniqueFd fd = simtest::ConnectTcp(sim_.TcpHost(), sim_.TcpPort());
        simtest::WriteAll(fd.Get(), protocol::WireFrame(1, content));
        const simtest::Received reply = simtest::ReadReply(fd.Get(), 5000);
        // Returns byte 10 of the reply, which the tests compare with 0x00 for success, or -1 when
        // the reply is shorter than 11 bytes.
        return reply.bytes.size() > 10 ? reply.bytes[10] : -1;
    }

    int Text(const std::string& text)
    {
        // Three leading bytes, then the option block, then the text length in two bytes with the
        // high byte first; for "[FC1]HI+" the length bytes are 0x00 0x08.
        Bytes data{0x00, 0x00, 0x01};
        const Bytes o = InstOptions({});
        data.insert(data.end(), o.begin(), o.end());
        data.push_back(static_cast<std::uint8_t>(text.size() >> 8));
        data.push_back(static_cast<std::uint8_t>(text.size()));
        data.insert(data.end(), text.begin(), text.end());
        return Send("INST", data);
    }

    // The frame as /panel.png has it, one letter per LED.
    std::string Grid()
    {
        const auto result = http_.Get("/panel.png");
        // A failed request gives an empty string, which then fails the callers' checks on the
        // grid.
        return result ? PngGrid(ReadPng(result->body)) : std::string();
    }

    // The page at this window size, as the screen shows it.
    PngPixels Screenshot(int width, int height, const std::string& query = "")
    {
        // Each screenshot gets a fresh profile folder. --force-device-scale-factor=1 keeps one
        // screenshot pixel per CSS pixel, so dot sizes and pitches are measured in page pixels.
        const testsupport::TempDir profile("panel-page");
        const std::string file = profile.File("shot.png");
        const testsupport::ProgramRun run = testsupport::RunProgram(
            "/usr/bin/timeout",
            {"120", kChromium, "--headless=new", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
             "--force-device-scale-factor=1", "--user-data-dir=" + profile.Path() + "/profile",
             "--virtual-time-budget=10000",
             "--window-size=" + std::to_string(width) + "," + std::to_string(height), "--screenshot=" + file,
             "http://" + sim_.HttpAddress() + "/?once" + query});
        EXPECT_EQ(run.status, 0) << run.err;
        // The exit status is only expected, not asserted, so after a failed run the error comes
        // back through ReadPng, and the callers assert that it is empty.
        return ReadPng(testsupport::ReadTextFile(file));
    }

private:
    static testsupport::SimProcess::Options Options(const std::string& size)
    {
        testsupport::SimProcess::Options options;
        options.extraArgs = {"--http", "127.0.0.1:0", "--frozen", "--panel", size};
        return options;
    }

    testsupport::SimProcess sim_;
    httplib::Client http_;
};

// A lit dot in the screenshot: its pixels' centre and bounding box.
struct Dot {
    // x and y are the mean pixel position plus half a pixel, which is the centre of the pixel
    // squares.
    double x = 0, y = 0;
    int width = 0, height = 0;
    bool cut = false;  // touches the screenshot's edge
};

// The dots whose pixels pass `lit`, each a 4-connected group.
std::vector<Dot> Dots(const PngPixels& png, const std::function<bool(const std::uint8_t*)>& lit)
{
    // Points at the three RGB bytes of a pixel, with rows stored one after another.
    const auto at = [&](int x, int y) { return &png.rgb[(static_cast<std::size_t>(y) * png.width + x) * 3]; };
    std::vector<char> seen(static_cast<std::size_t>(png.width) * png.height, 0);
    std::vector<Dot> dots;
    for (int y0 = 0; y0 < png.height; ++y0) {
        for (int x0 = 0; x0 < png.width; ++x0) {
            if (seen[static_cast<std::size_t>(y0) * png.width + x0] || !lit(at(x0, y0))) continue;
            // Flood fill with an explicit stack. Each pixel is marked when it is pushed, so no
            // pixel is counted twice and none joins two dots.
            std::vector<std::pair<int, int>> todo{{x0, y0}};
            seen[static_cast<std::size_t>(y0) * png.width + x0] = 1;
            // The sums are kept as long long so that large regions cannot overflow int.
            long long sx = 0, sy = 0, n = 0;
            int left = x0, right = x0, top = y0, bottom = y0;
            while (!todo.empty()) {
                const auto [x, y] = todo.back();
                todo.pop_back();
                sx += x;
                sy += y;
                ++n;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                for (const auto& [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}) {
                    if (nx < 0 || ny < 0 || nx >= png.width || ny >= png.height) continue;
                    char& mark = seen[static_cast<std::size_t>(ny) * png.width + nx];
                    if (mark || !lit(at(nx, ny))) continue;
                    mark = 1;
                    todo.push_back({nx, ny});
                }
            }
            // Worked example: a 3 x 3 block over x 10 to 12 has a mean x of 11, so its centre is
            // 11.5, the middle of the middle pixel.
            dots.push_back({static_cast<double>(sx) / n + 0.5, static_cast<double>(sy) / n + 0.5,
                            right - left + 1, bottom - top + 1,
                            left == 0 || top == 0 || right == png.width - 1 || bottom == png.height - 1});
        }
    }
    return dots;
}

// Green as the page draws it: the green channel above 128 and red and blue below 64, which rules
// out yellow, cyan and white, since these also carry green.
bool Green(const std::uint8_t* p) { return p[1] > 128 && p[0] < 64 && p[2] < 64; }

// The smallest step between distinct centres along one axis: the LED pitch when
// the lit LEDs include neighbours on that axis.
double Pitch(std::vector<double> centres)
{
    std::sort(centres.begin(), centres.end());
    double step = 1e9;
    for (std::size_t i = 1; i < centres.size(); ++i)
        if (centres[i] - centres[i - 1] > 0.5) step = std::min(step, centres[i] - centres[i - 1]);
    return step;
}

struct GeometryCase {
    const char* panel;
    int windowWidth;
};

void PrintTo(const GeometryCase& c, std::ostream* out)
{
    *out << c.panel << " in a window " << c.windowWidth << " px wide";
}

class PanelPageGeometry : public testing::TestWithParam<GeometryCase> {};

// Every lit LED of /panel.png is one round dot on the screen, at the same pitch
// across and down, whatever the window and the panel.
TEST_P(PanelPageGeometry, EachLedIsASquareCellWithARoundDot)
{
    if (access(kChromium, X_OK) != 0)
        GTEST_SKIP() << "chromium is not installed (scripts/install-deps brings it)";
    const GeometryCase& c = GetParam();
    PanelPage page(c.panel);
    ASSERT_EQ(page.Text("[FC1]HI+"), 0x00);
    const std::string grid = page.Grid();
    std::vector<std::pair<int, int>> leds;
    int x = 0, y = 0;
    // Column and row are counted from zero, and each newline starts a new row.
    for (char letter : grid) {
        if (letter == '\n') {
            ++y, x = 0;
            continue;
        }
        // Stored as (row, column), so that sorting later orders the LEDs row by row.
        if (letter == 'G') leds.push_back({y, x});
        ++x;
    }
    ASSERT_FALSE(leds.empty()) << grid;

    // The window is 900 px tall; its width comes from the case.
    const PngPixels shot = page.Screenshot(c.windowWidth, 900);
    ASSERT_EQ(shot.error, "");
    const std::vector<Dot> dots = Dots(shot, Green);
    // If one LED were drawn in pieces, or two LEDs merged into one dot, the count would differ.
    ASSERT_EQ(dots.size(), leds.size()) << "one dot per lit LED";
    std::vector<double> xs, ys;
    for (const Dot& dot : dots) {
        xs.push_back(dot.x);
        ys.push_back(dot.y);
        EXPECT_EQ(dot.width, dot.height) << "a round dot at " << dot.x << "," << dot.y;
        // No dot may touch the edge of the screenshot, so the whole panel must fit inside the
        // window.
        EXPECT_FALSE(dot.cut);
    }
    const double across = Pitch(xs), down = Pitch(ys);
    // Equal pitch across and down means square cells; a whole-number pitch means every cell starts
    // on the pixel grid.
    EXPECT_NEAR(across, down, 0.01);
    EXPECT_GE(across, 3.0);
    EXPECT_EQ(across, std::round(across));
    // The dots lie where the LEDs are, counted from the first lit one.
    std::sort(leds.begin(), leds.end());
    std::vector<Dot> sorted = dots;
    // Dots are ordered by rounded row, then by x, to match the LEDs sorted by (row, column), so
    // the i-th dot pairs with the i-th LED.
    std::sort(sorted.begin(), sorted.end(), [](const Dot& a, const Dot& b) {
        return std::make_pair(std::round(a.y), a.x) < std::make_pair(std::round(b.y), b.x);
    });
    for (std::size_t i = 0; i < leds.size(); ++i) {
        // Worked example: an LED three columns right of the first lit one must lie 3 * across
        // pixels right of the first dot.
        EXPECT_NEAR(sorted[i].x - sorted[0].x, (leds[i].second - leds[0].second) * across, 0.01) << i;
        EXPECT_NEAR(sorted[i].y - sorted[0].y, (leds[i].first - leds[0].first) * across, 0.01) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(PanelsAndWindows, PanelPageGeometry,
                         testing::Values(GeometryCase{"128x32", 800}, GeometryCase{"128x32", 1440},
                                         GeometryCase{"128x32", 1920}, GeometryCase{"64x16", 800},
                                         GeometryCase{"64x16", 1440}, GeometryCase{"64x16", 1920}),
                         [](const testing::TestParamInfo<GeometryCase>& info) {
                             // Gives test names such as 128x32_at_800.
                             return std::string(info.param.panel) + "_at_" +
                                    std::to_string(info.param.windowWidth);
                         });

// A fixed pitch holds however wide the panel is; the rest scrolls.
TEST(PanelPageZoom, APitchInTheAddressDrawsEveryLedThatWide)
{
    if (access(kChromium, X_OK) != 0)
        GTEST_SKIP() << "chromium is not installed (scripts/install-deps brings it)";
    PanelPage page("1024x128");
    // Wider than the panel, so it starts at the left edge, inside the window.
    std::string text = "[FC1]";
    for (int i = 0; i < 120; ++i) text += "HI";
    ASSERT_EQ(page.Text(text), 0x00);
    // &pitch=6 follows the ?once that Screenshot always puts in the address.
    const PngPixels shot = page.Screenshot(1440, 900, "&pitch=6");
    ASSERT_EQ(shot.error, "");
    std::vector<double> xs, ys;
    int whole = 0;
    // The window shows the panel's left part; dots at the viewport's right edge
    // (16 px inside the window) are cut.
    for (const Dot& dot : Dots(shot, Green)) {
        // Dots within one pitch of the usable right edge, the width less 16 px, may be partly
        // hidden, so they are left out.
        if (dot.cut || dot.x > shot.width - 16 - 6) continue;
        ++whole;
        xs.push_back(dot.x);
        ys.push_back(dot.y);
        EXPECT_EQ(dot.width, dot.height);
        // At pitch 6, a dot at most 5 px wide leaves at least one dark pixel before its neighbour.
        EXPECT_LE(dot.width, 5) << "a gap around each dot";
    }
    // More than 100 whole dots, so the pitch is measured over many neighbouring LEDs.
    ASSERT_GT(whole, 100);
    EXPECT_NEAR(Pitch(xs), 6.0, 0.01);
    EXPECT_NEAR(Pitch(ys), 6.0, 0.01);
}

// Relative luminance of an sRGB pixel.
double Luminance(const std::uint8_t* p)
{
    double sum = 0;
    const double weight[] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i) {
        const double c = p[i] / 255.0;
        // Each channel is made linear before weighting: values up to 0.04045 are divided by 12.92,
        // and higher values go through the 2.4 power curve.
        sum += weight[i] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

// At the lowest level every colour's lit LED is clearly brighter than a dark one,
// and at 2 px a LED each is drawn in its own pure colour.
TEST(PanelPageBrightness, ALitLedAtLevelZeroOutshinesADarkOneInEveryColour)
{
    if (access(kChromium, X_OK) != 0)
        GTEST_SKIP() << "chromium is not installed (scripts/install-deps brings it)";
    PanelPage page("64x8");
    // One LED of each colour, a dark LED between each two.
    ASSERT_EQ(page.Text("[FC0].[FC1].[FC2].[FC3].[FC7].[FC8].[FC9]."), 0x00);
    const std::string grid = page.Grid();
    // Finds the first lit letter and backs up to the newline before it, so row is that whole line
    // of 64 letters. On the first line, rfind gives npos, and adding 1 wraps it to 0.
    const std::string row = grid.substr(grid.rfind('\n', grid.find_first_of("RGYBPCW")) + 1, 64);
    const std::string colours = "RGYBPCW";
    // The RGB values follow the order of the letters in colours.
    const std::uint8_t pure[][3] = {{255, 0, 0},   {0, 255, 0},   {255, 255, 0},  {0, 0, 255},
                                    {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    // A small pitch and a large pitch, each shot first at the level the sign is at and then at the
    // lowest level.
    for (const int pitch : {2, 12}) {
        for (const bool lowest : {false, true}) {
            if (lowest) {
                // BRIG with a last byte of 0 sets the lowest level for this shot; the later BRIG
                // with 0x07 restores the level before the next pitch.
                ASSERT_EQ(page.Send("BRIG", {0x04, 0x00, 0x00}), 0x00);
            }
            const PngPixels shot = page.Screenshot(1000, 400, "&pitch=" + std::to_string(pitch));
            ASSERT_EQ(shot.error, "");
            // The canvas starts 8 px inside the frame's border (#222), below its top edge
            // and right of its straight left edge.
            const auto pixel = [&](int x, int y) {
                return &shot.rgb[(static_cast<std::size_t>(y) * shot.width + x) * 3];
            };
            const auto border = [&](int x, int y) {
                const std::uint8_t* p = pixel(x, y);
                return p[0] == 0x22 && p[1] == 0x22 && p[2] == 0x22;
            };
            // The first row with a long run of border is the frame's top edge.
            int left = -1, top = -1;
            for (int y = 0; y < shot.height && top < 0; ++y)
                for (int x = 0, run = 0; x < shot.width && top < 0; ++x)
                    if ((run = border(x, y) ? run + 1 : 0) == 100) top = y + 8;
            ASSERT_GE(top, 0);
            for (int x = 0; x < shot.width && left < 0; ++x)
                if (border(x, top)) left = x + 8;
            ASSERT_GE(left, 0);
            // Each grid row is 64 letters and a newline, 65 characters in all, so the row's offset
            // divided by 65 is its row index.
            const int rowY = static_cast<int>(grid.find(row) / 65);
            const auto centre = [&](int led) {
                // Worked example: for pitch 12 and LED 3 in row 2, x is left + 36 + 6 and y is top
                // + 24 + 6.
                const int x = left + led * pitch + pitch / 2, y = top + rowY * pitch + pitch / 2;
                return pixel(x, y);
            };
            // The leftmost LED of the row is the dark reference.
            const double dark = Luminance(centre(0));
            for (std::size_t i = 0; i < colours.size(); ++i) {
                const int led = static_cast<int>(row.find(colours[i]));
                ASSERT_GE(led, 0) << row;
                const std::uint8_t* p = centre(led);
                EXPECT_GT(Luminance(p), 3 * dark) << colours[i] << " at pitch " << pitch;
                // Exact pure colours are required only at the level the sign starts at, not at the
                // lowest level.
                if (!lowest) {
                    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}),
                              (std::vector<int>{pure[i][0], pure[i][1], pure[i][2]}))
                        << colours[i] << " at pitch " << pitch;
                }
            }
            if (lowest) {
                ASSERT_EQ(page.Send("BRIG", {0x04, 0x00, 0x07}), 0x00);
            }
        }
    }
}

// The page as signsim serves it, behind a stand-in whose event stream sends one
// frame and ends, then refuses: the sign has gone, and the page keeps asking.
TEST(PanelPageGone, ABannerTellsWhenTheLastFrameCameAndThePageReconnects)
{
    if (access(kChromium, X_OK) != 0)
        GTEST_SKIP() << "chromium is not installed (scripts/install-deps brings it)";
    // The page's HTML is taken from a real signsim, which stops at the end of this block, so
    // afterwards only the local server answers.
    std::string page;
    {
        PanelPage sign("8x2");
        httplib::Client client("http://" + sign.HttpAddress());
        const auto result = client.Get("/");
        ASSERT_TRUE(result);
        page = result->body;
    }
    httplib::Server server;
    std::atomic<int> streams{0};
    server.Get("/", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(page, "text/html; charset=utf-8");
    });
    server.Get("/events", [&](const httplib::Request&, httplib::Response& response) {
        // The first request to /events gets one frame event and one state event, and then the
        // stream ends; every later request gets 503.
        if (streams++ > 0) {
            response.status = 503;
            return;
        }
        response.set_content(
            "event: frame\ndata: {\"w\":8,\"h\":2,\"b\":8,\"leds\":\"0123456701234567\"}\n\n"
            "event: state\ndata: {\"running\":1,\"source\":\"default\",\"power\":true,\"brightness\":7,"
            "\"brightness_auto\":true,\"clock\":\"2026-12-13T10:00:00\",\"stid\":false,\"virtual_ms\":0,"
            "\"frozen\":true,\"variables\":{\"ram\":[],\"flash\":{}},\"problems\":[]}\n\n",
            "text/event-stream");
    });
    // Binds a free loopback port before the listening thread starts, so the browser's address is
    // known beforehand.
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.listen_after_bind(); });

    const testsupport::TempDir profile("panel-gone");
    // A virtual time budget of 15000 ms, more than the other browser tests use, for the repeated
    // reconnects.
    const testsupport::ProgramRun run = testsupport::RunProgram(
        "/usr/bin/timeout", {"120", kChromium, "--headless=new", "--no-sandbox", "--disable-gpu",
                             "--user-data-dir=" + profile.Path(), "--virtual-time-budget=15000", "--dump-dom",
                             "http://127.0.0.1:" + std::to_string(port) + "/"});
    // The server is stopped before the asserts, so the thread is joined even if the run failed.
    server.stop();
    serving.join();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("The sign has gone: its last frame came at "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Reconnecting by itself"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("<body class=\"gone\">"), std::string::npos) << run.out;
    // At least three stream requests: the first, which ended, and at least two refused ones.
    EXPECT_GE(streams.load(), 3) << "the page opens the stream again after it was refused";
}

}  // namespace
