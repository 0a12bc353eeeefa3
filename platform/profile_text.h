#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One line of a text: its body and its end ("\n", "\r\n", or "" on a last line
// without one). A CR is part of the end only before LF, as the settings writer reads lines.
struct TextLine {
    std::string_view body;
    std::string_view end;
};
// Takes the first line off content.
TextLine TakeLine(std::string_view& content);

// What one INI line (its body) says: the grammar every reader of settings files
// shares. Blank lines, comments (';' or '#' first) and a '[' without its ']' say nothing.
struct ProfileLine {
    enum class Kind { Other, Section, Key };
    Kind kind = Kind::Other;
    std::string_view name;    // the section's or the key's name, trimmed
    std::size_t valueAt = 0;  // for a key: where its value starts in the body
};
ProfileLine ReadProfileLine(std::string_view body);

// The lines of an INI text, kept exactly as they came (line ends included), with
// the section and key lines recognised. Edits touch only the lines they concern,
// so comments, blank lines and unknown lines survive a rewrite.
class ProfileText {
public:
    explicit ProfileText(std::string_view content);

    // The text after '=' of the key in the first section of that name.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    // Replaces the value where the key stands, or appends the key after the last key
    // line of the section, or appends the section at the end.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Removes every section of that name with all its lines; false when there was none.
    bool EraseSection(std::string_view section);

    std::string Render() const;

    // New lines end with `end` instead of the text's own first line end: for a text
    // that is one part of a larger file, whose line ends are the file's.
    void UseLineEnd(std::string end) { lineEnd_ = std::move(end); }

private:
    using Kind = ProfileLine::Kind;
    struct Line {
        std::string body;  // without the line end
        std::string end;   // "\n", "\r\n" or "" on a last line without one
        Kind kind = Kind::Other;
        std::string name;         // section or key name, trimmed
        std::size_t valueAt = 0;  // for a key: where the value starts in body
    };
    struct Span {
        std::size_t header;  // index of the section line
        std::size_t end;     // one past its last line
    };

    static Line Classify(std::string body, std::string end);
    std::optional<Span> FirstSection(std::string_view section) const;
    std::optional<std::size_t> KeyIn(Span span, std::string_view key) const;
    std::string LineEnd() const;
    static void EndLine(Line& line, const std::string& end);

    std::vector<Line> lines_;
    std::optional<std::string> lineEnd_;
};

// The name of a section line (its body without the line end), trimmed, as
// ProfileText reads it; nullopt for any other line.
std::optional<std::string_view> SectionName(std::string_view body);

// Where the first section of a name lies in an INI text: from the start of its
// header line to the start of the next section line (or the end of the text).
struct TextSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};
std::optional<TextSpan> FindSection(std::string_view content, std::string_view section);

// The line end a text's new lines take: that of its first line, else "\n".
std::string FirstLineEnd(std::string_view content);

// The text that ProfileText(content).Set(section, key, value) renders, made by
// editing the key's section alone and copying the rest: a large file is never taken
// apart line by line.
std::string SetKeyInText(std::string_view content, std::string_view section, std::string_view key,
                         std::string_view value);

// ASCII comparison without regard to case, as section and key names are matched.
bool SameName(std::string_view a, std::string_view b);

// The text without the blanks (spaces and tabs) at either end, as names and values are read.
std::string_view TrimBlanks(std::string_view text);

}  // namespace platform
