#include <gtest/gtest.h>

#include "bench/content/directory_frames.h"
#include "bench/content/inst_frame.h"
#include "protocol/wire_frame.h"
#include "tests/sim/wire_client.h"
#include "tests/support/frame_bytes.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"

// Many signs in one signsim: --signs N on consecutive ports, --bus-ids A-B on one pty.
namespace {

using simtest::Bytes;

constexpr int kReplyMs = 5000;
// How long a sign that does not answer is listened to.
constexpr int kSilenceMs = 300;

// A program with a file id and an alias, to tell the signs' programs apart.
content::FrameBuild Program(std::uint16_t signId, std::uint16_t fileId, const std::string& alias)
{
    content::InstOptions o;
    o.signId = signId;
    o.startFileId = fileId;
    o.alias = alias;
    o.text = {'H', 'i'};
    return content::BuildInstFrame(o);
}

content::FrameBuild FirstProgram(std::uint16_t signId)
{
    return content::BuildAliasFrame(signId, content::ListingRequest(true, 0, 0));
}

// Sends a frame and reads its reply as the bench keeps it (unescaped); empty when none came.
Bytes Exchange(int fd, const content::FrameBuild& frame, int timeoutMs = kReplyMs)
{
    EXPECT_TRUE(frame.ok()) << frame.error;
    simtest::WriteAll(fd, frame.bytes);
    return testsupport::Unescaped(simtest::ReadReply(fd, timeoutMs).bytes);
}

// The first program a sign lists: its file id and alias, or nullopt when it holds none.
std::optional<content::AliasReply> ListedProgram(int fd, std::uint16_t signId)
{
    const Bytes reply = Exchange(fd, FirstProgram(signId));
    const content::AliasReply record = content::DecodeAliasReply(reply, static_cast<int>(reply.size()));
    EXPECT_NE(record.state, content::ReplyState::NoReply) << "sign " << signId;
    if (record.state != content::ReplyState::Ok) return std::nullopt;
    return record;
}

std::uint16_t ReplySignId(const Bytes& reply) { return reply.size() > 3 ? reply[2] << 8 | reply[3] : 0; }

}  // namespace

TEST(SignsimFleet, SignsOnConsecutiveFreePortsKeepTheirOwnPrograms)
{
    testsupport::SimProcess::Options options;
    options.extraArgs = {"--signs", "3"};
    const testsupport::SimProcess sim(options);
    ASSERT_NE(sim.TcpPort(), 0);
    ASSERT_EQ(sim.TcpLastPort(), sim.TcpPort() + 2);  // "tcp=127.0.0.1:FIRST-LAST"

    std::vector<platform::UniqueFd> signs;
    for (int k = 0; k < 3; ++k)
        signs.push_back(simtest::ConnectTcp(sim.TcpHost(), static_cast<std::uint16_t>(sim.TcpPort() + k)));
    const Bytes stored = Exchange(signs[1].Get(), Program(protocol::kAllSignsId, 7, "second"));
    ASSERT_GT(stored.size(), 10u);
    EXPECT_EQ(stored[10], 0x00);

    const auto second = ListedProgram(signs[1].Get(), protocol::kAllSignsId);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->fileId, 7);
    EXPECT_EQ(second->name, "second");
    EXPECT_FALSE(ListedProgram(signs[0].Get(), protocol::kAllSignsId));
    EXPECT_FALSE(ListedProgram(signs[2].Get(), protocol::kAllSignsId));
}

// Three signs, ids 1 to 3, on one pty, as on a serial bus.
class SignsimBus : public testing::Test {
protected:
    SignsimBus() : sim_(Options(dir_)), line_(simtest::OpenSerial(sim_.PtyPath())) {}

    static testsupport::SimProcess::Options Options(const testsupport::TempDir& dir)
    {
        testsupport::SimProcess::Options o;
        o.tcp = false;
        o.ptyLink = dir.File("bus.pty");
        o.extraArgs = {"--bus-ids", "1-3"};
        return o;
    }

    // Nothing more comes on the line: no second sign answered, or none at all.
    void ExpectQuiet(const std::string& what)
    {
        EXPECT_EQ(simtest::ReadUntilQuiet(line_.Get(), kSilenceMs).bytes, Bytes{}) << what;
    }

    testsupport::TempDir dir_;
    testsupport::SimProcess sim_;
    platform::UniqueFd line_;
};

TEST_F(SignsimBus, EachIdIsAnsweredByItsSignAloneAndOthersBySilence)
{
    for (std::uint16_t id = 1; id <= 3; ++id)
        EXPECT_EQ(ReplySignId(Exchange(line_.Get(), FirstProgram(id))), id);
    ExpectQuiet("after the answers: a second sign answered");  // it would come after the first
    for (std::uint16_t id : {0, 4, 0xFD}) simtest::WriteAll(line_.Get(), FirstProgram(id).bytes);
    ExpectQuiet("ids 0, 4 and 253 are not on the bus");

    // Acted on by sign 2 alone.
    const Bytes stored = Exchange(line_.Get(), Program(2, 9, "two"));
    EXPECT_EQ(ReplySignId(stored), 2);
    ExpectQuiet("after the program stored on sign 2");
    EXPECT_FALSE(ListedProgram(line_.Get(), 1));
    const auto two = ListedProgram(line_.Get(), 2);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->fileId, 9);
    EXPECT_FALSE(ListedProgram(line_.Get(), 3));
}

TEST_F(SignsimBus, AFrameToAllSignsIsActedOnByEveryOneAndAnsweredByNone)
{
    EXPECT_EQ(Exchange(line_.Get(), Program(protocol::kAllSignsId, 5, "all"), kSilenceMs), Bytes{});
    EXPECT_EQ(Exchange(line_.Get(), FirstProgram(protocol::kAllSignsId), kSilenceMs), Bytes{});
    for (std::uint16_t id = 1; id <= 3; ++id) {
        const auto program = ListedProgram(line_.Get(), id);
        ASSERT_TRUE(program) << "sign " << id;
        EXPECT_EQ(program->fileId, 5);
        EXPECT_EQ(program->name, "all");
    }
}
