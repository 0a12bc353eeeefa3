/*
 * Turns the results of a batch run into text: a one-line summary of counts and reply-time
 * percentiles, and a JUnit XML report. CountCases walks every script's cases for the pass and fail
 * totals. JUnitXml writes through a small XmlWriter that keeps a stack of open elements and
 * escapes every attribute value and text run. Escaping keeps the output well-formed UTF-8 XML.
 */
#include "bench/batch/batch_report.h"

#include <cstdint>
#include <cstdio>

#include "bench/batch/batch_verdicts.h"

namespace batch {
namespace {

std::string Seconds(double seconds)
{
    char text[32];
    // Three decimals, as a JUnit time attribute is written: 1.5 gives "1.500".
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

std::string Join(const std::vector<std::string>& lines)
{
    // Every line gets its own newline, the last one included. An empty list gives empty text.
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

// The length of the well-formed UTF-8 sequence at text[at], or 0.
std::size_t Utf8Length(const std::string& text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    std::size_t length = 0;
    std::uint32_t code = 0;
    // Lead bytes C0 and C1 are left out because they could only start overlong two-byte forms.
    // Leads above F4 would go past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // With a C2 lead or higher, a two-byte form is already the shortest. Three- and four-byte
    // forms must hold a code that needs their length: E0 80 80 decodes to 0, which is below 0x800,
    // so it is refused.
    const bool shortest = (length == 3 && code >= 0x800) || (length == 4 && code >= 0x10000) || length == 2;
    // UTF-16 surrogate codes are not characters, so encoding them in UTF-8 counts as invalid.
    if (!shortest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

// Text for an XML attribute (inAttribute) or element. XML 1.0 has no place for most
// control characters, even escaped, and a monitor line may hold any byte the sign
// sent: those, and bytes that are no UTF-8, become U+FFFD. In an attribute the line
// breaks and tabs are written as references so a reader keeps them.
std::string Escaped(const std::string& text, bool inAttribute)
{
    static const char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        // Non-ASCII bytes are copied one whole valid sequence at a time. A bad byte is replaced on
        // its own and the scan goes on at the next byte, so one bad lead cannot swallow the valid
        // bytes after it.
        if (static_cast<std::uint8_t>(c) >= 0x80) {
            const std::size_t length = Utf8Length(text, i);
            if (length == 0) {
                out += kReplacement;
                ++i;
            } else {
                out.append(text, i, length);
                i += length;
            }
            continue;
        }
        ++i;
        if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '"') {
            out += "&quot;";
        } else if (c == '\t' || c == '\n' || c == '\r') {
            if (!inAttribute) {
                out += c;
            } else {
                out += c == '\t' ? "&#9;" : c == '\n' ? "&#10;" : "&#13;";
            }
        } else if (static_cast<std::uint8_t>(c) < 0x20) {
            out += kReplacement;
        } else {
            out += c;
        }
    }
    return out;
}

// Writes elements indented by four blanks a level, as a JUnit reader expects to see
// them; an element without content closes itself.
class XmlWriter {
public:
    // The declaration comes first. Every Start begins a new line, so the root element lands on the
    // line after it.
    XmlWriter() { out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"; }

    // Closes the parent's start tag if it is still open, then leaves this one open so Attribute
    // calls can follow. The indent uses the depth before the push: the root has none and each
    // child gets four more blanks.
    void Start(const std::string& name)
    {
        CloseStartTag();
        out_ += '\n' + std::string(4 * open_.size(), ' ') + '<' + name;
        open_.push_back({name, false});
        startOpen_ = true;
    }
    // Only valid right after Start, while the start tag is still unclosed.
    void Attribute(const std::string& name, const std::string& value)
    {
        out_ += ' ' + name + "=\"" + Escaped(value, true) + '"';
    }
    void Characters(const std::string& text)
    {
        CloseStartTag();
        out_ += Escaped(text, false);
        // Marks the element so that End puts its end tag right after the text, with no newline or
        // indent added inside the text.
        open_.back().text = true;
    }
    // If nothing was written since Start, the element closes itself as "<name .../>". Otherwise
    // the end tag goes on its own indented line, unless the element holds text. Each End must
    // follow a matching Start.
    void End()
    {
        const Open element = open_.back();
        open_.pop_back();
        if (startOpen_) {
            out_ += "/>";
            startOpen_ = false;
            return;
        }
        if (!element.text) out_ += '\n' + std::string(4 * open_.size(), ' ');
        out_ += "</" + element.name + '>';
    }
    void TextElement(const std::string& name, const std::string& text)
    {
        Start(name);
        Characters(text);
        End();
    }
    std::string Finish() { return out_ + '\n'; }

private:
    struct Open {
        std::string name;
        bool text = false;  // holds text: its end tag follows on the same line
    };
    void CloseStartTag()
    {
        if (!startOpen_) return;
        out_ += '>';
        startOpen_ = false;
    }

    std::string out_;
    std::vector<Open> open_;
    bool startOpen_ = false;
};

}  // namespace

// A case passes only with no failures and no error, so a case that has both still counts as failed
// once. The exchange and reply fields are left at zero.
BatchTotals CountCases(const std::vector<ScriptResult>& scripts)
{
    BatchTotals totals;
    for (const ScriptResult& script : scripts) {
        for (const CaseResult& result : script.cases) {
            ++totals.cases;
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
    const auto p50 = Percentile(totals.replyMs, 50);
    const auto p95 = Percentile(totals.replyMs, 95);
    const auto max = Percentile(totals.replyMs, 100);
    // When p50 has no value, the times read "-". Otherwise p95 and max are dereferenced as well.
    if (!p50) return line + "-";
    return line + "p50 " + Milliseconds(*p50) + " ms, p95 " + Milliseconds(*p95) + " ms, max " +
           Milliseconds(*max) + " ms";
}

std::string JUnitXml(const std::vector<ScriptResult>& scripts)
{
    XmlWriter xml;
    xml.Start("testsuites");
    // A case that stopped on an error counts as an error, not as a failure too.
    const auto count = [](const std::vector<CaseResult>& cases, int& failures, int& errors) {
        for (const CaseResult& result : cases) {
            if (!result.error.empty()) {
                ++errors;
            } else if (!result.failures.empty()) {
                ++failures;
            }
        }
    };
    // tests counts every case, while failures and errors come from count. A case with an error but
    // no failures adds to neither failures nor errors twice, and a passed case adds to neither.
    const BatchTotals totals = CountCases(scripts);
    int allFailures = 0;
    int allErrors = 0;
    // The root's figures cover all scripts. Each testsuite below recounts only its own cases.
    for (const ScriptResult& script : scripts) count(script.cases, allFailures, allErrors);
    xml.Attribute("tests", std::to_string(totals.cases));
    xml.Attribute("failures", std::to_string(allFailures));
    xml.Attribute("errors", std::to_string(allErrors));
    for (const ScriptResult& script : scripts) {
        int failures = 0;
        int errors = 0;
        count(script.cases, failures, errors);
        xml.Start("testsuite");
        xml.Attribute("name", script.name);
        xml.Attribute("tests", std::to_string(script.cases.size()));
        xml.Attribute("failures", std::to_string(failures));
        xml.Attribute("errors", std::to_string(errors));
        xml.Attribute("time", Seconds(script.seconds));
        for (const CaseResult& result : script.cases) {
            xml.Start("testcase");
            xml.Attribute("name", result.name);
            xml.Attribute("classname", script.name);
            xml.Attribute("time", Seconds(result.seconds));
            // Every failure line becomes its own failure element, used both as the message and as
            // the text.
            for (const std::string& failure : result.failures) {
                xml.Start("failure");
                xml.Attribute("message", failure);
                xml.Characters(failure);
                xml.End();
            }
            if (!result.error.empty()) {
                xml.Start("error");
                xml.Attribute("message", result.error);
                xml.Characters(result.error);
                xml.End();
            }
            // What the case printed is attached only to cases that did not pass.
            if (!result.Passed()) xml.TextElement("system-out", Join(result.output));
            xml.End();
        }
        xml.End();
    }
    xml.End();
    return xml.Finish();
}

}  // namespace batch
