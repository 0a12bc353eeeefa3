/*
 * Summarizes batch results in three ways: case counts, a one-line summary with reply-time
 * percentiles, and a JUnit-style XML report with one testsuite per script and one testcase per
 * case. In the XML, a case that stopped on an error counts among errors only, even if it also has
 * failures. Every name and message passes through XmlSafe, and only cases that did not pass carry
 * their monitor output.
 */
#include "bench/shell/batch_report.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>
#include <cstdio>

#include "bench/shell/batch_verdicts.h"

namespace shell {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Three decimals, so 1.5 seconds is written as 1.500.
QString Seconds(double seconds) { return QString::number(seconds, 'f', 3); }

std::string Join(const std::vector<std::string>& lines)
{
    // Every line, the last included, ends with a newline; an empty list gives an empty string.
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

// XML 1.0 has no place for most control characters, even escaped; a monitor line
// may hold any byte the sign sent.
QString XmlSafe(const std::string& text)
{
    QString safe = Q(text);
    for (QChar& c : safe) {
        const char16_t u = c.unicode();
        // Control characters below 0x20 other than tab, line feed and carriage return become
        // U+FFFD, so a BEL byte (0x07) is shown as the replacement character. Everything from 0x20
        // up is kept as it is.
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') c = QChar(0xFFFD);
    }
    return safe;
}

}  // namespace

BatchTotals CountCases(const std::vector<ScriptResult>& scripts)
{
    BatchTotals totals;
    for (const ScriptResult& script : scripts) {
        for (const CaseResult& result : script.cases) {
            ++totals.cases;
            // Passed() alone decides, so each case lands in exactly one of passed and failed.
            ++(result.Passed() ? totals.passed : totals.failed);
        }
    }
    return totals;
}

std::string SummaryLine(const BatchTotals& totals)
{
    std::string line = "[SUMMARY] cases " + std::to_string(totals.cases) + ", passed " +
                       std::to_string(totals.passed) + ", failed " + std::to_string(totals.failed) +
                       ", exchanges " + std::to_string(totals.exchanges) + ", replies " +
                       std::to_string(totals.replies) + ", silences " + std::to_string(totals.silences) +
                       ", reply times ";
    // The 100th percentile serves as the maximum.
    const auto p50 = Percentile(totals.replyMs, 50);
    const auto p95 = Percentile(totals.replyMs, 95);
    const auto max = Percentile(totals.replyMs, 100);
    // p95 and max are read only when p50 has a value; otherwise the line ends with a dash.
    if (!p50) return line + "-";
    return line + "p50 " + Milliseconds(*p50) + " ms, p95 " + Milliseconds(*p95) + " ms, max " +
           Milliseconds(*max) + " ms";
}

std::string JUnitXml(const std::vector<ScriptResult>& scripts)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("testsuites");
    // A case that stopped on an error counts as an error, not as a failure too.
    const auto count = [](const std::vector<CaseResult>& cases, int& failures, int& errors) {
        for (const CaseResult& result : cases) {
            // The error check comes first, so a case with both an error and failures adds only to
            // errors. Its failure elements are still written below.
            if (!result.error.empty()) {
                ++errors;
            } else if (!result.failures.empty()) {
                ++failures;
            }
        }
    };
    // Only the case count is taken from the totals; failures and errors come from the lambda,
    // because CountCases does not tell errors apart.
    const BatchTotals totals = CountCases(scripts);
    int allFailures = 0;
    int allErrors = 0;
    for (const ScriptResult& script : scripts) count(script.cases, allFailures, allErrors);
    xml.writeAttribute("tests", QString::number(totals.cases));
    xml.writeAttribute("failures", QString::number(allFailures));
    xml.writeAttribute("errors", QString::number(allErrors));
    for (const ScriptResult& script : scripts) {
        int failures = 0;
        int errors = 0;
        count(script.cases, failures, errors);
        xml.writeStartElement("testsuite");
        xml.writeAttribute("name", XmlSafe(script.name));
        // Each suite's tests attribute is its number of cases, whatever their outcome.
        xml.writeAttribute("tests", QString::number(script.cases.size()));
        xml.writeAttribute("failures", QString::number(failures));
        xml.writeAttribute("errors", QString::number(errors));
        xml.writeAttribute("time", Seconds(script.seconds));
        for (const CaseResult& result : script.cases) {
            xml.writeStartElement("testcase");
            xml.writeAttribute("name", XmlSafe(result.name));
            xml.writeAttribute("classname", XmlSafe(script.name));
            xml.writeAttribute("time", Seconds(result.seconds));
            for (const std::string& failure : result.failures) {
                xml.writeStartElement("failure");
                xml.writeAttribute("message", XmlSafe(failure));
                // The text appears twice, as the message attribute and as the element's body.
                xml.writeCharacters(XmlSafe(failure));
                xml.writeEndElement();
            }
            if (!result.error.empty()) {
                xml.writeStartElement("error");
                xml.writeAttribute("message", XmlSafe(result.error));
                xml.writeCharacters(XmlSafe(result.error));
                xml.writeEndElement();
            }
            // Join adds a newline after every output line, the last included.
            if (!result.Passed()) xml.writeTextElement("system-out", XmlSafe(Join(result.output)));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // QXmlStreamWriter writes UTF-8 into a QByteArray, so the returned string holds UTF-8 bytes.
    return bytes.toStdString();
}

}  // namespace shell
