/*
 * Runs signsim processes with HTTP and virtual-time options and checks /panel.png, /state.json,
 * /advance, /events and GIF recordings against the display model computed in the same test. The
 * SignsimPanel fixture sends protocol commands over loopback TCP, on a fresh connection each time,
 * and reads back the status byte. It moves virtual time with POST /advance. Png() encodes a model
 * frame so that whole files can be compared byte for byte. Subclasses start the process with other
 * arguments: two signs, a 1024 x 128 panel on the host clock, and GIF recordings of 1 or 600
 * seconds. The last two tests check the start-up errors for a missing vocabulary file and a
 * missing font file.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/images/ogif_frames.h"
#include "protocol/wire_frame.h"
#include "sim/files/image_decode.h"
#include "sim/files/png_file.h"
#include "sim/panel/panel_files.h"
#include "tests/sim/display/panel_fixture.h"
#include "tests/sim/wire_client.h"
#include "tests/support/resident_size.h"
#include "tests/support/run_program.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace paneltest;
using simtest::Bytes;

constexpr int kWidth = 64;
constexpr int kHeight = 16;

// A signsim with its panel on loopback and a frozen virtual clock.
class SignsimPanel : public testing::Test {
protected:
    // The default constructor delegates with the 64 x 16 frozen panel. Subclasses pass their own
    // list, which replaces these arguments rather than adding to them: SignsimGif, for one, has no
    // --panel.
    SignsimPanel()
        : SignsimPanel({"--frozen", "--panel", std::to_string(kWidth) + "x" + std::to_string(kHeight)})
    {
    }
    // Host() and Port() read sim_, which is declared before http_ and so is already constructed
    // when http_ is built.
    explicit SignsimPanel(std::vector<std::string> panelArgs)
        : sim_(Options(std::move(panelArgs))), http_(Host(), Port())
    {
    }

    static testsupport::SimProcess::Options Options(std::vector<std::string> panelArgs)
    {
        testsupport::SimProcess::Options options;
        options.extraArgs = {"--http", "127.0.0.1:0"};
        options.extraArgs.insert(options.extraArgs.end(), panelArgs.begin(), panelArgs.end());
        return options;
    }

    // HttpAddress is split at its last colon: the part before it is the host and the part after it
    // is the port. A host that contains colons of its own therefore stays whole.
    std::string Host() const { return sim_.HttpAddress().substr(0, sim_.HttpAddress().rfind(':')); }
    int Port() const { return std::stoi(sim_.HttpAddress().substr(sim_.HttpAddress().rfind(':') + 1)); }

    // Sends one frame over loopback TCP (to the sign'th sign of --signs) and returns the reply's status byte.
    int Send(const std::string& command, const Bytes& data, std::uint16_t sign = 0)
    {
        Bytes content(command.begin(), command.end());
        content.insert(content.end(), data.begin(), data.end());
        const platform::UniqueFd fd =
            simtest::ConnectTcp(sim_.TcpHost(), static_cast<std::uint16_t>(sim_.TcpPort() + sign));
        simtest::WriteAll(fd.Get(), protocol::WireFrame(0x0001, content));
        const simtest::Received reply = simtest::ReadReply(fd.Get(), 5000);
        return reply.bytes.size() > 10 ? reply.bytes[10] : -1;
    }

    int Inst(std::uint16_t fileId, const std::string& text, const TextOptions& options,
             std::uint16_t sign = 0)
    {
        // INST data is a 0x00, the file id in big-endian order (300 gives 0x01 0x2C), the options,
        // the text length in two big-endian bytes and then the text.
        Bytes data{0x00, static_cast<std::uint8_t>(fileId >> 8), static_cast<std::uint8_t>(fileId)};
        const Bytes o = InstOptions(options);
        data.insert(data.end(), o.begin(), o.end());
        data.push_back(static_cast<std::uint8_t>(text.size() >> 8));
        data.push_back(static_cast<std::uint8_t>(text.size()));
        data.insert(data.end(), text.begin(), text.end());
        return Send("INST", data, sign);
    }

    std::string Get(const std::string& path)
    {
        const auto result = http_.Get(path);
        EXPECT_TRUE(result) << path;
        // On failure an empty body is returned so callers can still compare; the EXPECT lines have
        // already recorded the failure.
        if (!result) return {};
        EXPECT_EQ(result->status, 200) << path;
        return result->body;
    }

    void Advance(long long ms)
    {
        // The milliseconds go in the query with an empty body. An ASSERT that fails in this void
        // helper returns only from the helper, so the calling test carries on.
        const auto result = http_.Post("/advance?ms=" + std::to_string(ms), "", "text/plain");
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200) << result->body;
    }

    // Builds the PNG the server is expected to send. Each LED becomes one RGB pixel through LitRgb
    // at the frame's brightness, in the order of frame.leds, and EncodePng then writes the file.
    static std::string Png(const display::LedFrame& frame)
    {
        sim::RgbPicture picture{frame.width, frame.height, {}};
        for (display::LedColour led : frame.leds) {
            const display::Rgb rgb = display::LitRgb(led, frame.brightness);
            picture.rgb.insert(picture.rgb.end(), {rgb.r, rgb.g, rgb.b});
        }
        const std::vector<std::uint8_t> png = sim::EncodePng(picture);
        return {png.begin(), png.end()};
    }
    static std::string Png(const display::PanelView& view) { return Png(view.frame); }

    testsupport::SimProcess sim_;
    httplib::Client http_;
};

TEST_F(SignsimPanel, ThePngAtAFixedVirtualTimeIsTheModelsFrame)
{
    // 2026-12-13 10:20:30, then a green greeting with the seconds moving in from the right.
    ASSERT_EQ(Send("TIME", {0x01, 0x08, 0x26, 0x12, 0x13, 0x10, 0x20, 0x30, 0x00, 0x00}), 0x00);
    const std::string text = "[FC1]Hi [DSS]";
    const TextOptions options{.action = MoveLeft, .speed = Fast};
    ASSERT_EQ(Inst(1, text, options), 0x00);
    Advance(1250);

    display::PanelState state;
    state.programs[1] = TextProgram(text, options);
    // The model's clock matches what the TIME frame set, in milliseconds, so the [DSS] seconds are
    // drawn as the server draws them.
    state.clock = {(1'797'157'200LL + 30) * 1000, 0};
    const std::string png = Get("/panel.png");
    ASSERT_GT(png.size(), 24u);
    // IHDR: one pixel per LED.
    EXPECT_EQ(static_cast<unsigned char>(png[19]), kWidth);
    EXPECT_EQ(static_cast<unsigned char>(png[23]), kHeight);
    const auto frame = Model(kWidth, kHeight).Render(state, 1250).frame;
    // This stops a dark model frame from matching a dark PNG: some green LED must be lit at 1250
    // ms.
    EXPECT_NE(Grid(frame).find('G'), std::string::npos);
    EXPECT_EQ(png, Png(frame)) << Grid(frame);

    const std::string json = Get("/state.json");
    EXPECT_NE(json.find("\"running\":1,\"source\":\"default\""), std::string::npos) << json;
    // The clock reads one second more than the TIME frame set because 1250 ms of virtual time have
    // passed.
    EXPECT_NE(json.find("\"clock\":\"2026-12-13T10:20:31\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"virtual_ms\":1250"), std::string::npos) << json;
}

// Two signs of one signsim, each with a panel of its own under /signs/K/.
class SignsimPanelFleet : public SignsimPanel {
protected:
    SignsimPanelFleet() : SignsimPanel({"--frozen", "--panel", "64x16", "--signs", "2"}) {}
};

TEST_F(SignsimPanelFleet, EachSignShowsItsOwnProgramUnderItsNumber)
{
    // The last argument sends the INST to sign 1 only.
    ASSERT_EQ(Inst(3, "[FC1]Hi", TextOptions{.action = MoveLeft, .speed = Fast}, 1), 0x00);
    Advance(1250);

    const std::string second = Get("/signs/1/state.json");
    EXPECT_NE(second.find("\"running\":3,\"source\":\"default\""), std::string::npos) << second;
    const std::string first = Get("/signs/0/state.json");
    EXPECT_NE(first.find("\"running\":null"), std::string::npos) << first;
    EXPECT_NE(first.find("\"virtual_ms\":1250"), std::string::npos) << first;  // /advance moved both
    // Paths without a sign number serve sign 0.
    EXPECT_EQ(Get("/state.json"), first);
    EXPECT_EQ(Get("/panel.png"), Get("/signs/0/panel.png"));
    EXPECT_NE(Get("/signs/1/panel.png"), Get("/signs/0/panel.png"));

    for (const char* path :
         {"/signs/2/state.json", "/signs/2/panel.png", "/signs/99999999999999999999/state.json"}) {
        const auto result = http_.Get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 404) << path;
    }
}

TEST_F(SignsimPanel, APramSwitchChangesThePanel)
{
    ASSERT_EQ(Inst(1, "A", {}), 0x00);
    ASSERT_EQ(Inst(2, "B", {.colour = Cyan}), 0x00);
    const std::string before = Get("/panel.png");
    // PRAM: switch to file ids 2..2, group A.
    ASSERT_EQ(Send("PRAM", {0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 'A', 0x00, 0x00, 0x00}), 0x00);
    const std::string after = Get("/panel.png");
    EXPECT_NE(before, after);
    display::PanelState state;
    state.programs[2] = TextProgram("B", {.colour = Cyan});
    // The model holds only program 2 and is rendered at virtual time 0, since no time was
    // advanced.
    EXPECT_EQ(after, Png(Model(kWidth, kHeight).Render(state, 0)));
    EXPECT_NE(Get("/state.json").find("\"running\":2,\"source\":\"ram\""), std::string::npos);
}

TEST_F(SignsimPanel, PowerStidAndBrightnessReachTheState)
{
    ASSERT_EQ(Send("BRIG", {0x04, 0x00, 0x02}), 0x00);
    ASSERT_EQ(Send("STID", {0x11}), 0x00);
    std::string json = Get("/state.json");
    EXPECT_NE(json.find("\"brightness\":2,\"brightness_auto\":false"), std::string::npos) << json;
    EXPECT_NE(json.find("\"stid\":true"), std::string::npos) << json;
    // PWON with 0x03 is expected to leave power false in the state.
    ASSERT_EQ(Send("PWON", {0x03}), 0x00);
    json = Get("/state.json");
    EXPECT_NE(json.find("\"power\":false"), std::string::npos) << json;
}

TEST_F(SignsimPanel, PlayAndClockCountFromTheAnswerThatChangedThem)
{
    // The clock set at virtual 0 runs on with the virtual time, whatever comes after it.
    ASSERT_EQ(Send("TIME", {0x01, 0x08, 0x26, 0x12, 0x13, 0x10, 0x20, 0x30, 0x00, 0x00}), 0x00);
    Advance(1250);
    EXPECT_NE(Get("/state.json").find("\"clock\":\"2026-12-13T10:20:31\""), std::string::npos);

    // A program stored at 1250 plays from 1250; probes and variables in between start nothing over.
    const TextOptions options{.action = MoveLeft, .speed = Fast};
    ASSERT_EQ(Inst(1, "Hi", options), 0x00);
    Advance(500);
    ASSERT_EQ(Send("NONE", {}), 0x00);
    ASSERT_EQ(Send("VRAM", {0x00, 0x01, 'x'}), 0x00);
    Advance(500);
    display::PanelState state;
    state.programs[1] = TextProgram("Hi", options);
    // 1250 is the virtual time of the INST answer. The NONE and VRAM at 1750 leave it unchanged,
    // so at 2250 the text has moved for 1000 ms.
    state.playStartMs = 1250;
    const auto frame = Model(kWidth, kHeight).Render(state, 2250).frame;
    EXPECT_EQ(Get("/panel.png"), Png(frame)) << Grid(frame);

    // The same program stored again is no change; another text is, at the time of its answer.
    ASSERT_EQ(Inst(1, "Hi", options), 0x00);
    ASSERT_EQ(Inst(2, "Ho", options), 0x00);
    Advance(300);
    state.programs[2] = TextProgram("Ho", options);
    // Storing the identical program 1 keeps 1250, while the new program 2 answered at 2250
    // restarts play. The frame is taken 300 ms later, at 2550.
    state.playStartMs = 2250;
    EXPECT_EQ(Get("/panel.png"), Png(Model(kWidth, kHeight).Render(state, 2550)));
}

TEST_F(SignsimPanel, ADownloadedPictureIsShown)
{
    // An XBMP picture of 6 x 3 pixels (plain rows: red, green, blue values of a row).
    const int width = 6;
    const int height = 3;
    // The file has a 16-byte header with 0x85 at byte 0, the width at byte 2 and the height at
    // byte 4. Each row then has a 4-byte header: 0xD0 ORed with the high bits of the previous
    // row's length, that length's low byte, 0x00, and this row's length. The row's bytes follow.
    Bytes file(16, 0x00);
    file[0] = 0x85;
    file[2] = width;
    file[4] = height;
    std::size_t previous = 0;
    for (int y = 0; y < height; ++y) {
        const std::size_t length = width * 3;
        file.insert(file.end(),
                    {static_cast<std::uint8_t>(0xD0 | previous >> 8),
                     static_cast<std::uint8_t>(previous & 0xFF), 0x00, static_cast<std::uint8_t>(length)});
        // Every fourth byte, shifted by the row number, is 0xFF. Row 0 of 18 bytes lights bytes 0,
        // 4, 8, 12 and 16, so red, green and blue mix across the picture.
        for (std::size_t k = 0; k < length; ++k) file.push_back((k + y) % 4 == 0 ? 0xFF : 0x00);
        previous = length;
    }
    // The 200 here is the program number that state.programs[200] uses below.
    const images::OgifFile fields{0xFEFE, 200, 1, 0x85};
    const platform::UniqueFd fd = simtest::ConnectTcp(sim_.TcpHost(), sim_.TcpPort());
    // The header and data frames go over one connection in order, and each waits for a reply
    // longer than 10 bytes before the next is sent.
    for (const protocol::FrameBuild& page :
         {images::OgifHeaderFrame(fields, {}), images::OgifDataFrame(fields, 0, file)}) {
        simtest::WriteAll(fd.Get(), page.bytes);
        ASSERT_GT(simtest::ReadReply(fd.Get(), 5000).bytes.size(), 10u);
    }

    const auto picture = sim::DecodeXbmp(file);
    ASSERT_TRUE(picture);
    display::PanelState state;
    state.programs[200].picture =
        std::make_shared<const display::Picture>(display::Picture{width, height, picture->rgb});
    const auto frame = Model(kWidth, kHeight).Render(state, 0).frame;
    // At least one LED must be lit, or an empty panel would pass.
    EXPECT_NE(Grid(frame).find_first_not_of(".\n"), std::string::npos) << Grid(frame);
    EXPECT_EQ(Get("/panel.png"), Png(frame)) << Grid(frame);
}

TEST_F(SignsimPanel, AdvanceRefusesWhatIsNotANumberOfMilliseconds)
{
    // A missing ms, a negative value and trailing non-digits must each give 400.
    for (const char* bad : {"/advance", "/advance?ms=-5", "/advance?ms=12x"}) {
        const auto result = http_.Post(bad, "", "text/plain");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400) << bad;
    }
}

// A large panel on the host's clock: every frame of a scrolling text is 130 KB of
// events, so a client that never reads fills its socket within seconds.
class SignsimLargePanel : public SignsimPanel {
protected:
    // Without --frozen the clock follows the host, so frames keep coming while the test sleeps.
    SignsimLargePanel() : SignsimPanel(std::vector<std::string>{"--panel", "1024x128"}) {}

    long ResidentKb() const
    {
        const std::string status =
            testsupport::ReadTextFile("/proc/" + std::to_string(sim_.Pid()) + "/status");
        const std::size_t at = status.find("VmRSS:");
        // VmRSS is given in kB. stol skips the spaces after the label and stops at " kB". If the
        // line is missing the result is -1.
        return at == std::string::npos ? -1 : std::stol(status.substr(at + 6));
    }
};

TEST_F(SignsimLargePanel, AClientThatNeverReadsTheEventStreamLeavesTheSignBounded)
{
    ASSERT_EQ(Inst(1, "A long text that scrolls and scrolls", {.action = ScrollLeft, .speed = Fastest}),
              0x00);
    // A raw socket to the HTTP port asks for /events and never reads the answer.
    const platform::UniqueFd silent = simtest::ConnectTcp(Host(), static_cast<std::uint16_t>(Port()));
    const std::string request = "GET /events HTTP/1.1\r\nHost: x\r\n\r\n";
    simtest::WriteAll(silent.Get(), Bytes(request.begin(), request.end()));
    const long before = ResidentKb();
    // Longer than the write timeout after the socket filled up.
    for (int i = 0; i < 40; ++i) {
        EXPECT_FALSE(Get("/state.json").empty());
        EXPECT_EQ(Send("NONE", {}), 0x00);
        usleep(250'000);
    }
    // The resident size may grow by at most 64 * 1024 kB, that is 64 MB.
    EXPECT_LT(ResidentKb() - before, 64 * 1024) << "resident KB before " << before;
    // The sign gave up on the silent client: after what the sockets still hold
    // comes the end of the stream (a client still served would never see it).
    bool ended = false;
    std::vector<char> buffer(1 << 16);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        pollfd readable{silent.Get(), POLLIN, 0};
        // Each poll waits up to 1 s; a timeout or an error simply loops again until the 30 s
        // deadline.
        if (poll(&readable, 1, 1000) != 1) continue;
        // read returns 0 at end of stream or -1 on error, and both count as ended. Data still
        // buffered is drained by the next rounds of the loop.
        ended = read(silent.Get(), buffer.data(), buffer.size()) <= 0;
    }
    EXPECT_TRUE(ended);
}

class SignsimGif : public SignsimPanel {
protected:
    SignsimGif() : SignsimPanel(std::vector<std::string>{"--frozen", "--render-gif", Gif(), "--seconds", "1"})
    {
    }
    static std::string Gif()
    {
        // The static TempDir gives one path that the constructor argument and the test body share.
        static const testsupport::TempDir folder("panel-gif");
        return folder.File("panel.gif");
    }
};

TEST_F(SignsimGif, RecordsTheNextSecondsOfVirtualTime)
{
    ASSERT_EQ(Inst(1, "Hi", {.action = MoveLeft}), 0x00);
    // No GIF exists before any virtual time has passed.
    EXPECT_NE(access(Gif().c_str(), F_OK), 0);
    Advance(1000);
    std::string gif;
    // Polls for up to 100 x 100 ms for 13 bytes: the 6-byte GIF signature plus the 7-byte logical
    // screen descriptor.
    for (int i = 0; i < 100 && gif.size() < 13; ++i) {
        usleep(100'000);
        if (access(Gif().c_str(), F_OK) == 0) gif = testsupport::ReadTextFile(Gif());
    }
    ASSERT_GE(gif.size(), 13u);
    EXPECT_EQ(gif.substr(0, 6), "GIF89a");
    // 128 x 32 LEDs, 4 pixels each.
    EXPECT_EQ(static_cast<unsigned char>(gif[6]) | static_cast<unsigned char>(gif[7]) << 8, 512);
    EXPECT_EQ(static_cast<unsigned char>(gif[8]) | static_cast<unsigned char>(gif[9]) << 8, 128);
}

// Ten minutes of the default panel: written frame by frame, the recording's memory
// does not grow with its length (its 6,000 frames would take 24 MB).
class SignsimLongGif : public SignsimPanel {
protected:
    SignsimLongGif()
        : SignsimPanel(std::vector<std::string>{"--frozen", "--panel", "256x64", "--render-gif", Gif(),
                                                "--seconds", "600"})
    {
    }
    static std::string Gif()
    {
        static const testsupport::TempDir folder("panel-long-gif");
        return folder.File("panel.gif");
    }
    long PeakResidentKb() const
    {
        const std::string status =
            testsupport::ReadTextFile("/proc/" + std::to_string(sim_.Pid()) + "/status");
        const std::size_t at = status.find("VmHWM:");
        // VmHWM is the peak resident size, so a short spike during encoding is counted too.
        return at == std::string::npos ? -1 : std::stol(status.substr(at + 6));
    }
};

TEST_F(SignsimLongGif, MemoryStaysBoundedWhateverTheLength)
{
    // A dark panel: the frames cost the same to keep, and little to encode.
    const long before = PeakResidentKb();
    Advance(600'000);
    // Waits for up to 1200 x 100 ms, or two minutes.
    for (int i = 0; i < 1200 && access(Gif().c_str(), F_OK) != 0; ++i) usleep(100'000);
    ASSERT_EQ(access(Gif().c_str(), F_OK), 0) << "no GIF after two minutes";
    // The bound is checked only where the resident size reflects the memory the process keeps.
    if (testsupport::kResidentSizeMeansKept) {
        EXPECT_LT(PeakResidentKb() - before, 8 * 1024) << "peak resident KB before " << before;
    }
    EXPECT_NE(access((Gif() + ".part").c_str(), F_OK), 0);
    const std::string gif = testsupport::ReadTextFile(Gif());
    ASSERT_GE(gif.size(), 13u);
    EXPECT_EQ(gif.substr(0, 6), "GIF89a");
    EXPECT_EQ(gif.back(), ';');  // the trailer: the file is whole
}

}  // namespace

TEST(SignsimPanelStart, AMissingVocabularyIsAClearErrorAtStart)
{
    const testsupport::ProgramRun run = testsupport::RunProgram(
        testsupport::SimProcess::Executable(),
        {"--tcp", "127.0.0.1:0", "--http", "127.0.0.1:0", "--vocabulary", "/nonexistent/setup.cfg"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot read the vocabulary /nonexistent/setup.cfg"), std::string::npos)
        << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
}

TEST(SignsimPanelStart, AMissingFontFileIsAClearErrorNamingItsPackage)
{
    std::string error;
    sim::PanelFontFiles files;
    files.fixed6x12 = "/nonexistent/6x12.pcf.gz";
    // LoadPanelFonts returns null and fills error when a named file cannot be read.
    EXPECT_EQ(sim::LoadPanelFonts(files, error), nullptr);
    EXPECT_EQ(error, "cannot read the font /nonexistent/6x12.pcf.gz (Debian package xfonts-base)");
}
