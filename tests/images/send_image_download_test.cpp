/*
 * Runs whole OGIF downloads from the Send Image page to a simulated sign process that stores what
 * it receives, once over a pty and once over loopback TCP. Rig owns the temp folder, the sim, the
 * host wired to the sim's link, and the page. A test opens a file through the queued dialog and
 * clicks BtnOgif. It then reads the frames the host sent, its boxes, progress and monitor lines,
 * and the file the sim stored. Sim arguments inject faults and odd answers; SendImagePageChecks
 * covers refusals that come before anything is sent, so it needs no sim.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "bench/content/directory_frames.h"
#include "bench/images/ogif_frames.h"
#include "bench/images/send_image_page.h"
#include "tests/support/frame_bytes.h"
#include "tests/support/page_driver.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bench_host.h"

namespace {

using testsupport::Bytes;
using testsupport::FrameBytes;

Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes Pattern(std::size_t size)
{
    // Byte k is 0x7C + k % 5 + k / 5, wrapped to 8 bits, so the first six bytes are 7C 7D 7E 7F 80
    // 7D.
    Bytes bytes(size);
    // 7D and 7E among the bytes, so pages carry escapes.
    for (std::size_t k = 0; k < size; ++k) bytes[k] = static_cast<std::uint8_t>(0x7C + k % 5 + k / 5);
    return bytes;
}

// A virtual sign that stores what it gets, reached over its pty or loopback TCP,
// and the "Send Image" page talking to it.
class Rig : public testsupport::PageDriver {
public:
    // sim is started from Options, which already uses dir, so dir must stay declared before sim;
    // the host is then pointed at the sim's pty or TCP port.
    Rig(bool pty, std::vector<std::string> simArgs = {})
        : PageDriver(page), sim(Options(pty, std::move(simArgs))), host(dir.Path())
    {
        if (pty) {
            host.UseSerial(sim.PtyPath(), 300);
        } else {
            host.UseTcp(sim.TcpHost(), sim.TcpPort());
        }
        // This is the folder the sim is told to write into with --store; tests read the received
        // files from it.
        std::filesystem::create_directory(dir.File("store"));
    }

    std::string WriteFile(const std::string& name, const Bytes& bytes)
    {
        const std::string path = dir.File(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    void Open(const std::string& path)
    {
        host.fileAnswers.push_back(path);
        Click("BtnOgifOpen");
    }
    Bytes Stored(const std::string& name) { return ReadBytes(dir.File("store/" + name)); }
    // The unescaped frames that went out.
    std::vector<Bytes> Frames() const
    {
        std::vector<Bytes> frames;
        // SentFrames accumulates over the Rig's whole life, so a second download adds its frames
        // after those of the first.
        for (const std::string& text : host.SentFrames()) frames.push_back(FrameBytes(text));
        return frames;
    }
    bool MonitorHas(const std::string& line) const
    {
        return std::find(host.monitorLines.begin(), host.monitorLines.end(), line) != host.monitorLines.end();
    }

private:
    // The test's own sim arguments come first, and the store folder is always appended after them.
    testsupport::SimProcess::Options Options(bool pty, std::vector<std::string> simArgs)
    {
        testsupport::SimProcess::Options o;
        o.tcp = !pty;
        if (pty) o.ptyLink = dir.File("sign.pty");
        o.extraArgs = std::move(simArgs);
        o.extraArgs.insert(o.extraArgs.end(), {"--store", dir.File("store")});
        return o;
    }

public:
    // Declaration order fixes construction: dir first, then sim, then host and page.
    testsupport::TempDir dir;
    testsupport::SimProcess sim;
    testsupport::TestBenchHost host;
    SendImagePage page{host};
};

class SendImageDownload : public ::testing::TestWithParam<bool> {};

TEST_P(SendImageDownload, FilesOfEverySizeArriveWhole)
{
    struct Case {
        std::size_t size;
        const char* label;
        std::vector<int> lengths;  // length field of each data page
    };
    // Each length is 12 plus the page's bytes: 1000 bytes make four full 248-byte pages (0x0104)
    // and one of 8 bytes (0x0014), plus the header frame.
    const Case cases[] = {
        {0, "File Long: 0 Bytes, Total: 1 Pages", {0x000C}},
        {248, "File Long: 248 Bytes, Total: 1 Pages", {0x0104}},
        {249, "File Long: 249 Bytes, Total: 2 Pages", {0x0104, 0x000D}},
        {1000, "File Long: 1000 Bytes, Total: 5 Pages", {0x0104, 0x0104, 0x0104, 0x0104, 0x0014}},
    };
    for (const Case& c : cases) {
        // A fresh Rig for each case gives every download its own sim and store.
        Rig rig(GetParam());
        const Bytes file = Pattern(c.size);
        rig.Open(rig.WriteFile("picture.obmp", file));
        EXPECT_EQ(rig.page.findChild<QLabel*>("Label35")->text().toStdString(), c.label);
        rig.Click("BtnOgif");

        const auto frames = rig.Frames();
        ASSERT_EQ(frames.size(), c.lengths.size() + 1) << c.size;
        // Frame 0 is the header page, with length 0x0038; the data pages are numbered from 0 in
        // bytes 12 and 13.
        EXPECT_EQ(frames[0][4] << 8 | frames[0][5], 0x0038);
        for (std::size_t p = 0; p < c.lengths.size(); ++p) {
            EXPECT_EQ(frames[p + 1][4] << 8 | frames[p + 1][5], c.lengths[p]) << c.size << " page " << p;
            EXPECT_EQ(frames[p + 1][12] << 8 | frames[p + 1][13], static_cast<int>(p));
        }
        EXPECT_EQ(rig.Stored("200.ogif"), file) << c.size;
        EXPECT_TRUE(rig.host.boxes.empty()) << c.size;
        EXPECT_EQ(rig.host.lastLayout, 0);
        EXPECT_GE(rig.host.processEventsCalls, static_cast<int>(frames.size()));
        EXPECT_EQ(rig.host.transferTitles.size(), 1u);
        // Progress counts the header as page 1, so a 249-byte file runs from page 1 of 3 to page 3
        // of 3.
        EXPECT_EQ(rig.host.progressTexts.front(), "page 1 of " + std::to_string(frames.size()));
        EXPECT_EQ(rig.host.progressTexts.back(),
                  "page " + std::to_string(frames.size()) + " of " + std::to_string(frames.size()));
    }
}

TEST_P(SendImageDownload, EachStopConditionEndsTheDownload)
{
    struct Case {
        std::vector<std::string> simArgs;
        std::size_t framesSent;
        std::vector<std::string> boxes;
    };
    // Each argument set makes the sim end the download in its own way. framesSent is how many
    // frames went out before it ended, some stops end without any box, and no case leaves a stored
    // file.
    const Case cases[] = {
        {{"--fault", "status:05"}, 1, {"Error in got AA"}},
        {{"--ogif-answer", "skip"}, 3, {"Error in got AA"}},
        {{"--ogif-answer", "same"}, 2, {"Error in Times"}},
        {{"--ogif-answer", "done"}, 1, {}},
        {{"--fault", "silent"}, 1, {}},
        {{"--ogif-answer", "silent:2"}, 4, {}},
    };
    for (const Case& c : cases) {
        Rig rig(GetParam(), c.simArgs);
        rig.Open(rig.WriteFile("picture.obmp", Pattern(1000)));
        rig.Click("BtnOgif");
        // simArgs[1] labels the case in failure output.
        EXPECT_EQ(rig.Frames().size(), c.framesSent) << c.simArgs[1];
        EXPECT_EQ(rig.host.boxes, c.boxes) << c.simArgs[1];
        EXPECT_FALSE(std::filesystem::exists(rig.dir.File("store/200.ogif"))) << c.simArgs[1];
    }
}

TEST_P(SendImageDownload, CancelStopsAfterThePageInFlight)
{
    Rig rig(GetParam());
    rig.Open(rig.WriteFile("picture.obmp", Pattern(1000)));
    // The host cancels once three pages are out; 1000 bytes make 6 frames in all, header included.
    rig.host.cancelAfterPages.push_back(3);
    rig.Click("BtnOgif");
    EXPECT_EQ(rig.Frames().size(), 3u);
    EXPECT_TRUE(rig.MonitorHas("[STOP]: Cancelled after page 3 of 6"));
    EXPECT_TRUE(rig.host.boxes.empty());
    EXPECT_FALSE(std::filesystem::exists(rig.dir.File("store/200.ogif")));

    // The next download goes through whole.
    rig.Click("BtnOgif");
    // SentFrames still holds the cancelled run's three frames, so the complete second run brings
    // the count to 9.
    EXPECT_EQ(rig.Frames().size(), 3u + 6);
    EXPECT_EQ(rig.Stored("200.ogif"), Pattern(1000));
}

TEST_P(SendImageDownload, HeaderPageCarriesTheProgramOptions)
{
    Rig rig(GetParam());
    rig.Open(rig.WriteFile("a.xgif", Pattern(10)));
    // The .xgif suffix already set the type to entry 1 when the file was opened.
    EXPECT_EQ(rig.Find<QComboBox>("ComboBox2").currentIndex(), 1);
    rig.Find<QComboBox>("ComboBoxFileName").setCurrentText("35");
    rig.Find<QComboBox>("CBOgifTotalSeconds").setCurrentText("9999");
    rig.Find<QComboBox>("ComboOgifTimes").setCurrentText("255");
    rig.Find<QComboBox>("CBProgramMode").setCurrentIndex(1);
    rig.Find<QComboBox>("ComboBox_Action_Ogif").addItems({"NONE", "LEFT", "UP", "HOLD_FLASH"});
    rig.Find<QComboBox>("ComboBox_Action_Ogif").setCurrentText("HOLD_FLASH");
    rig.Find<QComboBox>("ComboBox_Speed_Ogif").setCurrentIndex(3);
    rig.Find<QComboBox>("ComboBox_Stay_Ogif").setCurrentIndex(2);
    rig.Find<QLineEdit>("EditAlias").setText("A sixteen-byte alias and more");
    rig.Click("BtnOgif");

    const auto frames = rig.Frames();
    ASSERT_EQ(frames.size(), 2u);
    const Bytes& h = frames[0];
    // Byte 11 carries file name 35 (0x23) and byte 16 carries entry 1's type byte, 0x87; in the
    // header data, 9999 seconds appear as 27 0F and 255 loops as FE.
    EXPECT_EQ(Bytes(h.begin() + 10, h.begin() + 18), (Bytes{0x00, 0x23, 0xFE, 0xFE, 0x00, 0x01, 0x87, 0x20}));
    EXPECT_EQ(Bytes(h.begin() + 18, h.begin() + 30),
              (Bytes{0x55, 0x01, 0, 0, 0, 0, 0, 0, 0x27, 0x0F, 0xFE, 'A'}));
    // The alias is cut to its first 16 bytes; its range overlaps the previous check at byte 29.
    EXPECT_EQ(std::string(h.begin() + 29, h.begin() + 45), "A sixteen-byte a");
    EXPECT_EQ(Bytes(h.begin() + 45, h.begin() + 62),
              (Bytes{0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x01, 0x04, 0x03, 0, 0, 0, 0}));
    EXPECT_EQ(rig.Stored("35.xgif"), Pattern(10));

    // The sign lists the image like a text program, hidden as asked.
    content::AliasRequest request;
    request.query = content::kAliasFirst;
    const int count = rig.host.SendFrame(content::BuildAliasFrame(0xFEFE, request).bytes);
    const content::AliasReply record = content::DecodeAliasReply(rig.host.Reply().bytes, count);
    EXPECT_EQ(record.fileId, 35);
    EXPECT_EQ(record.name, "A sixteen-byte a");
    EXPECT_TRUE(record.hidden);
}

TEST_P(SendImageDownload, SignIdWithMarkerBytesIsEscapedOnEveryPage)
{
    Rig rig(GetParam());
    // 32382 is 0x7E7E, so both bytes of the id need escaping on every frame.
    rig.host.signIdText = "32382";  // 7E 7E
    rig.Open(rig.WriteFile("p.obmp", Pattern(300)));
    rig.Click("BtnOgif");
    // 300 bytes make two data pages, so there are three frames with the header.
    ASSERT_EQ(rig.host.SentFrames().size(), 3u);
    for (const std::string& text : rig.host.SentFrames()) EXPECT_EQ(text.substr(0, 18), "7E 01 7D 02 7D 02 ");
    EXPECT_EQ(rig.Stored("200.ogif"), Pattern(300));
}

// On a pty paced like a 115200 baud line every page is answered in its own
// exchange: nothing of one reply spills into the next.
TEST(SendImagePacedDownload, EveryPageIsAnsweredOnAPacedLine)
{
    // 40 full pages of 248 bytes plus the header make 41 frames.
    Rig rig(true, {"--baud", "115200"});
    const Bytes file = Pattern(40 * 248);
    rig.Open(rig.WriteFile("paced.obmp", file));
    rig.Click("BtnOgif");
    EXPECT_EQ(rig.Frames().size(), 41u);
    EXPECT_TRUE(rig.host.boxes.empty());
    EXPECT_EQ(rig.Stored("200.ogif"), file);
}

// true runs over the pty and false over TCP; the lambda names the instances after the link.
INSTANTIATE_TEST_SUITE_P(Links, SendImageDownload, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Pty" : "Tcp"; });

// Cases that never reach the sign.
class SendImagePageChecks : public ::testing::Test, protected testsupport::PageDriver {
protected:
    // The host is never pointed at a link in these tests.
    SendImagePageChecks() : PageDriver(page) {}

    testsupport::TempDir dir;
    testsupport::TestBenchHost host{dir.Path()};
    SendImagePage page{host};
};

TEST_F(SendImagePageChecks, WithoutAFileNothingIsSent)
{
    Click("BtnOgif");
    EXPECT_EQ(host.boxes, std::vector<std::string>{" Empty File !"});
    EXPECT_TRUE(host.SentFrames().empty());
    EXPECT_TRUE(host.transferTitles.empty());
}

TEST_F(SendImagePageChecks, AFileThatCannotBeReadIsReportedAndNothingSent)
{
    // A missing file and a folder both fail to open; the box starts with the path, followed by the
    // reason.
    for (const std::string& path : {dir.File("missing.obmp"), dir.Path()}) {
        host.boxes.clear();
        page.SetImageFile(QString::fromStdString(path));
        Click("BtnOgif");
        ASSERT_EQ(host.boxes.size(), 1u) << path;
        EXPECT_EQ(host.boxes[0].rfind("Cannot open " + path + ": ", 0), 0u) << host.boxes[0];
    }
    EXPECT_TRUE(host.SentFrames().empty());
    EXPECT_TRUE(host.transferTitles.empty());
}

TEST_F(SendImagePageChecks, OutOfRangeSignIdIsRefused)
{
    // The file is set before it exists and written before the click, so what fails is the sign id:
    // 70000 does not fit in 16 bits.
    page.SetImageFile(QString::fromStdString(dir.File("x.obmp")));
    std::ofstream(dir.File("x.obmp")) << "x";
    host.signIdText = "70000";
    Click("BtnOgif");
    EXPECT_EQ(host.boxes, std::vector<std::string>{"'70000' is not a valid integer value"});
    EXPECT_TRUE(host.SentFrames().empty());
}

TEST_F(SendImagePageChecks, OpenChoosesTheTypeFromTheWholePathAndNamesTheAlias)
{
    struct Case {
        const char* folder;
        const char* name;
        int type;
    };
    // A folder named old.ogif makes pic.bmp an entry 0 file, since the whole path is checked. The
    // alias is the file name alone, and the label counts 3 bytes as one page.
    const Case cases[] = {{"plain", "pic.bmp", 2},
                          {"old.ogif", "pic.bmp", 0},
                          {"plain", "anim.XGIF", 1},
                          {"plain", "logo.obmp", 0},
                          {"plain", "photo.XBMP", 2}};
    for (const Case& c : cases) {
        std::filesystem::create_directories(dir.File(c.folder));
        const std::string path = dir.File(std::string(c.folder) + "/" + c.name);
        std::ofstream(path) << "abc";
        host.fileAnswers.push_back(path);
        Click("BtnOgifOpen");
        EXPECT_EQ(page.findChild<QComboBox*>("ComboBox2")->currentIndex(), c.type) << path;
        EXPECT_EQ(page.findChild<QLineEdit*>("EditAlias")->text().toStdString(), c.name);
        EXPECT_EQ(page.findChild<QLineEdit*>("EditOGif")->text().toStdString(), path);
        EXPECT_EQ(page.findChild<QLabel*>("Label35")->text(), "File Long: 3 Bytes, Total: 1 Pages");
    }
}

}  // namespace
