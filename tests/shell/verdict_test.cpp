#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QXmlStreamReader>
#include <map>
#include <string>
#include <vector>

#include "bench/shell/batch_report.h"
#include "bench/shell/batch_verdicts.h"
#include "tests/shell/window_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/run_program.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"

// Batch scripts as a sign's regression test: cases, expectations, the failures an
// exchange brings by itself, exit statuses and the JUnit report.
namespace {

using testsupport::ProgramRun;

// What a JUnit report says, read back as a CI system reads it.
struct Report {
    std::map<std::string, bool> passed;  // testcase name -> no failure and no error
    std::map<std::string, std::string> systemOut;
    int suites = 0;
    int suiteTests = 0;
    int suiteFailures = 0;
    bool wellFormed = false;
};

Report ReadReport(const std::string& path)
{
    Report report;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return report;
    QXmlStreamReader xml(&file);
    std::string current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        const auto name = xml.name();
        if (name == QLatin1String("testsuite")) {
            ++report.suites;
            report.suiteTests += xml.attributes().value("tests").toInt();
            report.suiteFailures += xml.attributes().value("failures").toInt();
        } else if (name == QLatin1String("testcase")) {
            current = xml.attributes().value("name").toString().toStdString();
            report.passed[current] = true;
        } else if (name == QLatin1String("failure") || name == QLatin1String("error")) {
            report.passed[current] = false;
        } else if (name == QLatin1String("system-out")) {
            report.systemOut[current] = xml.readElementText().toStdString();
        }
    }
    report.wellFormed = !xml.hasError();
    return report;
}

// Five cases: a probe answered with its reply, its status, a control's text, an image
// download, and a probe whose failures are allowed. The set-up before the first case
// converts a picture for the download.
std::string FiveCases(const testsupport::SimProcess& sign, const testsupport::TempDir& home)
{
    // Several data pages, so a sign that stops answering at page 2 stops the download.
    QImage picture(300, 40, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    picture.save(QString::fromStdString(home.File("logo.png")));
    return UseTcpSign(sign) + "file " + home.File("logo.png") + "\nclick BtnOpenBitmap\nfile " +
           home.File("logo") +
           "\nclick BtnSaveObmp\n"
           "case probe\n"
           "set EditHexData 7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00 \n"
           "click BtnSend1\n"
           "expect-reply 7E ** **\n"
           "case status\n"
           "click BtnSend1\n"
           "expect-status 00\n"
           "case edit & <text>\n"
           "set Edit5 Hello \"sign\"\n"
           "expect Edit5 Hello \"sign\"\n"
           "case download\n"
           "click BtnOgif\n"
           "case tolerant\n"
           "allow-failures\n"
           "click BtnSend1\n";
}

struct FaultCase {
    std::vector<std::string> fault;
    std::map<std::string, bool> passed;
    int status;
};

TEST(Verdicts, FiveCasesAgainstGoodAndFaultySigns)
{
    const std::map<std::string, bool> allPass = {
        {"probe", true}, {"status", true}, {"edit & <text>", true}, {"download", true}, {"tolerant", true}};
    const FaultCase cases[] = {
        {{}, allPass, 0},
        {{"--fault", "silent"},
         {{"probe", false},
          {"status", false},
          {"edit & <text>", true},
          {"download", false},
          {"tolerant", true}},
         1},
        {{"--fault", "status:01"},
         {{"probe", false},
          {"status", false},
          {"edit & <text>", true},
          {"download", false},
          {"tolerant", true}},
         1},
        {{"--fault", "drop"},
         {{"probe", false},
          {"status", false},
          {"edit & <text>", true},
          {"download", false},
          {"tolerant", true}},
         1},
        {{"--ogif-answer", "silent:2"},
         {{"probe", true},
          {"status", true},
          {"edit & <text>", true},
          {"download", false},
          {"tolerant", true}},
         1},
    };
    for (const FaultCase& c : cases) {
        const std::string label = c.fault.empty() ? "good sign" : c.fault.back();
        testsupport::TempDir home;
        testsupport::SimProcess::Options options;
        options.extraArgs = c.fault;
        testsupport::SimProcess sign(options);
        testsupport::WriteTextFile(home.File("five.txt"), FiveCases(sign, home));
        const ProgramRun run = testsupport::RunProgram(
            testsupport::BinDir() + "/signbench",
            {"--home", home.Path(), "--batch", home.File("five.txt"), "--junit", home.File("report.xml")});
        EXPECT_EQ(run.status, c.status) << label << "\n" << run.out;
        const Report report = ReadReport(home.File("report.xml"));
        EXPECT_TRUE(report.wellFormed) << label;
        EXPECT_EQ(report.passed, c.passed) << label << "\n" << run.out;
        EXPECT_EQ(report.suites, 1) << label;
        EXPECT_EQ(report.suiteTests, 5) << label;
        int failed = 0;
        for (const auto& [name, passed] : c.passed) {
            failed += passed ? 0 : 1;
            // A failed case carries what it printed; a passed one nothing.
            EXPECT_EQ(report.systemOut.count(name), passed ? 0u : 1u) << label << " " << name;
        }
        EXPECT_EQ(report.suiteFailures, failed) << label;
        EXPECT_NE(run.out.find("[SUMMARY] cases 5, passed " + std::to_string(5 - failed) + ", failed " +
                               std::to_string(failed) + ", exchanges "),
                  std::string::npos)
            << label << "\n"
            << run.out;
        if (c.status == 1) {
            EXPECT_NE(run.out.find("[FAIL] line "), std::string::npos) << run.out;
        }
    }
}

// The verdict lines one by one: the line each failure names and what it says.
TEST(Verdicts, EachExpectationSaysWhatItExpectedAndGot)
{
    struct Case {
        std::vector<std::string> fault;
        std::string script;  // after the lines that choose the sign (two lines)
        int status;
        std::string printed;  // a line the run prints
    };
    const std::string probe = "set EditHexData 7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00 \nclick BtnSend1\n";
    const Case cases[] = {
        {{},
         "case a\nset Edit5 one\nexpect Edit5 two\n",
         1,
         "[FAIL] line 5: expected Edit5=two, got Edit5=one"},
        {{}, "case a\nset Edit5 one\nexpect Edit5 one\n", 0, "[CASE] a: passed"},
        {{"--fault", "silent"}, "case quiet\n" + probe + "expect-silence\n", 0, "[CASE] quiet: passed"},
        {{"--fault", "silent"}, "case quiet\n" + probe, 1, "[FAIL] line 5: expected a reply, got none"},
        {{"--fault", "status:01"}, "case s\n" + probe + "expect-status 01\n", 0, "[CASE] s: passed"},
        {{"--fault", "status:01"},
         probe + "expect-status 00\n",
         1,
         "[FAIL] line 5: expected status 00, got status 01"},
        {{}, probe + "expect-reply 7E 02\n", 1, "[FAIL] line 5: expected reply 7E 02, got reply 7E 01"},
        {{}, probe + "expect-silence\n", 1, "[FAIL] line 5: expected no reply, got reply 7E 01"},
        {{},
         "case a\nexpect-box nothing\ncase b\nexpect Edit5 Hello\n",
         1,
         "[FAIL] line 4: expected box nothing, got no box"},
        {{}, "case a\nexpect-box nothing\ncase b\nexpect Edit5 Hello\n", 1, "[CASE] b: passed"},
        // A failed case ends there; the next case runs.
        {{}, "case a\nexpect Edit5 x\nset Edit5 y\ncase b\nexpect Edit5 Hello\n", 1, "[CASE] b: passed"},
        {{},
         "case g\nexpect-grid StringGrid1 0 nothing\n",
         1,
         "[FAIL] line 4: expected StringGrid1[0]=nothing"},
        // A script error still stops the run with status 2.
        {{}, "case a\nclick NoSuchButton\ncase b\n", 2, "unknown control: NoSuchButton"},
    };
    for (const Case& c : cases) {
        testsupport::TempDir home;
        testsupport::SimProcess::Options options;
        options.extraArgs = c.fault;
        testsupport::SimProcess sign(options);
        testsupport::WriteTextFile(home.File("script.txt"), UseTcpSign(sign) + c.script);
        const ProgramRun run = RunBatch(home.Path(), home.File("script.txt"));
        EXPECT_EQ(run.status, c.status) << c.script << run.out;
        EXPECT_NE(run.out.find(c.printed), std::string::npos) << c.script << run.out;
    }
}

TEST(Verdicts, SeveralScriptsMakeOneReportAndAScriptWithoutVerdictsPassesAsBefore)
{
    testsupport::TempDir home;
    testsupport::SimProcess sign({});
    testsupport::WriteTextFile(home.File("plain.txt"), UseTcpSign(sign) + "set Edit5 x\nshow Edit5\n");
    testsupport::WriteTextFile(home.File("judged.txt"), "expect Edit5 x\n");
    const ProgramRun run = testsupport::RunProgram(testsupport::BinDir() + "/signbench",
                                                   {"--home", home.Path(), "--batch", home.File("plain.txt"),
                                                    home.File("judged.txt"), "--junit", home.File("r.xml")});
    EXPECT_EQ(run.status, 0) << run.out;
    const Report report = ReadReport(home.File("r.xml"));
    EXPECT_EQ(report.suites, 2);
    const std::map<std::string, bool> expected = {{"plain.txt", true}, {"judged.txt", true}};
    EXPECT_EQ(report.passed, expected);
}

TEST(Verdicts, ReportPiecesArePlainFunctions)
{
    const auto pattern = shell::ParseReplyPattern("7e ** 00");
    ASSERT_TRUE(pattern);
    const std::vector<std::uint8_t> reply = {0x7E, 0x55, 0x00, 0x01};
    EXPECT_TRUE(shell::ReplyStartsWith(reply, *pattern));
    EXPECT_FALSE(shell::ReplyStartsWith(std::vector<std::uint8_t>{0x7E, 0x55}, *pattern));
    EXPECT_FALSE(shell::ParseReplyPattern("7E 0"));
    EXPECT_FALSE(shell::ParseReplyPattern(""));

    shell::BatchTotals totals;
    totals.cases = 2;
    totals.passed = 1;
    totals.failed = 1;
    totals.exchanges = 3;
    totals.replies = 2;
    totals.silences = 1;
    EXPECT_EQ(shell::SummaryLine(totals),
              "[SUMMARY] cases 2, passed 1, failed 1, exchanges 3, replies 2, silences 1, reply times -");
    for (int ms = 1; ms <= 20; ++ms) totals.replyMs.push_back(ms);
    EXPECT_NE(shell::SummaryLine(totals).find("reply times p50 10.0 ms, p95 19.0 ms, max 20.0 ms"),
              std::string::npos);
}

}  // namespace
