/*
 * Checks sim::ParseCommandLine against argument lists: a full set of panel options must land in
 * the matching SimConfig fields, an empty list must give the defaults, and each malformed value
 * must give no config and an error that names the option, its allowed range and the value given.
 */
#include <gtest/gtest.h>

#include "sim/command_line.h"

namespace {

// Takes the arguments by value so each test can pass a braced list straight in.
sim::CommandLine Parse(std::vector<std::string> args) { return sim::ParseCommandLine(args); }

TEST(PanelCommandLine, ReadsThePanelsOptions)
{
    const auto line = Parse({"--http", "127.0.0.1:0", "--panel", "1024x128", "--frozen", "--vocabulary",
                             "/tmp/v.cfg", "--render-gif", "/tmp/p.gif", "--seconds", "3"});
    ASSERT_TRUE(line.config) << line.error;
    const sim::SimConfig& c = *line.config;
    ASSERT_TRUE(c.http);
    EXPECT_EQ(c.http->host, "127.0.0.1");
    EXPECT_EQ(c.http->port, 0);
    EXPECT_EQ(c.panelWidth, 1024);
    EXPECT_EQ(c.panelHeight, 128);
    EXPECT_TRUE(c.frozen);
    EXPECT_EQ(c.vocabularyFile, "/tmp/v.cfg");
    EXPECT_EQ(c.gifFile, "/tmp/p.gif");
    EXPECT_EQ(c.gifSeconds, 3);
}

TEST(PanelCommandLine, DefaultsToA128By32PanelOnTheHostsClockWithoutHttp)
{
    const auto line = Parse({});
    ASSERT_TRUE(line.config);
    EXPECT_FALSE(line.config->http);
    EXPECT_EQ(line.config->panelWidth, 128);
    EXPECT_EQ(line.config->panelHeight, 32);
    EXPECT_FALSE(line.config->frozen);
}

TEST(PanelCommandLine, NamesWhatIsWrong)
{
    // Each entry pairs a bad argument list with the exact message expected; the last uses the
    // --name=value form with an empty value.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--http", "localhost:80"},
         "--http wants ADDRESS:PORT with a dotted IPv4 address, not \"localhost:80\""},
        {{"--panel", "128"}, "--panel wants WxH, 1 to 4096 by 1 to 1024 LEDs, not \"128\""},
        {{"--panel", "0x32"}, "--panel wants WxH, 1 to 4096 by 1 to 1024 LEDs, not \"0x32\""},
        {{"--panel", "128x2000"}, "--panel wants WxH, 1 to 4096 by 1 to 1024 LEDs, not \"128x2000\""},
        {{"--seconds", "0"}, "--seconds wants 1 to 600, not \"0\""},
        {{"--vocabulary="}, "--vocabulary needs a file path"},
    };
    // Each case is checked on its own: a config without an error, or an error worded differently,
    // fails that case.
    for (const auto& c : cases) {
        const auto line = Parse(c.args);
        EXPECT_FALSE(line.config) << c.error;
        EXPECT_EQ(line.error, c.error);
    }
}

}  // namespace
