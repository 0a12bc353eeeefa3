/*
 * Tests the recording format of one line per exchange: WriteRecordLine writes each
 * RecordedExchange as a JSON object with sent and reply as hex text and two optional times, and
 * ReadRecording parses such lines back, reporting any refusal in an error string.
 */
#include "protocol/content/exchange_recording.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace protocol::content;

namespace {

// Parses text as a whole recording, keeping the error for the caller and dropping the warning.
std::optional<std::vector<RecordedExchange>> Read(const std::string& text, std::string& error)
{
    std::istringstream in(text);
    std::string warning;
    return ReadRecording(in, error, warning);
}

}  // namespace

TEST(ExchangeRecording, WritesTheKeysInTheirOrder)
{
    const RecordedExchange answered{{0x7E, 0x01, 0xFE}, {0x7E, 0x0A}, 3.1, 12.4};
    EXPECT_EQ(WriteRecordLine(answered),
              R"({"sent":"7E 01 FE","reply":"7E 0A","firstByteMs":3.1,"completeMs":12.4})");
    const RecordedExchange silent{{0x7E, 0x00}, {}, std::nullopt, std::nullopt};
    EXPECT_EQ(WriteRecordLine(silent),
              R"({"sent":"7E 00","reply":null,"firstByteMs":null,"completeMs":null})");
    // Times are kept to the thousandth of a millisecond.
    const RecordedExchange fine{{0x01}, {0x02}, 0.12349, 60000.0};
    // 0.12349 rounds to 0.123; trailing zeros are dropped but one decimal stays, so 60000 prints
    // as 60000.0 while 3.1 stays 3.1.
    EXPECT_EQ(WriteRecordLine(fine),
              R"({"sent":"01","reply":"02","firstByteMs":0.123,"completeMs":60000.0})");
}

TEST(ExchangeRecording, ReadsWhatItWritesAndTheLinesWrittenWithThreeDecimals)
{
    const std::vector<RecordedExchange> exchanges{{{0x7E, 0x01, 0xFE}, {0x7E, 0x0A}, 3.1, 12.4},
                                                  {{0x7E, 0x00}, {}, std::nullopt, 0.5}};
    std::string text;
    for (const RecordedExchange& e : exchanges) text += WriteRecordLine(e) + "\n";
    std::string error;
    EXPECT_EQ(Read(text, error), exchanges) << error;

    // Zero-padded times such as 3.100 read as the same values, so lines written with three
    // decimals still compare equal.
    const auto old = Read(R"({"sent":"7E 01 FE","reply":"7E 0A","firstByteMs":3.100,"completeMs":12.400})"
                          "\n",
                          error);
    ASSERT_TRUE(old) << error;
    EXPECT_EQ(old->front(), exchanges.front());
}

TEST(ExchangeRecording, RefusesNestedValuesAndNumbersBeyondJson)
{
    for (const char* line : {R"({"sent":"7E","extra":{"a":1}})", R"({"sent":"7E","extra":[1]})",
                             R"({"sent":"7E","completeMs":1e999})", R"(["sent","7E"])", R"("7E")"}) {
        std::string error;
        EXPECT_FALSE(Read(std::string(line) + "\n", error)) << line;
        EXPECT_EQ(error, "line 1 of the recording: not a JSON object of texts and numbers") << line;
    }
    // true and false count as null: a reply of true is no reply, a time of true none.
    std::string error;
    const auto read = Read(R"({"sent":"7E","reply":true,"completeMs":false})"
                           "\n",
                           error);
    ASSERT_TRUE(read) << error;
    EXPECT_TRUE(read->front().reply.empty());
    EXPECT_FALSE(read->front().completeMs);
}
