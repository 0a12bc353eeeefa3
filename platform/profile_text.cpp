/*
 * Reads and edits INI text without losing any byte. ProfileText splits the content into lines, and
 * each line keeps its body, its own line end and whether it is a section header, a key or neither.
 * Render therefore returns the original text until a change is made. Names are trimmed of blanks
 * and compared without case, and only the first section of a given name is searched or edited. The
 * free functions work on raw text: TakeLine splits off one line, FindSection finds a section's
 * byte span, and SetKeyInText rewrites only that span, so the rest of the file is copied
 * unchanged.
 */
#include "platform/profile_text.h"

#include <algorithm>

namespace platform {

namespace {

// Lowers ASCII letters only; every other byte compares as it is.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Only spaces and tabs count as blanks; a CR is kept.
std::string_view TrimBlanks(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// The body excludes the line end; the end is "\r\n", "\n", or empty for a last line with no
// newline. For example, "a=1\r\nb" gives body "a=1" and end "\r\n", and leaves "b".
TextLine TakeLine(std::string_view& content)
{
    const std::size_t newline = content.find('\n');
    if (newline == std::string_view::npos) {
        TextLine last{content, {}};
        content = {};
        return last;
    }
    // A CR is part of the line end only when it comes right before the LF.
    const std::size_t bodyEnd = newline > 0 && content[newline - 1] == '\r' ? newline - 1 : newline;
    TextLine line{content.substr(0, bodyEnd), content.substr(bodyEnd, newline + 1 - bodyEnd)};
    content.remove_prefix(newline + 1);
    return line;
}

// Blank lines and lines starting with ';' or '#' come back as a default ProfileLine, which is
// neither a section nor a key.
ProfileLine ReadProfileLine(std::string_view body)
{
    ProfileLine line;
    const std::string_view text = TrimBlanks(body);
    if (text.empty() || text.front() == ';' || text.front() == '#') return line;
    // A line starting with '[' but without a ']' is neither a section nor a key, even if it holds
    // an '='.
    if (text.front() == '[') {
        if (const auto name = SectionName(body)) {
            line.kind = ProfileLine::Kind::Section;
            line.name = *name;
        }
        return line;
    }
    // The first '=' splits the line. The name is trimmed, but valueAt indexes the untrimmed body,
    // so the value keeps its blanks: " Port = 80" gives name "Port", valueAt 7 and value " 80".
    const std::size_t equals = body.find('=');
    if (equals != std::string_view::npos) {
        line.kind = ProfileLine::Kind::Key;
        line.name = TrimBlanks(body.substr(0, equals));
        line.valueAt = equals + 1;
    }
    return line;
}

// The name lies between the '[' and the first ']', trimmed; anything after the ']' is ignored, so
// "[ Net ] ; x" gives "Net".
std::optional<std::string_view> SectionName(std::string_view body)
{
    const std::string_view text = TrimBlanks(body);
    if (text.empty() || text.front() != '[') return std::nullopt;
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return TrimBlanks(text.substr(1, close - 1));
}

// Returns the byte span from the first matching header to the next header of any name, or to the
// end of the content.
std::optional<TextSpan> FindSection(std::string_view content, std::string_view section)
{
    section = TrimBlanks(section);
    std::optional<std::size_t> start;
    for (std::string_view rest = content; !rest.empty();) {
        const std::size_t at = content.size() - rest.size();
        const TextLine line = TakeLine(rest);
        if (const auto name = SectionName(line.body)) {
            // Any later header ends the span, so a second section of the same name stays outside
            // it.
            if (start) return TextSpan{*start, at};
            if (SameName(*name, section)) start = at;
        }
    }
    if (start) return TextSpan{*start, content.size()};
    return std::nullopt;
}

std::string FirstLineEnd(std::string_view content)
{
    const std::size_t newline = content.find('\n');
    // Content without a newline gets "\n".
    if (newline == std::string_view::npos) return "\n";
    return newline > 0 && content[newline - 1] == '\r' ? "\r\n" : "\n";
}

std::string SetKeyInText(std::string_view content, std::string_view section, std::string_view key,
                         std::string_view value)
{
    const auto span = FindSection(content, section);
    if (!span) {
        // A new section goes at the end of the whole file.
        ProfileText whole(content);
        whole.Set(section, key, value);
        return whole.Render();
    }
    // Only the section's bytes are parsed and edited; the text before and after the span is
    // appended unchanged.
    ProfileText part(content.substr(span->begin, span->end - span->begin));
    // The span may hold no line end of its own, so new lines take the file's first line end.
    part.UseLineEnd(FirstLineEnd(content));
    part.Set(section, key, value);
    std::string text;
    text.reserve(content.size() + key.size() + value.size() + 4);
    text.append(content.substr(0, span->begin));
    text.append(part.Render());
    text.append(content.substr(span->end));
    return text;
}

ProfileText::ProfileText(std::string_view content)
{
    // One line per newline, plus one for a last line without a newline.
    lines_.reserve(static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n')) + 1);
    while (!content.empty()) {
        const TextLine line = TakeLine(content);
        lines_.push_back(Classify(std::string(line.body), std::string(line.end)));
    }
}

// read.name views body, so it is copied into a string before body is moved into the line.
ProfileText::Line ProfileText::Classify(std::string body, std::string end)
{
    const ProfileLine read = ReadProfileLine(body);
    Line line;
    line.kind = read.kind;
    line.name = std::string(read.name);
    line.valueAt = read.valueAt;
    line.body = std::move(body);
    line.end = std::move(end);
    return line;
}

// Returns the header's index and the index of the next header, or the end of the lines.
std::optional<ProfileText::Span> ProfileText::FirstSection(std::string_view section) const
{
    // Names in the file are read trimmed; a name asked for with blanks around it is the same name.
    section = TrimBlanks(section);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind != Kind::Section || !SameName(lines_[i].name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && lines_[end].kind != Kind::Section) ++end;
        return Span{i, end};
    }
    return std::nullopt;
}

// The first key of that name after the header wins; later duplicates are never seen.
std::optional<std::size_t> ProfileText::KeyIn(Span span, std::string_view key) const
{
    key = TrimBlanks(key);
    for (std::size_t i = span.header + 1; i < span.end; ++i)
        if (lines_[i].kind == Kind::Key && SameName(lines_[i].name, key)) return i;
    return std::nullopt;
}

std::optional<std::string> ProfileText::Find(std::string_view section, std::string_view key) const
{
    auto span = FirstSection(section);
    if (!span) return std::nullopt;
    auto at = KeyIn(*span, key);
    if (!at) return std::nullopt;
    const Line& line = lines_[*at];
    // For "Key=" the value is empty; a trailing CR not followed by LF stays in the body and so in
    // the value.
    return line.body.substr(line.valueAt);
}

void ProfileText::EndLine(Line& line, const std::string& end)
{
    // Only a line that has no end yet, which can only be the last line, gets one.
    if (!line.end.empty()) return;
    // A last line ending in CR keeps that CR in its value: a plain LF after it would
    // make the pair a line end.
    line.end = !line.body.empty() && line.body.back() == '\r' ? "\r\n" : end;
}

// A line end set with UseLineEnd comes first, then the first line end found in the text, then
// "\n".
std::string ProfileText::LineEnd() const
{
    // New lines follow the file's own line ends.
    if (lineEnd_) return *lineEnd_;
    for (const Line& line : lines_)
        if (!line.end.empty()) return line.end;
    return "\n";
}

void ProfileText::Set(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string end = LineEnd();
    auto span = FirstSection(section);
    if (span) {
        if (auto at = KeyIn(*span, key)) {
            Line& line = lines_[*at];
            // Everything up to and including the '=' is kept, so the key's spelling and spacing
            // stay as written.
            line.body = line.body.substr(0, line.valueAt) + std::string(value);
            return;
        }
        // The new key goes after the last key of the section, or right after the header if there
        // is none, so a comment after the last key stays after the new key: [A], x=1, "; note"
        // becomes [A], x=1, the new key, "; note".
        std::size_t after = span->header;
        for (std::size_t i = span->header + 1; i < span->end; ++i)
            if (lines_[i].kind == Kind::Key) after = i;
        // The line before the insertion may be the file's last line with no end; it gets one so
        // the new key starts a line of its own.
        EndLine(lines_[after], end);
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after + 1),
                      Classify(std::string(TrimBlanks(key)) + "=" + std::string(value), end));
        return;
    }
    // A missing section is appended at the end of the text, with the same care for the old last
    // line.
    if (!lines_.empty()) EndLine(lines_.back(), end);
    lines_.push_back(Classify("[" + std::string(TrimBlanks(section)) + "]", end));
    lines_.push_back(Classify(std::string(TrimBlanks(key)) + "=" + std::string(value), end));
}

bool ProfileText::EraseSection(std::string_view section)
{
    bool erased = false;
    // FirstSection finds only the first section of a name, so the loop removes header through body
    // until none is left.
    while (auto span = FirstSection(section)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(span->header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(span->end));
        erased = true;
    }
    return erased;
}

std::string ProfileText::Render() const
{
    std::string out;
    // Joins every body with its own line end, so unchanged lines come out byte for byte.
    for (const Line& line : lines_) {
        out += line.body;
        out += line.end;
    }
    return out;
}

}  // namespace platform
