/*
 * Checks that MonitorLog writes "[TAG]: text" and then, when asked, the separator line. It also
 * checks that CollectingMonitor keeps lines in order and empties on Clear.
 */
#include "bench/links/monitor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/links/collecting_monitor.h"
#include "tests/support/frame_bytes.h"

using testsupport::kSeparator;

namespace {

// One row per MonitorLog call: the tag, the text, the separator flag and the lines expected.
struct MonitorCase {
    const char* tag;
    const char* text;
    bool separator;
    std::vector<std::string> lines;
};

TEST(MonitorLog, WritesTaggedLinesAndTheSeparatorWhenAsked)
{
    const MonitorCase cases[] = {
        {"PORT", "COM1", false, {"[PORT]: COM1"}},
        {"RECV", "None Respond from : COM1", true, {"[RECV]: None Respond from : COM1", kSeparator}},
        {"SEND", "", false, {"[SEND]: "}},
        {"ERROR", "7E 00 ", true, {"[ERROR]: 7E 00 ", kSeparator}},
    };
    for (const MonitorCase& c : cases) {
        // A fresh monitor per case keeps the lines of earlier cases out of the comparison.
        links::CollectingMonitor monitor;
        links::MonitorLog(monitor, c.tag, c.text, c.separator);
        EXPECT_EQ(monitor.Lines(), c.lines) << c.tag;
    }
}

// The separator that the other tests compare against as kSeparator.
TEST(MonitorLog, SeparatorIs33Hyphens) { EXPECT_EQ(links::kSeparatorLine, std::string(33, '-')); }

TEST(CollectingMonitor, KeepsLinesInOrderUntilCleared)
{
    links::CollectingMonitor monitor;
    links::MonitorLog(monitor, "PORT", "COM2", false);
    links::MonitorLog(monitor, "SEND", "7E ", true);
    EXPECT_EQ(monitor.Lines(), (std::vector<std::string>{"[PORT]: COM2", "[SEND]: 7E ", kSeparator}));
    monitor.Clear();
    EXPECT_TRUE(monitor.Lines().empty());
    links::MonitorLog(monitor, "RECV", "x", false);
    EXPECT_EQ(monitor.Lines(), std::vector<std::string>{"[RECV]: x"});
}

}  // namespace
