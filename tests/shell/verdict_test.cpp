#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QXmlStreamReader>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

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
    int suiteErrors = 0;
    int rootFailures = -1;  // the testsuites element's counts; -1 when it has none
    int rootErrors = -1;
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
        const auto count = [&](const char* attribute) {
            const auto value = xml.attributes().value(attribute);
            return value.isNull() ? -1 : value.toInt();
        };
        if (name == QLatin1String("testsuites")) {
            report.rootFailures = count("failures");
            report.rootErrors = count("errors");
        } else if (name == QLatin1String("testsuite")) {
            ++report.suites;
            report.suiteTests += xml.attributes().value("tests").toInt();
            report.suiteFailures += xml.attributes().value("failures").toInt();
            report.suiteErrors += xml.attributes().value("errors").toInt();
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
        // The bench takes a reply with a wrong check, as it always did; the case does not.
        {{"--fault", "badcheck"},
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
    std::string tooLong = "set EditHexData ";
    for (int i = 0; i < 700; ++i) tooLong += "00 ";
    tooLong += "\n";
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
        // expect-reply against a reply whose status is not 00: a pattern that reaches
        // the status byte (offset 10) judges it, one that stops short leaves it to the
        // implicit status check.
        {{"--fault", "status:01"},
         probe + "expect-reply 7E 01 FE FE 00 05 4E 4F 4E 45 01\n",
         0,
         "[CASE] script.txt: passed"},
        {{"--fault", "status:01"},
         probe + "expect-reply 7E 01 FE FE 00 05 4E 4F 4E 45 00\n",
         1,
         "[FAIL] line 5: expected reply 7E 01 FE FE 00 05 4E 4F 4E 45 00, got reply 7E 01 FE FE 00 05 4E 4F "
         "4E "
         "45 01 "},
        {{"--fault", "status:01"},
         probe + "expect-reply 7E 01 FE FE 00 05 4E 4F 4E 45\n",
         1,
         "[FAIL] line 4: expected status 00, got 01"},
        // A verdict line that cannot be read says so.
        {{},
         probe + "expect-reply ZZ\n",
         1,
         "[FAIL] line 5: malformed expect-reply line: \"ZZ\" is not byte pairs"},
        {{},
         probe + "expect-status 0\n",
         1,
         "[FAIL] line 5: malformed expect-status line: \"0\" is not one byte"},
        {{},
         probe + "expect-check fine\n",
         1,
         "[FAIL] line 5: malformed expect-check line: \"fine\" is not good or bad"},
        // A frame too long for the bench is not sent, which is no silence of the sign.
        {{},
         "case long\n" + tooLong + "click BtnSend1\n",
         1,
         "[FAIL] line 5: expected the frame sent, got it refused by the bench"},
        {{}, "case long\n" + tooLong + "click BtnSend1\n", 1, "exchanges 0, replies 0, silences 0"},
        {{},
         "case long\n" + tooLong + "click BtnSend1\nexpect-silence\n",
         1,
         "got no frame sent (the bench refused it)"},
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

// A sign that answers with a wrong check: the bench takes the reply as before, says so
// in the monitor and fails the case, over the serial line and over TCP alike, unless
// the case says it wants it.
TEST(Verdicts, AReplyWithAWrongCheckFailsItsCaseOverEitherLink)
{
    struct Case {
        std::vector<std::string> fault;
        std::string script;  // after the probe
        int status;
        std::string printed;
        bool checkLine;  // the monitor has a [CHECK] line
    };
    const Case cases[] = {
        {{"--fault", "badcheck"},
         "expect-status 00\n",
         1,
         "[FAIL] line 4: expected a reply with a good check, got 5D D7",
         true},
        {{"--fault", "badcheck"},
         "expect-check bad\nexpect-status 00\n",
         0,
         "[CASE] script.txt: passed",
         true},
        {{"--fault", "badcheck"}, "allow-failures\n", 0, "[CASE] script.txt: passed", true},
        {{"--fault", "badcheck"},
         "expect-check good\n",
         1,
         "[FAIL] line 5: expected a reply with a good check, got a bad check 5D D7",
         true},
        {{}, "expect-check good\n", 0, "[CASE] script.txt: passed", false},
        {{},
         "expect-check bad\n",
         1,
         "[FAIL] line 5: expected a reply with a bad check, got a good check 5D D6",
         false},
    };
    for (const bool serial : {false, true}) {
        for (const Case& c : cases) {
            const std::string label = std::string(serial ? "pty: " : "tcp: ") + c.script;
            testsupport::TempDir home;
            testsupport::SimProcess::Options options;
            options.extraArgs = c.fault;
            options.tcp = !serial;
            if (serial) options.ptyLink = home.File("sign-pty");
            testsupport::SimProcess sign(options);
            std::string link;
            if (serial) {
                testsupport::WriteTextFile(home.File("setup.cfg"),
                                           "[PORT]\nCOM=0\n[SERIALPORTS]\nCOM1=" + sign.PtyPath() + "\n");
                link = "choose RadioGroupCommu RS232\n";
            } else {
                link = "choose RadioGroupCommu TCP/IP\n";
                link += "set EditTcpip " + sign.TcpHost() + ":" + std::to_string(sign.TcpPort()) + "\n";
            }
            // Two lines choose the link either way, so the line numbers agree.
            if (serial) link += "choose CBComPort1 COM1\n";
            testsupport::WriteTextFile(home.File("script.txt"),
                                       link +
                                           "set EditHexData 7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00 \n"
                                           "click BtnSend1\n" +
                                           c.script);
            const ProgramRun run = RunBatch(home.Path(), home.File("script.txt"));
            EXPECT_EQ(run.status, c.status) << label << run.out;
            EXPECT_NE(run.out.find(c.printed), std::string::npos) << label << run.out;
            EXPECT_EQ(run.out.find("[CHECK]: Reply check expected 5D D6, got 5D D7") != std::string::npos,
                      c.checkLine)
                << label << run.out;
            EXPECT_EQ(run.out.find("[CHECK]") != std::string::npos, c.checkLine) << label << run.out;
        }
    }
}

// With a report, a script without verdict lines is judged too: a dead or silent sign
// fails it. Without a report it runs as it always did.
TEST(Verdicts, WithAReportAScriptWithoutVerdictLinesIsJudged)
{
    std::uint16_t deadPort = 0;
    {
        testsupport::SimProcess gone({});
        deadPort = gone.TcpPort();
    }
    struct Case {
        std::string what;
        std::vector<std::string> fault;  // empty with dead: no sign at all
        bool dead;
        bool junit;
        int status;
    };
    const Case cases[] = {
        {"silent, report", {"--fault", "silent"}, false, true, 1},
        {"dead, report", {}, true, true, 1},
        {"good, report", {}, false, true, 0},
        {"silent, no report", {"--fault", "silent"}, false, false, 0},
        {"dead, no report", {}, true, false, 0},
    };
    for (const Case& c : cases) {
        testsupport::TempDir home;
        testsupport::SimProcess::Options options;
        options.extraArgs = c.fault;
        testsupport::SimProcess sign(options);
        const std::string address = sign.TcpHost() + ":" + std::to_string(c.dead ? deadPort : sign.TcpPort());
        testsupport::WriteTextFile(home.File("plain.txt"),
                                   "choose RadioGroupCommu TCP/IP\nset EditTcpip " + address +
                                       "\nset EditHexData 7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00 \n"
                                       "click BtnSend1\n");
        std::vector<std::string> args = {"--home", home.Path(), "--batch", home.File("plain.txt")};
        if (c.junit) args.insert(args.end(), {"--junit", home.File("r.xml")});
        const ProgramRun run = testsupport::RunProgram(testsupport::BinDir() + "/signbench", args);
        EXPECT_EQ(run.status, c.status) << c.what << run.out;
        if (!c.junit) continue;
        const Report report = ReadReport(home.File("r.xml"));
        EXPECT_EQ(report.passed, (std::map<std::string, bool>{{"plain.txt", c.status == 0}})) << c.what;
        if (c.status != 0) {
            EXPECT_NE(run.out.find("[FAIL] line 4: expected a reply, got none"), std::string::npos)
                << c.what << run.out;
        }
    }
}

// The last answer of a program listing (status 02, nothing left to list) ends the
// listing and is no failure; status 02 to anything else still fails its case.
TEST(Verdicts, TheEndOfAProgramListingIsNoFailure)
{
    testsupport::TempDir home;
    testsupport::SimProcess sign({});
    const std::string store =
        "set EditHexData 7E 01 FE FE 00 2C 49 4E 53 54 "
        "00 00 A0 00 00 00 00 00 00 00 00 00 00 02 01 00 00 02 10 01 "
        "00 00 00 00 00 00 00 00 00 00 00 00 07 41 31 48 65 6C 6C 6F FF FF 7E 00 \n"
        "click BtnSend1\n";
    testsupport::WriteTextFile(home.File("script.txt"),
                               UseTcpSign(sign) + "case list\n" + store +
                                   "click BtnGetAlias\n"
                                   "expect-grid StringGrid1 1 1\tA1\t160\t\n"
                                   "case untick\n"
                                   "untick CheckBoxVer393\n"
                                   "click BtnGetAlias\n"
                                   "case delete a missing program\n"
                                   "set EditHexData 7E 01 FE FE 00 08 44 45 4C 50 00 00 00 05 FF FF 7E 00 \n"
                                   "click BtnSend1\n");
    const ProgramRun run = RunBatch(home.Path(), home.File("script.txt"));
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("[CASE] list: passed"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[CASE] untick: passed"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[FAIL] line 13: expected status 00, got 02"), std::string::npos) << run.out;
}

// A script error names the script and its line, in a judged script and in a plain
// one; a line with a NUL byte is refused whole, not sent cut short.
TEST(Verdicts, AScriptErrorNamesTheScriptAndItsLine)
{
    struct Case {
        std::string script;
        std::string printed;
    };
    std::string nul = "set EditHexData 7E 01 FE FE 00 04 4E";
    nul += '\0';
    nul += " 4F 4E 45 FF FF 7E 00 \n";
    const Case cases[] = {
        {"case a\nset Edit5 x\nexpect Edit5 x\nexpect-staus 00\n", "a.txt:6: unknown command: expect-staus"},
        {"set Edit5 x\nclick Nope\n", "a.txt:4: unknown control: Nope"},
        {"case a\n" + nul + "click BtnSend1\n", "a.txt:4: a NUL byte at column 37: the line is refused"},
        {nul + "click BtnSend1\n", "a.txt:3: a NUL byte at column 37: the line is refused"},
    };
    for (const Case& c : cases) {
        testsupport::TempDir home;
        testsupport::SimProcess sign({});
        testsupport::WriteTextFile(home.File("a.txt"), UseTcpSign(sign) + c.script);
        const ProgramRun run = RunBatch(home.Path(), home.File("a.txt"));
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find(c.printed), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("[SEND]"), std::string::npos) << "nothing was sent\n" << run.out;
    }
}

// The report's root counts a script error apart from a failed expectation.
TEST(Verdicts, TheReportCountsErrorsApartFromFailures)
{
    testsupport::TempDir home;
    testsupport::WriteTextFile(home.File("failing.txt"), "case f\nset Edit5 x\nexpect Edit5 y\ncase p\n");
    testsupport::WriteTextFile(home.File("broken.txt"), "case e\nclick Nope\n");
    const ProgramRun run = testsupport::RunProgram(
        testsupport::BinDir() + "/signbench", {"--home", home.Path(), "--batch", home.File("failing.txt"),
                                               home.File("broken.txt"), "--junit", home.File("r.xml")});
    EXPECT_EQ(run.status, 2) << run.out;
    const Report report = ReadReport(home.File("r.xml"));
    EXPECT_TRUE(report.wellFormed);
    EXPECT_EQ(report.rootFailures, 1);
    EXPECT_EQ(report.rootErrors, 1);
    EXPECT_EQ(report.suiteFailures, 1);
    EXPECT_EQ(report.suiteErrors, 1);
}

// A recording that cannot be written (a full disk) is reported at once and ends the
// run with status 1; the lines after the exchange do not run.
TEST(Verdicts, ARecordingThatCannotBeWrittenEndsTheRun)
{
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    const std::string probe = "set EditHexData 7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00 \nclick BtnSend1\n";
    for (const std::string& verdicts : {std::string(), std::string("case a\n")}) {
        testsupport::TempDir home;
        testsupport::SimProcess sign({});
        testsupport::WriteTextFile(home.File("s.txt"), UseTcpSign(sign) + verdicts + probe + "show Edit5\n");
        const ProgramRun run = testsupport::RunProgram(
            testsupport::BinDir() + "/signbench",
            {"--home", home.Path(), "--batch", home.File("s.txt"), "--record", "/dev/full"});
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        EXPECT_NE(run.err.find("signbench: cannot write the recording /dev/full: "), std::string::npos)
            << run.err;
        EXPECT_EQ(run.out.find("Edit5="), std::string::npos) << run.out;
    }
    // The monitor's Record stops with a box and unticks; the run goes on.
    testsupport::TempDir home;
    testsupport::SimProcess sign({});
    testsupport::WriteTextFile(
        home.File("s.txt"),
        UseTcpSign(sign) + "file /dev/full\ntick CheckBoxRecord\n" + probe + "show CheckBoxRecord\n");
    const ProgramRun run = RunBatch(home.Path(), home.File("s.txt"));
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(
        run.out.find("[BOX] Cannot write /dev/full: No space left on device; the recording has stopped"),
        std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("CheckBoxRecord=0"), std::string::npos) << run.out;
}

// A batch run's error stream holds the bench's own messages only: none of the
// toolkit's notes, even without a runtime folder.
TEST(Verdicts, ABatchRunWritesNothingOfTheToolkitToStandardError)
{
    testsupport::TempDir home;
    testsupport::WriteTextFile(home.File("s.txt"), "set Edit5 x\nshow Edit5\n");
    const ProgramRun run = testsupport::RunProgram(testsupport::BinDir() + "/signbench",
                                                   {"--home", home.Path(), "--batch", home.File("s.txt")},
                                                   {{"XDG_RUNTIME_DIR", std::nullopt}});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("Edit5=x"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

}  // namespace
