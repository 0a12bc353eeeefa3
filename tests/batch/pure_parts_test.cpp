/*
 * Tests the batch runner's pure functions: line splitting, number parsing, the command table and
 * its help, dialog filter conversion, reply patterns and checks, the end of a program listing, the
 * summary line and the JUnit report. Most tests are table-driven and print the failing input with
 * each mismatch. The JUnit test fixes the whole report text byte for byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench/batch/batch_commands.h"
#include "bench/batch/batch_line.h"
#include "bench/batch/batch_report.h"
#include "bench/batch/batch_verdicts.h"
#include "bench/batch/dialog_filter.h"
#include "bench/links/exchange_record.h"

// The runner's pure parts: lines, numbers, the command table, verdict pieces and the
// JUnit report, with no window and no toolkit.
namespace {

// After the command and the name, the rest is kept exactly, with inner and trailing spaces, while
// a trailing "\r" is dropped. Comment lines and empty lines give all three empty, and a single
// trailing space after the name gives an empty rest.
TEST(BatchLine, CommandNameAndTheRestWithItsSpaces)
{
    struct Case {
        std::string line;
        std::string command, name, rest;
    };
    const Case cases[] = {
        {"choose CBVarID Var-ROM 3", "choose", "CBVarID", "Var-ROM 3"},
        {"set Edit5 Hello  world ", "set", "Edit5", "Hello  world "},
        {"click BtnSend1\r", "click", "BtnSend1", ""},
        {"cell StringGrid1 1 2 some text", "cell", "StringGrid1", "1 2 some text"},
        {"  # a comment", "", "", ""},
        {"", "", "", ""},
        {"set EditPgmAlias ", "set", "EditPgmAlias", ""},
    };
    for (const auto& c : cases) {
        const auto parsed = batch::ParseBatchLine(c.line);
        EXPECT_EQ(parsed.command, c.command) << c.line;
        EXPECT_EQ(parsed.name, c.name) << c.line;
        EXPECT_EQ(parsed.rest, c.rest) << c.line;
    }
}

// Surrounding whitespace and one sign are allowed, and only decimal is accepted. Empty or blank
// text, inner spaces, trailing letters, a double or lone sign, hex and 2147483648 all give no
// value. The lowest int is written as -2147483647-1 because 2147483648 does not fit an int.
TEST(BatchLine, NumbersAsAScriptWritesThem)
{
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"12", 12},  {" 7 ", 7}, {"\t-3", -3}, {"+4", 4},          {"0", 0},
        {"", {}},    {"  ", {}}, {"two", {}},  {"1 2", {}},        {"3x", {}},
        {"+-5", {}}, {"-", {}},  {"0x10", {}}, {"2147483648", {}}, {"-2147483648", -2147483647 - 1},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(batch::ParseNumber(text), number) << '"' << text << '"';
}

TEST(BatchCommands, EachNameOnceAndEveryOneInTheHelp)
{
    std::set<std::string_view> names;
    const std::string help = batch::ScriptHelp();
    std::string words = help;
    std::replace(words.begin(), words.end(), '\n', ' ');
    for (const batch::BatchCommand& command : batch::BatchCommands()) {
        // insert returns false in second for a name already seen, which flags a duplicate.
        EXPECT_TRUE(names.insert(command.name).second) << command.name;
        EXPECT_EQ(batch::FindBatchCommand(command.name), &command);
        // A command has no run function exactly when it is a verdict.
        EXPECT_EQ(command.run == nullptr, command.kind == batch::CommandKind::Verdict) << command.name;
        // Newlines are turned into spaces first, so a name at the start of a help line is found
        // too.
        EXPECT_NE(words.find(" " + std::string(command.name)), std::string::npos) << command.name;
    }
    EXPECT_EQ(names.size(), 24u);
    // Lookup is exact: "expects" is not matched by a prefix.
    EXPECT_EQ(batch::FindBatchCommand("expects"), nullptr);
    const std::pair<const char*, bool> verdicts[] = {{"case", true},           {"expect-grid", true},
                                                     {"allow-failures", true}, {"click", false},
                                                     {"sleep", false},         {"expect-", false}};
    // "expect-" alone is not a verdict, so verdict names are matched whole.
    for (const auto& [name, verdict] : verdicts) EXPECT_EQ(batch::IsVerdictCommand(name), verdict) << name;
    // Wrapped for a terminal, without breaking a parenthesis.
    for (std::size_t start = 0, end; start < help.size(); start = end + 1) {
        end = help.find('\n', start);
        EXPECT_LE(end - start, 78u) << help.substr(start, end - start);
    }
    EXPECT_NE(help.find("expect-reply HEX (** for any byte)"), std::string::npos);
}

// Pairs of label and patterns separated by '|' become "label (patterns)" joined by ";;", with ';'
// between patterns turned into a space and the pattern "*.*" into "*". Text with no '|' passes
// unchanged.
TEST(DialogFilter, PairsBecomeTheDialogsFilters)
{
    const std::pair<const char*, const char*> cases[] = {
        {"*.*|*.*|*.bin|*.bin", "*.* (*);;*.bin (*.bin)"},
        {"*.obmp;*.ogif|*.ogif;*.obmp|*.txt|*.txt", "*.obmp;*.ogif (*.ogif *.obmp);;*.txt (*.txt)"},
        {"Pictures (*.bmp *.png);;All files (*)", "Pictures (*.bmp *.png);;All files (*)"},
    };
    for (const auto& [pairs, filter] : cases) EXPECT_EQ(batch::DialogFilter(pairs), filter) << pairs;
}

TEST(Verdicts, ReportPiecesArePlainFunctions)
{
    // Lowercase hex is accepted, and "**" matches any byte.
    const auto pattern = batch::ParseReplyPattern("7e ** 00");
    ASSERT_TRUE(pattern);
    const std::vector<std::uint8_t> reply = {0x7E, 0x55, 0x00, 0x01};
    EXPECT_TRUE(batch::ReplyStartsWith(reply, *pattern));
    // A reply shorter than the pattern never matches, while a longer one matches on its prefix.
    EXPECT_FALSE(batch::ReplyStartsWith(std::vector<std::uint8_t>{0x7E, 0x55}, *pattern));
    // An odd hex digit or an empty pattern gives no pattern.
    EXPECT_FALSE(batch::ParseReplyPattern("7E 0"));
    EXPECT_FALSE(batch::ParseReplyPattern(""));

    // A reply's check: FF FF or FrameCheckSum is good; a reply without its end has none.
    struct CheckCase {
        std::vector<std::uint8_t> reply;
        std::optional<bool> good;
    };
    const CheckCase checks[] = {
        {{0x7E, 0x01, 0xFE, 0xFE, 0x00, 0x05, 0x4E, 0x4F, 0x4E, 0x45, 0x00, 0x5D, 0xD6, 0x7E}, true},
        {{0x7E, 0x01, 0xFE, 0xFE, 0x00, 0x05, 0x4E, 0x4F, 0x4E, 0x45, 0x00, 0xFF, 0xFF, 0x7E}, true},
        {{0x7E, 0x01, 0xFE, 0xFE, 0x00, 0x05, 0x4E, 0x4F, 0x4E, 0x45, 0x00, 0x5D, 0xD7, 0x7E}, false},
        {{0x7E, 0x01, 0xFE, 0xFE, 0x00, 0x05, 0x4E, 0x4F, 0x4E, 0x45, 0x00, 0x5D, 0xFF, 0x7E}, false},
        {{0x7E, 0x01, 0xFE, 0xFE, 0x00, 0x05, 0x4E, 0x4F, 0x4E, 0x45, 0x00, 0x5D, 0xD7}, std::nullopt},
        {{0x7E, 0x01, 0x7E}, std::nullopt},
    };
    // The first four replies differ only in their two bytes before the last 7E; the fifth lacks
    // that last byte, and the sixth is a three-byte frame.
    for (const CheckCase& c : checks) {
        links::ExchangeRecord record;
        record.reply = c.reply;
        const auto check = record.Check();
        EXPECT_EQ(check.has_value(), c.good.has_value()) << batch::HexPairs(c.reply);
        // Good is compared only when both sides have a check.
        if (check && c.good) {
            EXPECT_EQ(check->Good(), *c.good) << batch::HexPairs(c.reply);
        }
    }

    // Status 02 ends a listing only as the answer to a listing's ALAS (query 00 or 10).
    const std::vector<std::uint8_t> listing = {0x7E, 0x01, 0xFE, 0xFE, 0x00, 0x08, 0x41, 0x4C, 0x41,
                                               0x53, 0x10, 0x55, 0x00, 0xC9, 0xFF, 0xFF, 0x7E, 0x00};
    std::vector<std::uint8_t> running = listing;
    // Byte 10 is the query byte; 20 is neither 00 nor 10, so this request is no listing.
    running[10] = 0x20;
    // The same request to sign 126 (00 7E), its id escaped on the wire.
    const std::vector<std::uint8_t> escaped = {0x7E, 0x01, 0x00, 0x7D, 0x02, 0x00, 0x08, 0x41, 0x4C, 0x41,
                                               0x53, 0x10, 0x55, 0x00, 0xC9, 0xFF, 0xFF, 0x7E, 0x00};
    const std::vector<std::uint8_t> end = {0x7E, 0x01, 0xFE, 0xFE, 0x00, 0x05, 0x41,
                                           0x4C, 0x41, 0x53, 0x02, 0x5D, 0xC9, 0x7E};
    // Status 00 instead of 02 in the answer does not end the listing.
    std::vector<std::uint8_t> found = end;
    found[10] = 0x00;
    EXPECT_TRUE(batch::EndsProgramListing(listing, end));
    // The escaped request still matches, so the request is compared after its escapes are undone.
    EXPECT_TRUE(batch::EndsProgramListing(escaped, end));
    EXPECT_FALSE(batch::EndsProgramListing(running, end));
    EXPECT_FALSE(batch::EndsProgramListing(listing, found));

    batch::BatchTotals totals;
    totals.cases = 2;
    totals.passed = 1;
    totals.failed = 1;
    totals.exchanges = 3;
    totals.replies = 2;
    totals.silences = 1;
    // With no reply times recorded, the summary prints "-" for them.
    EXPECT_EQ(batch::SummaryLine(totals),
              "[SUMMARY] cases 2, passed 1, failed 1, exchanges 3, replies 2, silences 1, reply times -");
    // For 1 to 20 ms, p50 and p95 are the 10th and 19th of the 20 sorted times, and max is the
    // last.
    for (int ms = 1; ms <= 20; ++ms) totals.replyMs.push_back(ms);
    EXPECT_NE(batch::SummaryLine(totals).find("reply times p50 10.0 ms, p95 19.0 ms, max 20.0 ms"),
              std::string::npos);
}

// What the report looked like when the toolkit's XML writer wrote it, byte for byte:
// escapes in attributes and text, control characters and bytes that are no UTF-8
// replaced, empty elements closed in place, times to the millisecond.
TEST(JUnitXml, WritesTheReportAsBefore)
{
    batch::CaseResult passes;
    passes.name = "passes <&> \"q\" 'a'";
    passes.seconds = 0.0125;
    passes.output = {"[SEND] 7E 01", "x"};
    batch::CaseResult fails;
    fails.name = "fails\ttab";
    fails.seconds = 1.5;
    fails.failures = {"line 3: expected Edit5=a&b, got Edit5=<x>", "line 4: \"two\"\nnext\r"};
    fails.output = {"[BOX] Error in page\x01\x02 end",
                    "tab\there",
                    "cr\rhere",
                    "utf8 \xe4\xb8\xad ok",
                    "bad \xff\xfe byte",
                    "]]> gt > lt <"};
    batch::CaseResult stopped;
    stopped.name = "error";
    stopped.error = "line 7: unknown control: Foo";
    batch::CaseResult empty;
    empty.name = "empty out";
    empty.failures = {"f"};
    const std::vector<batch::ScriptResult> scripts = {
        {"a.txt", {passes, fails}, 2.0}, {"b&c.txt", {stopped, empty}, 0.0004}, {"none.txt", {}, 0}};
    // Counts sum over scripts: 4 cases, 2 with failures (a case with two failures counts once) and
    // 1 error. Times print to three decimals, so 0.0125 gives 0.013. Attributes escape quotes, &,
    // < and > but not apostrophes, and turn tab, LF and CR into character references; text keeps
    // them as they are. Control bytes and bytes that are not UTF-8 each become the three-byte
    // replacement character. A passing case closes itself without its output. Failing and erroring
    // cases always write system-out, even when empty, and a script with no cases closes its suite
    // in place.
    EXPECT_EQ(
        batch::JUnitXml(scripts),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<testsuites tests=\"4\" failures=\"2\" errors=\"1\">\n"
        "    <testsuite name=\"a.txt\" tests=\"2\" failures=\"1\" errors=\"0\" time=\"2.000\">\n"
        "        <testcase name=\"passes &lt;&amp;&gt; &quot;q&quot; 'a'\" classname=\"a.txt\" "
        "time=\"0.013\"/>\n"
        "        <testcase name=\"fails&#9;tab\" classname=\"a.txt\" time=\"1.500\">\n"
        "            <failure message=\"line 3: expected Edit5=a&amp;b, got Edit5=&lt;x&gt;\">line 3: "
        "expected Edit5=a&amp;b, got Edit5=&lt;x&gt;</failure>\n"
        "            <failure message=\"line 4: &quot;two&quot;&#10;next&#13;\">line 4: &quot;two&quot;\n"
        "next\r</failure>\n"
        "            <system-out>[BOX] Error in page\xEF\xBF\xBD\xEF\xBF\xBD end\n"
        "tab\there\n"
        "cr\rhere\n"
        "utf8 \xE4\xB8\xAD ok\n"
        "bad \xEF\xBF\xBD\xEF\xBF\xBD byte\n"
        "]]&gt; gt &gt; lt &lt;\n"
        "</system-out>\n"
        "        </testcase>\n"
        "    </testsuite>\n"
        "    <testsuite name=\"b&amp;c.txt\" tests=\"2\" failures=\"1\" errors=\"1\" time=\"0.000\">\n"
        "        <testcase name=\"error\" classname=\"b&amp;c.txt\" time=\"0.000\">\n"
        "            <error message=\"line 7: unknown control: Foo\">line 7: unknown control: Foo</error>\n"
        "            <system-out></system-out>\n"
        "        </testcase>\n"
        "        <testcase name=\"empty out\" classname=\"b&amp;c.txt\" time=\"0.000\">\n"
        "            <failure message=\"f\">f</failure>\n"
        "            <system-out></system-out>\n"
        "        </testcase>\n"
        "    </testsuite>\n"
        "    <testsuite name=\"none.txt\" tests=\"0\" failures=\"0\" errors=\"0\" time=\"0.000\"/>\n"
        "</testsuites>\n");
    // With no scripts the root element closes itself and every count is 0.
    EXPECT_EQ(batch::JUnitXml({}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<testsuites tests=\"0\" failures=\"0\" errors=\"0\"/>\n");
}

}  // namespace
