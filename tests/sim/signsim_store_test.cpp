// signsim --store: a stored picture never holds up the answers, however large, and a
// stop during a store ends the sign without leaving part of a file behind.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "bench/images/ogif_frames.h"
#include "protocol/frame_text.h"
#include "sim/sign/hex_bytes.h"
#include "tests/sim/wire_client.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"

using simtest::Bytes;
using testsupport::SimProcess;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint16_t kProgram = 200;
const Bytes kNoneProbe = *sim::ParseHexBytes("7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00");
const Bytes kNoneReply = *sim::ParseHexBytes("7E 01 FE FE 00 05 4E 4F 4E 45 00 5D D6 7E 00");

// Waits until the log's last line is `line` (the log grows by a line per frame).
bool Logged(const std::string& log, const std::string& line, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        std::ifstream in(log, std::ios::binary | std::ios::ate);
        const std::streamoff size = in.tellg();
        const std::streamoff from =
            std::max<std::streamoff>(0, size - static_cast<std::streamoff>(line.size()) - 2);
        in.seekg(from);
        const std::string tail((std::istreambuf_iterator<char>(in)), {});
        if (tail.find(line + "\n") != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// An XBMP file of width x height pixels whose rows are runs of 255 bytes (and one
// shorter run): small on the wire, large once decoded.
Bytes RunLengthXbmp(int width, int height)
{
    Bytes file(16, 0);
    file[0] = 0x85;
    file[2] = static_cast<std::uint8_t>(width);
    file[3] = static_cast<std::uint8_t>(width >> 8);
    file[4] = static_cast<std::uint8_t>(height);
    file[5] = static_cast<std::uint8_t>(height >> 8);
    Bytes row;
    for (std::size_t left = static_cast<std::size_t>(width) * 3; left > 0;) {
        const std::size_t run = std::min<std::size_t>(left, 255);
        row.insert(row.end(),
                   {static_cast<std::uint8_t>(row.size() / 2 * 37), static_cast<std::uint8_t>(run)});
        left -= run;
    }
    std::size_t previous = 0;
    for (int y = 0; y < height; ++y) {
        file.insert(file.end(),
                    {static_cast<std::uint8_t>(0xC0 | previous >> 8), static_cast<std::uint8_t>(previous),
                     static_cast<std::uint8_t>(row.size() >> 8), static_cast<std::uint8_t>(row.size())});
        file.insert(file.end(), row.begin(), row.end());
        previous = row.size();
    }
    return file;
}

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Reads until `count` replies (each ends with 7E 00, which never occurs inside one) are in.
Bytes ReadReplies(int fd, std::size_t count)
{
    Bytes all;
    std::size_t seen = 0;
    while (seen < count) {
        const simtest::Received got = simtest::ReadReply(fd, 30000);
        if (got.bytes.empty()) break;
        for (std::size_t k = 0; k + 1 < got.bytes.size(); ++k)
            if (got.bytes[k] == 0x7E && got.bytes[k + 1] == 0x00) ++seen;
        all.insert(all.end(), got.bytes.begin(), got.bytes.end());
    }
    EXPECT_EQ(seen, count);
    return all;
}

// A client that downloads a file page by page, many pages per write.
class Download {
public:
    Download(const SimProcess& sim, const Bytes& file)
        : fd_(simtest::ConnectTcp(sim.TcpHost(), sim.TcpPort())),
          file_(file),
          fields_{0xFEFE, kProgram, static_cast<std::uint16_t>(images::OgifPageCount(file.size())), 0x85}
    {
    }

    // Sends the header and every page but the last, each answered.
    void AllButTheLast()
    {
        Write(protocol::FrameTextToBytes(images::OgifHeaderFrame(fields_, {}).Text()));
        ReadReplies(fd_.Get(), 1);
        constexpr int kBatch = 1000;  // its answers stay well below the 64 KB the sign lets wait
        for (int page = 0; page + 1 < fields_.pages; page += kBatch) {
            const int end = std::min<int>(page + kBatch, fields_.pages - 1);
            Bytes batch;
            for (int k = page; k < end; ++k) {
                const Bytes frame = Page(static_cast<std::uint16_t>(k));
                batch.insert(batch.end(), frame.begin(), frame.end());
            }
            Write(batch);
            ReadReplies(fd_.Get(), static_cast<std::size_t>(end - page));
        }
    }
    Bytes LastPage() const { return Page(static_cast<std::uint16_t>(fields_.pages - 1)); }
    Bytes Page(std::uint16_t page) const
    {
        const std::size_t from = std::size_t{page} * images::kOgifPageBytes;
        const std::size_t n = std::min(file_.size() - from, images::kOgifPageBytes);
        return protocol::FrameTextToBytes(
            images::OgifDataFrame(fields_, page, std::span(file_).subspan(from, n)).Text());
    }
    // The last page, and while its file is stored a NONE from another client: the
    // NONE is answered before the store has written `stored`, and the last page
    // only once it has.
    void LastPageWithANone(const SimProcess& sim, const std::string& log, const std::string& stored)
    {
        const platform::UniqueFd other = simtest::ConnectTcp(sim.TcpHost(), sim.TcpPort());
        const Bytes last = LastPage();
        Write(last);
        ASSERT_TRUE(Logged(log, "RX " + protocol::HexText(last), 30000)) << "the last page did not arrive";
        simtest::WriteAll(other.Get(), kNoneProbe);
        const simtest::Received none = simtest::ReadReply(other.Get(), 10000);
        EXPECT_FALSE(std::filesystem::exists(stored)) << "the NONE was answered only after the store";
        EXPECT_EQ(none.bytes, kNoneReply) << "no answer to a NONE while a file is stored";
        ReadReplies(fd_.Get(), 1);
        EXPECT_TRUE(std::filesystem::exists(stored))
            << "the download was answered before its file was stored";
    }
    void Write(const Bytes& bytes) { simtest::WriteAll(fd_.Get(), bytes); }
    int Fd() const { return fd_.Get(); }

private:
    platform::UniqueFd fd_;
    Bytes file_;
    images::OgifFile fields_;
};

// A sign that stores into `store` and logs into `log` (outside the store).
SimProcess::Options StoreInto(const testsupport::TempDir& store, const std::string& log)
{
    SimProcess::Options options;
    options.logFile = log;
    options.extraArgs = {"--store", store.Path()};
    return options;
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The process has ended (and waits to be reaped by SimProcess).
bool Ended(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const std::size_t close = text.rfind(')');
    return close == std::string::npos || (close + 2 < text.size() && text[close + 2] == 'Z');
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// 65535 x 10470 pixels in 16 MB, the largest download there is: decoded it would
// take 2 GB and its PNG as much again.
TEST(SignsimStore, AHugePictureIsStoredAsItsFileWhileTheSignAnswers)
{
    testsupport::TempDir store;
    testsupport::TempDir logs;
    SimProcess sim(StoreInto(store, logs.File("sim.log")));
    const Bytes xbmp = RunLengthXbmp(65535, 10470);
    ASSERT_LE(images::OgifPageCount(xbmp.size()), images::kOgifMaxPages);
    Download download(sim, xbmp);
    download.AllButTheLast();

    const std::string stored = store.File(std::to_string(kProgram) + ".xbmp");
    download.LastPageWithANone(sim, logs.File("sim.log"), stored);
    EXPECT_EQ(ReadFile(stored), xbmp);
    EXPECT_EQ(FilesIn(store.Path()), std::vector<std::string>{"200.xbmp"});  // no picture of 686 M pixels
}

// 4096 x 4096 pixels, as many as a stored picture may have: its PNG takes a while.
TEST(SignsimStore, AStopDuringAStoreEndsTheSignAndLeavesNoPartOfAFile)
{
    testsupport::TempDir store;
    testsupport::TempDir logs;
    SimProcess sim(StoreInto(store, logs.File("sim.log")));
    Download download(sim, RunLengthXbmp(4096, 4096));
    download.AllButTheLast();
    const platform::UniqueFd other = simtest::ConnectTcp(sim.TcpHost(), sim.TcpPort());
    const Bytes last = download.LastPage();
    download.Write(last);
    ASSERT_TRUE(Logged(logs.File("sim.log"), "RX " + protocol::HexText(last), 30000));
    // The sign answers while it makes the picture, and stops before it is done.
    simtest::WriteAll(other.Get(), kNoneProbe);
    EXPECT_EQ(simtest::ReadReply(other.Get(), 10000).bytes, kNoneReply);
    ASSERT_EQ(kill(sim.Pid(), SIGTERM), 0);
    EXPECT_TRUE(WaitFor([&] { return Ended(sim.Pid()); }, 10000));
    for (const std::string& name : FilesIn(store.Path()))
        EXPECT_TRUE(name == "200.xbmp" || name == "200.png") << name;  // whole files only, no temporary ones
}

}  // namespace
