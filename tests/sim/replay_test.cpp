#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "sim/replay_family.h"
#include "sim/replay_recording.h"
#include "sim/sim_log.h"
#include "tests/support/temp_dir.h"

// signsim --replay: a bench's recording read back and answered from.
namespace {

const char* const kProbe = "7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00";
const char* const kProbeReply = "7E 01 FE FE 00 05 4E 4F 4E 45 00 5D D6 7E";

std::vector<sim::RecordedExchange> Read(const std::string& text, std::string& error)
{
    std::istringstream in(text);
    return sim::ReadRecording(in, error).value_or(std::vector<sim::RecordedExchange>{});
}

TEST(Replay, ReadsTheLinesTheBenchWrites)
{
    std::string error;
    const auto exchanges =
        Read(std::string("{\"sent\":\"") + kProbe + "\",\"reply\":\"" + kProbeReply +
                 "\",\"firstByteMs\":3.5,\"completeMs\":12.25}\n"
                 "\n"
                 " { \"reply\" : null , \"sent\" : \"7E 01 00 00 7E 00\", \"extra\": true }\n",
             error);
    ASSERT_EQ(exchanges.size(), 2u) << error;
    EXPECT_EQ(exchanges[0].sent.size(), 14u);
    EXPECT_EQ(exchanges[0].reply.size(), 14u);
    EXPECT_EQ(exchanges[0].firstByteMs, 3.5);
    EXPECT_EQ(exchanges[0].completeMs, 12.25);
    EXPECT_TRUE(exchanges[1].reply.empty());
    EXPECT_FALSE(exchanges[1].completeMs);
}

TEST(Replay, NamesTheLineThatIsNoRecording)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"{\"sent\":\"7E 01\"}\nnot json\n", "line 2 of the recording"},
        {"{\"sent\":\"7E 0\"}\n", "line 1 of the recording: \"sent\""},
        {"{\"reply\":\"7E\"}\n", "line 1 of the recording: \"sent\""},
        {"{\"sent\":\"7E\",\"reply\":12}\n", "line 1 of the recording: \"reply\""},
        {"{\"sent\":\"7E\"} trailing\n", "line 1 of the recording"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        std::string error;
        EXPECT_FALSE(sim::ReadRecording(in, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(Replay, AnswersByCommandAndDataInRecordedOrderAndLogsUnknownRequests)
{
    testsupport::TempDir dir;
    std::string error;
    // The same probe answered first with status 00 after 12 ms, then 01; then silence.
    const auto exchanges =
        Read(std::string("{\"sent\":\"") + kProbe + "\",\"reply\":\"" + kProbeReply +
                 "\",\"firstByteMs\":2,\"completeMs\":12.4}\n"
                 "{\"sent\":\"" +
                 kProbe +
                 "\",\"reply\":\"7E 01 FE FE 00 05 4E 4F 4E 45 01 5D D7 "
                 "7E\",\"firstByteMs\":null,\"completeMs\":null}\n"
                 "{\"sent\":\"7E 01 FE FE 00 05 4D 52 45 44 01 FF FF 7E 00\",\"reply\":null}\n",
             error);
    ASSERT_EQ(exchanges.size(), 3u) << error;
    sim::SimLog log(dir.File("sim.log"));
    sim::ReplayFamily family(exchanges, {0x00}, log);

    const sim::Request probe{0xFEFE, "NONE", {}};
    auto reply = family.Handle(probe);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->data, std::vector<std::uint8_t>{0x00});
    EXPECT_EQ(reply->delayMs, 12);
    reply = family.Handle(probe);
    EXPECT_EQ(reply->data, std::vector<std::uint8_t>{0x01});
    EXPECT_EQ(reply->delayMs, 0);
    // Used up: the last recorded reply again.
    EXPECT_EQ(family.Handle(probe)->data, std::vector<std::uint8_t>{0x01});

    EXPECT_TRUE(family.Handle({0xFEFE, "MRED", {0x01}})->silent);
    const auto unknown = family.Handle({0xFEFE, "MRED", {0x02}});
    ASSERT_TRUE(unknown);
    EXPECT_FALSE(unknown->silent);
    EXPECT_EQ(unknown->data, std::vector<std::uint8_t>{0x00});
    EXPECT_EQ(testsupport::ReadTextFile(dir.File("sim.log")), "UNKNOWN 4D 52 45 44 02 \n");
}

TEST(Replay, ARecordingThatCannotBeReadIsNamed)
{
    sim::SimLog log;
    std::string error;
    EXPECT_FALSE(sim::ReplayFamily::Load("/nonexistent/rec.jsonl", {0x00}, log, error));
    EXPECT_EQ(error, "cannot read the recording /nonexistent/rec.jsonl");
}

}  // namespace
