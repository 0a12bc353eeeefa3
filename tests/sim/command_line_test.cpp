/*
 * Checks the simulator's command-line parser by feeding argument lists to ParseCommandLine and
 * inspecting either the resulting SimConfig or the error text. Together the tests pin the defaults
 * and each option's value form. They also pin the rules that tie --signs to --tcp and --bus-ids to
 * --pty, and the exact messages for refused input.
 */
#include "sim/command_line.h"

#include <gtest/gtest.h>

#include "sim/sign/sign.h"

using sim::ParseCommandLine;

namespace {

// Taking the vector by value lets each test pass a braced list of strings directly.
sim::CommandLine Parse(std::vector<std::string> args) { return ParseCommandLine(args); }

}  // namespace

TEST(CommandLine, ListensOnLoopbackPort2015WhenNoLinkIsNamed)
{
    const auto line = Parse({});
    ASSERT_TRUE(line.config) << line.error;
    ASSERT_TRUE(line.config->tcp);
    EXPECT_EQ(line.config->tcp->host, "127.0.0.1");
    EXPECT_EQ(line.config->tcp->port, 2015);
    EXPECT_TRUE(line.config->ptyLink.empty());

    // Naming only a pseudo-terminal drops the default TCP listener instead of adding to it.
    const auto ptyOnly = Parse({"--pty", "/tmp/x"});
    ASSERT_TRUE(ptyOnly.config);
    EXPECT_FALSE(ptyOnly.config->tcp);
    EXPECT_EQ(ptyOnly.config->ptyLink, "/tmp/x");
}

TEST(CommandLine, ReadsEveryOption)
{
    const auto line = Parse({"--tcp",        "127.0.0.3:0",   "--pty",
                             "/tmp/p",       "--log",         "/tmp/l",
                             "--fault",      "late:5",        "--fault",
                             "status:05",    "--fault-count", "2",
                             "--reply-data", "00 7E 7D 41",   "--baud",
                             "9600",         "--option",      "store=/tmp/s",
                             "--adc",        "1,2,3",         "--ogif-answer=same"});
    ASSERT_TRUE(line.config) << line.error;
    const sim::SimConfig& c = *line.config;
    EXPECT_EQ(c.tcp->host, "127.0.0.3");
    EXPECT_EQ(c.tcp->port, 0);
    EXPECT_EQ(c.ptyLink, "/tmp/p");
    EXPECT_EQ(c.logFile, "/tmp/l");
    EXPECT_EQ(c.faults.lateMs, 5);
    EXPECT_EQ(c.faults.status, 0x05);
    EXPECT_EQ(c.faultCount, 2);
    EXPECT_EQ(c.baud, 9600);
    // --reply-data ends up in the options map, so the acknowledgement is read back through
    // PlainAcknowledgement. Its space-separated hex pairs become exactly these four bytes.
    EXPECT_EQ(sim::PlainAcknowledgement(c.options), (std::vector<std::uint8_t>{0x00, 0x7E, 0x7D, 0x41}));
    EXPECT_EQ(c.options.at("store"), "/tmp/s");
    EXPECT_EQ(c.options.at("adc"), "1,2,3");
    // The --name=value form is accepted too, as --ogif-answer=same shows.
    EXPECT_EQ(c.options.at("ogif-answer"), "same");
}

TEST(CommandLine, ReadsTheFleetsSignsAndBusIds)
{
    const auto one = Parse({});
    ASSERT_TRUE(one.config);
    EXPECT_EQ(one.config->signs, 1);
    EXPECT_FALSE(one.config->busIds);

    const auto signs = Parse({"--signs", "1000", "--tcp", "127.0.0.1:0"});
    ASSERT_TRUE(signs.config) << signs.error;
    EXPECT_EQ(signs.config->signs, 1000);
    // Two signs starting at port 65534 fit, taking 65534 and 65535. Three from there are refused
    // in a later test.
    const auto lastPort = Parse({"--signs", "2", "--tcp", "127.0.0.1:65534"});
    ASSERT_TRUE(lastPort.config) << lastPort.error;
    const auto defaultPort = Parse({"--signs=3"});  // 127.0.0.1:2015 to 2017
    ASSERT_TRUE(defaultPort.config) << defaultPort.error;
    EXPECT_EQ(defaultPort.config->tcp->port, 2015);

    const auto bus = Parse({"--pty", "/tmp/p", "--bus-ids", "0-253", "--baud", "115200"});
    ASSERT_TRUE(bus.config) << bus.error;
    ASSERT_TRUE(bus.config->busIds);
    EXPECT_EQ(bus.config->busIds->first, 0);
    EXPECT_EQ(bus.config->busIds->last, 253);
    EXPECT_FALSE(bus.config->tcp);
    // A range whose first and last ids are equal gives a bus of a single sign.
    const auto single = Parse({"--pty", "/tmp/p", "--bus-ids", "7-7"});
    ASSERT_TRUE(single.config) << single.error;
    EXPECT_EQ(single.config->busIds->first, 7);
    EXPECT_EQ(single.config->busIds->last, 7);
}

TEST(CommandLine, RefusesMalformedArguments)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--tcp", "localhost:2015"},
        {"--tcp", "127.0.0.1"},
        {"--tcp", "127.0.0.1:65536"},
        {"--tcp", "127.0.0.1:x"},
        {"--fault", "sometimes"},
        {"--fault-count", "-1"},
        {"--reply-data", "7"},
        {"--reply-data", ""},
        {"--option", "novalue"},
        {"--log"},
        {"stray"},
        {"--"},
        {"--baud", "0"},
        {"--baud", "fast"},
        {"--baud", "4000001"},
        {"--fualt", "silent"},
        {"--beep=on"},
        {"--option", "clock=2024"},
        {"--pty", "/tmp/p", "--", "x"},
        {"--fa", "silent"},
        {"-x"},
        {"--signs", "0"},
        {"--signs", "10001"},
        {"--signs", "two"},
        {"--signs", "2", "--tcp", "127.0.0.1:65535"},
        {"--signs", "2", "--pty", "/tmp/p"},
        {"--pty", "/tmp/p", "--bus-ids", "3-1"},
        {"--pty", "/tmp/p", "--bus-ids", "1-254"},
        {"--pty", "/tmp/p", "--bus-ids", "3"},
        {"--pty", "/tmp/p", "--bus-ids", "-3"},
        {"--pty", "/tmp/p", "--bus-ids", "0x01-0x03"},
        {"--bus-ids", "1-3"},
        {"--pty", "/tmp/p", "--bus-ids", "1-3", "--signs", "3"},
    };
    // Each case must yield no config and a non-empty error. The failure message names the first
    // one or two arguments so the failing case can be found.
    for (const auto& args : cases) {
        const auto line = Parse(args);
        EXPECT_FALSE(line.config) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_NE(line.error, "") << args[0];
    }
}

TEST(CommandLine, NamesTheWrongOptionAndTakesAbbreviationsValuesAndHelp)
{
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{"--fualt", "silent"}, "unknown or ambiguous option '--fualt'"},
        {{"--beep=on"}, "unknown or ambiguous option '--beep'"},
        {{"--fa", "silent"}, "unknown or ambiguous option '--fa'"},
        {{"--log"}, "--log needs a value"},
        {{"--option", "clock=2024"}, "--option: unknown setting 'clock'"},
        {{"--pty", "/tmp/p", "extra"}, "unexpected argument \"extra\""},
        {{"--signs", "0"}, "--signs wants a number of signs from 1 to 10000, not \"0\""},
        {{"--signs", "3", "--tcp", "127.0.0.1:65534"},
         "--signs 3 from port 65534 would need ports beyond 65535"},
        {{"--signs", "3", "--pty", "/tmp/p"}, "--signs needs --tcp: each sign listens on a port of its own"},
        {{"--pty", "/tmp/p", "--bus-ids", "5-4"},
         "--bus-ids wants FIRST-LAST, two sign ids from 0 to 253 with FIRST not above LAST, not \"5-4\""},
        {{"--bus-ids", "1-3"}, "--bus-ids needs --pty: the signs of a bus share its pseudo-terminal"},
        {{"--signs", "2", "--pty", "/tmp/p", "--bus-ids", "1-2"},
         "--signs and --bus-ids do not go together: a bus has a sign for each of its ids"},
    };
    // Wrong options are reported by the name as typed, even when given as --name=value. Conflicts
    // between options say which other option is needed.
    for (const Case& c : cases) EXPECT_EQ(Parse(c.args).error, c.error) << c.args[0];

    // A log file named "--" is a value, not the end of the options.
    const auto dashes = Parse({"--log", "--", "--fault-c", "2"});
    ASSERT_TRUE(dashes.config) << dashes.error;
    EXPECT_EQ(dashes.config->logFile, "--");
    // --fault-c is an unambiguous prefix of --fault-count and is taken as that option. By
    // contrast, --fa in the table above matches more than one option and is refused.
    EXPECT_EQ(dashes.config->faultCount, 2);

    // --help is reported even when other valid options come with it.
    EXPECT_TRUE(Parse({"--tcp", "127.0.0.1:0", "--help"}).help);
    EXPECT_TRUE(Parse({"-V"}).version);
}

TEST(PlainAcknowledgement, IsStatus00WithoutReplyData)
{
    // With no reply data in the options, the acknowledgement is the single status byte 00.
    EXPECT_EQ(sim::PlainAcknowledgement({}), std::vector<std::uint8_t>{0x00});
}
