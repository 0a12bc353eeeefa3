/*
 * Tests for reading a bench recording and replaying it through signsim. ReadRecording turns JSON
 * lines into RecordedExchange values. A bad line is refused with its line number in the error, and
 * a last line cut short is dropped with a warning. ReplayFamily answers requests from those
 * exchanges, in recorded order, and logs requests it does not know. One test runs a real signsim
 * with --replay over TCP to check the same path end to end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/replay/replay_family.h"
#include "sim/replay/replay_recording.h"
#include "sim/sign/hex_bytes.h"
#include "sim/wire/sim_log.h"
#include "tests/sim/wire_client.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"

// signsim --replay: a bench's recording read back and answered from.
namespace {

const char* const kProbe = "7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00";
const char* const kProbeReply = "7E 01 FE FE 00 05 4E 4F 4E 45 00 5D D6 7E";

// Returns no exchanges when the recording is refused, so callers check `error` and the size. It
// also expects every recording read here to produce no warning.
std::vector<sim::RecordedExchange> Read(const std::string& text, std::string& error)
{
    std::istringstream in(text);
    std::string warning;
    auto exchanges = sim::ReadRecording(in, error, warning).value_or(std::vector<sim::RecordedExchange>{});
    EXPECT_EQ(warning, "");
    return exchanges;
}

// Builds one recording line from the probe and its reply. `times` is pasted in just before the
// closing brace, so it must start with a comma, or be empty for a line with no timings.
std::string ProbeLine(const std::string& times)
{
    return std::string("{\"sent\":\"") + kProbe + "\",\"reply\":\"" + kProbeReply + "\"" + times + "}";
}

TEST(Replay, ReadsTheLinesTheBenchWrites)
{
    std::string error;
    // The second line checks that blank lines are skipped, that spaces may sit around keys and
    // values, that keys may come in any order, that unknown keys such as "extra" are ignored, and
    // that a null reply is accepted.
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
    // A null reply reads as no bytes and leaves completeMs unset.
    EXPECT_TRUE(exchanges[1].reply.empty());
    EXPECT_FALSE(exchanges[1].completeMs);
}

TEST(Replay, NamesTheLineThatIsNoRecording)
{
    // Each text must be refused, and its error must contain the expected fragment. The cases are a
    // line that is not JSON, hex with an odd digit count, no "sent" key, a reply that is not a
    // string, and text after the object.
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
        std::string warning;
        EXPECT_FALSE(sim::ReadRecording(in, error, warning)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
}

// Delays are accepted from 0 to 60000 ms inclusive, including -0, which reads as 0, and exponent
// forms, so 1.5e3 reads as 1500 and 12.25E+1 as 122.5.
TEST(Replay, TakesDelaysFromZeroToAMinuteWrittenAsJsonNumbers)
{
    const struct {
        const char* times;
        double completeMs;
    } taken[] = {
        {",\"completeMs\":0", 0},        {",\"completeMs\":60000", 60000},    {",\"completeMs\":-0", 0},
        {",\"completeMs\":1.5e3", 1500}, {",\"completeMs\":12.25E+1", 122.5},
    };
    for (const auto& c : taken) {
        std::string error;
        const auto exchanges = Read(ProbeLine(c.times) + "\n", error);
        ASSERT_EQ(exchanges.size(), 1u) << c.times << " -> " << error;
        EXPECT_EQ(exchanges[0].completeMs, c.completeMs) << c.times;
    }

    // Too long (wrapping an int once, or muting a link for days), negative, or no
    // JSON number at all: the line is named and nothing is replayed.
    const struct {
        const char* times;
        const char* error;
    } refused[] = {
        {",\"completeMs\":2147483648",
         "line 2 of the recording: \"completeMs\" is 2147483648 ms, outside 0 to 60000"},
        {",\"completeMs\":3e9", "line 2 of the recording: \"completeMs\" is 3000000000 ms"},
        {",\"firstByteMs\":1e18", "line 2 of the recording: \"firstByteMs\" is 1e+18 ms"},
        {",\"completeMs\":1000000000", "line 2 of the recording: \"completeMs\" is 1000000000 ms"},
        {",\"completeMs\":60000.5", "line 2 of the recording: \"completeMs\" is 60000.5 ms"},
        {",\"firstByteMs\":-1", "line 2 of the recording: \"firstByteMs\" is -1 ms"},
        {",\"completeMs\":1e999", "line 2 of the recording: not a JSON object"},
        {",\"completeMs\":nan", "line 2 of the recording: not a JSON object"},
        {",\"completeMs\":inf", "line 2 of the recording: not a JSON object"},
        {",\"completeMs\":-infinity", "line 2 of the recording: not a JSON object"},
        {",\"completeMs\":+5", "line 2 of the recording: not a JSON object"},
        {",\"completeMs\":.5", "line 2 of the recording: not a JSON object"},
        {",\"completeMs\":5.", "line 2 of the recording: not a JSON object"},
        {",\"completeMs\":012", "line 2 of the recording: not a JSON object"},
        {",\"completeMs\":0x10", "line 2 of the recording: not a JSON object"},
        {",\"completeMs\":1e", "line 2 of the recording: not a JSON object"},
    };
    for (const auto& c : refused) {
        std::istringstream in(ProbeLine("") + "\n" + ProbeLine(c.times) + "\n");
        std::string error;
        std::string warning;
        EXPECT_FALSE(sim::ReadRecording(in, error, warning)) << c.times;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.times << " -> " << error;
    }
}

TEST(Replay, LeavesOutACutLastLineWithAWarning)
{
    const std::string whole = ProbeLine(",\"completeMs\":12") + "\n";
    const std::string line = ProbeLine(",\"completeMs\":12.4");
    // Cut anywhere before its newline, the last line is left out and named; the same
    // line with its newline, or anywhere but last, is a fault of the recording.
    for (const std::size_t length : {std::size_t{1}, std::size_t{20}, line.size() - 3, line.size() - 1}) {
        std::istringstream in(whole + whole + line.substr(0, length));
        std::string error;
        std::string warning;
        const auto exchanges = sim::ReadRecording(in, error, warning);
        ASSERT_TRUE(exchanges) << length << ": " << error;
        EXPECT_EQ(exchanges->size(), 2u) << length;
        // The warning is checked only as a prefix. Its text after the opening parenthesis is not
        // checked here.
        EXPECT_EQ(warning.rfind("line 3 of the recording is cut short and left out (", 0), 0u) << warning;

        std::istringstream terminated(whole + line.substr(0, length) + "\n" + whole);
        EXPECT_FALSE(sim::ReadRecording(terminated, error, warning)) << length;
        EXPECT_EQ(error.rfind("line 2 of the recording: ", 0), 0u) << error;
    }
    // A whole last line without its newline is simply the last exchange.
    std::istringstream in(whole + line);
    std::string error;
    std::string warning;
    const auto exchanges = sim::ReadRecording(in, error, warning);
    ASSERT_TRUE(exchanges) << error;
    EXPECT_EQ(exchanges->size(), 2u);
    EXPECT_EQ(warning, "");
}

TEST(Replay, SignsimAnswersFromARecordingWithACutLastLine)
{
    testsupport::TempDir dir;
    {
        std::ofstream out(dir.File("rec.jsonl"), std::ios::binary);
        // The second line stops partway through a key. signsim must still start, leaving that line
        // out and serving the first.
        out << ProbeLine(",\"firstByteMs\":1,\"completeMs\":2") << "\n"
            << ProbeLine(",\"firstByteMs\":1,\"com");
    }
    testsupport::SimProcess::Options options;
    options.extraArgs = {"--replay", dir.File("rec.jsonl")};
    testsupport::SimProcess sim(options);
    const platform::UniqueFd client = simtest::ConnectTcp(sim.TcpHost(), sim.TcpPort());
    simtest::WriteAll(client.Get(), *sim::ParseHexBytes(kProbe));
    // The replayed reply goes out with a 00 after its closing 7E, which the recorded reply does
    // not contain.
    EXPECT_EQ(simtest::ReadReply(client.Get(), 2000).bytes,
              *sim::ParseHexBytes(std::string(kProbeReply) + " 00"));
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
    // {0x00} passed to ReplayFamily is the data sent back for a request that is not in the
    // recording, as the last checks show.
    ASSERT_EQ(exchanges.size(), 3u) << error;
    sim::SimLog log(dir.File("sim.log"));
    sim::ReplayFamily family(exchanges, {0x00}, log);

    // The first two recorded exchanges match this request, a NONE command with no data.
    const sim::Request probe{0xFEFE, "NONE", {}};
    auto reply = family.Handle(probe);
    ASSERT_TRUE(reply);
    // The reply's data is the byte after the four command bytes in the recorded reply. Its delay
    // is 12 for a completeMs of 12.4.
    EXPECT_EQ(reply->data, std::vector<std::uint8_t>{0x00});
    EXPECT_EQ(reply->delayMs, 12);
    reply = family.Handle(probe);
    EXPECT_EQ(reply->data, std::vector<std::uint8_t>{0x01});
    // Null timings give a delay of 0.
    EXPECT_EQ(reply->delayMs, 0);
    // Used up: the last recorded reply again.
    EXPECT_EQ(family.Handle(probe)->data, std::vector<std::uint8_t>{0x01});

    // The request whose recorded reply is null comes back as a silent reply, not as a missing one.
    EXPECT_TRUE(family.Handle({0xFEFE, "MRED", {0x01}})->silent);
    // The same command with data 02 is not recorded. It gets the default data and one UNKNOWN line
    // in the log, holding the command and data in hex.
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
    std::string warning;
    // Load reports a missing file as falsy with `error` naming the path. The log here is made with
    // no file.
    EXPECT_FALSE(sim::ReplayFamily::Load("/nonexistent/rec.jsonl", {0x00}, log, error, warning));
    EXPECT_EQ(error, "cannot read the recording /nonexistent/rec.jsonl");
}

}  // namespace
