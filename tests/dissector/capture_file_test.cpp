/*
 * Exercises CaptureFile, the pcapng writer, by writing captures and then checking them in one of
 * two ways: reading them back through tshark, which is skipped when tshark is not on PATH, or
 * looking at file sizes and error text. Each test creates the file with Create, registers
 * interfaces with AddInterface to get the indexes that Packet takes, then writes packets. Failed
 * and TakeError report any write failure afterwards.
 */
#include "platform/capture_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <vector>

#include "protocol/wire_frame.h"
#include "tests/dissector/tshark.h"
#include "tests/support/temp_dir.h"

using platform::CaptureFile;
using protocol::CaptureDirection;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Turns a count of microseconds since the clock's epoch into a time point;
// At(1'700'000'000'000'001) is read back by tshark as 1700000000.000001000.
CaptureFile::Clock::time_point At(long long micros)
{
    return CaptureFile::Clock::time_point(std::chrono::microseconds(micros));
}

// A whole wire frame of 14 bytes, which is why the first expected row has a frame.len of 14.
const Bytes kNone{0x7E, 0x01, 0xFE, 0xFE, 0x00, 0x04, 0x4E, 0x4F, 0x4E, 0x45, 0xFF, 0xFF, 0x7E, 0x00};

}  // namespace

TEST(CaptureFile, TsharkReadsLengthsTimesInterfacesAndDirections)
{
    if (testsupport::TsharkPath().empty()) GTEST_SKIP() << "tshark is not installed";
    testsupport::TempDir dir;
    const std::string path = dir.File("a.pcapng");
    std::string error;
    auto capture = CaptureFile::Create(path, "signtools test", error);
    ASSERT_TRUE(capture) << error;
    const std::uint32_t tcp = capture->AddInterface("127.0.0.1:2015");
    const std::uint32_t serial = capture->AddInterface("COM1 /dev/pts/3 115200");
    // The pcapng direction flag records ToSign as outbound (0x00000002) and FromSign as inbound
    // (0x00000001), as the expected rows show.
    capture->Packet(tcp, At(1'700'000'000'000'001), CaptureDirection::ToSign, kNone);
    capture->Packet(serial, At(1'700'000'000'250'000), CaptureDirection::FromSign, Bytes(15, 0x41));
    capture->Packet(tcp, At(1'700'000'001'000'000), CaptureDirection::FromSign, Bytes(1, 0x00));
    EXPECT_FALSE(capture->Failed());

    const auto rows = testsupport::TsharkFields(
        path, {"frame.len", "frame.time_epoch", "frame.interface_name", "frame.packet_flags_direction"});
    const std::vector<std::vector<std::string>> expected{
        {"14", "1700000000.000001000", "127.0.0.1:2015", "0x00000002"},
        {"15", "1700000000.250000000", "COM1 /dev/pts/3 115200", "0x00000001"},
        {"1", "1700000001.000000000", "127.0.0.1:2015", "0x00000001"},
    };
    EXPECT_EQ(rows, expected);
}

TEST(CaptureFile, FileCutInAPacketReadsUpToTheLastWholePacket)
{
    if (testsupport::TsharkPath().empty()) GTEST_SKIP() << "tshark is not installed";
    testsupport::TempDir dir;
    const std::string path = dir.File("cut.pcapng");
    std::string error;
    {
        auto capture = CaptureFile::Create(path, "signtools test", error);
        ASSERT_TRUE(capture) << error;
        const std::uint32_t link = capture->AddInterface("127.0.0.1:2015");
        for (int i = 0; i < 3; ++i)
            capture->Packet(link, At(1'000'000 * (i + 1)), CaptureDirection::ToSign, Bytes(10 + i, 0x30));
    }
    // Flushed block by block: the file is whole as it stands, and a cut in the last
    // packet (a kill in the middle of its write) loses only that packet.
    EXPECT_EQ(testsupport::TsharkFields(path, {"frame.len"}).size(), 3u);
    // Cutting 9 bytes ends the file inside the third packet's block, whose data is 12 bytes;
    // tshark keeps the first two packets, of 10 and 11 bytes.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 9);
    const auto rows = testsupport::TsharkFields(path, {"frame.len"});
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"10"}, {"11"}}));
}

TEST(CaptureFile, UnwritableFileIsAnError)
{
    std::string error;
    EXPECT_FALSE(CaptureFile::Create("/nonexistent-folder/a.pcapng", "test", error));
    EXPECT_NE(error.find("/nonexistent-folder/a.pcapng"), std::string::npos) << error;
    error.clear();
    // /dev/full can be opened but refuses every write for lack of space, so this case fails on
    // writing rather than on opening.
    EXPECT_FALSE(CaptureFile::Create("/dev/full", "test", error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
}

TEST(CaptureFile, WriteErrorStopsTheCaptureAndIsReportedOnce)
{
    testsupport::TempDir dir;
    const std::string path = dir.File("full.pcapng");
    std::string error;
    auto capture = CaptureFile::Create(path, "test", error);
    ASSERT_TRUE(capture) << error;
    const std::uint32_t link = capture->AddInterface("127.0.0.1:2015");
    const auto whole = std::filesystem::file_size(path);

    // A file size limit stands in for a full disk: the next block cannot be written.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ is ignored so that crossing the size limit makes the write fail with an error
    // instead of ending the test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // 40 spare bytes are fewer than a packet block holding 30 bytes of data plus its block
    // framing, so the next block cannot be written whole.
    small.rlim_cur = whole + 40;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    for (int i = 0; i < 5; ++i) capture->Packet(link, At(i), CaptureDirection::ToSign, Bytes(30, 0x41));
    // The old limit and handler are restored before the checks, so later tests in the same process
    // run without the small limit.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(capture->Failed());
    const std::string first = capture->TakeError();
    EXPECT_NE(first.find("capture stopped"), std::string::npos) << first;
    EXPECT_EQ(capture->TakeError(), "");
    // Nothing more is written once the capture has stopped, even with room again.
    const auto size = std::filesystem::file_size(path);
    capture->Packet(link, At(9), CaptureDirection::ToSign, Bytes(4, 0x41));
    EXPECT_EQ(std::filesystem::file_size(path), size);
}
