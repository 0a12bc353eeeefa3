/*
 * Parses profile text once into a map from lower-cased "section\nkey" to the raw text after the
 * key, so that many lookups cost no further reading. Load hands the whole file to the constructor,
 * and LoadSection hands it only one section's lines. Text finds a raw value by the same trimmed,
 * lower-cased index and applies LibValue, and Int parses that result with DecimalValue.
 */
#include "library/profile_snapshot.h"

#include <charconv>
#include <fstream>
#include <unordered_set>

#include "platform/profile.h"
#include "platform/profile_text.h"

namespace signlink {
namespace {

using platform::TrimBlanks;

// Only ASCII A to Z are folded, whatever the locale, so "Argv" and "ARGV" meet while every other
// byte stays as it is.
std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

std::optional<std::string> LibValue(std::string_view raw)
{
    std::string_view text = TrimBlanks(raw);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    // Tested after unquoting, so both @ and "@" read as absent.
    if (text == "@") return std::nullopt;
    return std::string(text);
}

std::optional<long long> DecimalValue(std::string_view text)
{
    text = TrimBlanks(text);
    long long value = 0;
    if (text.empty()) return std::nullopt;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // The whole text must be the number: " 12 " gives 12, but "12a", "+12" or a value beyond long
    // long's range give nullopt.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string ProfileSnapshot::Index(std::string_view section, std::string_view key)
{
    // Names in the file are read trimmed, so the names looked up are trimmed too.
    return Lower(TrimBlanks(section)) + "\n" + Lower(TrimBlanks(key));
}

ProfileSnapshot::ProfileSnapshot(std::string_view content)
{
    std::unordered_set<std::string> seenSections;
    std::string section;
    bool active = false;  // inside the first section of its name
    while (!content.empty()) {
        const std::string_view body = platform::TakeLine(content).body;
        const platform::ProfileLine line = platform::ReadProfileLine(body);
        if (line.kind == platform::ProfileLine::Kind::Section) {
            section = Lower(line.name);
            // A repeated section name makes insert fail, so keys of later sections with that name
            // are ignored; keys before any section are ignored too, since active starts false.
            active = seenSections.insert(section).second;
        } else if (line.kind == platform::ProfileLine::Kind::Key && active) {
            // try_emplace keeps the first value of a repeated key; the value stays untrimmed and
            // quoted until Text reads it.
            values_.try_emplace(section + "\n" + Lower(line.name), std::string(body.substr(line.valueAt)));
        }
    }
}

ProfileSnapshot ProfileSnapshot::Load(const std::string& path)
{
    return ProfileSnapshot(platform::ReadWholeFile(path).value_or(std::string()));
}

ProfileSnapshot ProfileSnapshot::LoadSection(const std::string& path, std::string_view section)
{
    std::ifstream in(path, std::ios::binary);
    std::string kept;  // the section's lines as they are in the file
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        const bool newline = !in.eof();
        std::string_view body = line;
        if (newline && !body.empty() && body.back() == '\r') body.remove_suffix(1);
        if (const auto name = platform::SectionName(body)) {
            // Any later header ends the kept text, so a second section of the same name is never
            // read.
            if (inside) break;
            inside = platform::SameName(*name, TrimBlanks(section));
        }
        if (!inside) continue;
        kept += line;
        if (newline) kept += '\n';
    }
    return ProfileSnapshot(kept);
}

std::optional<std::string> ProfileSnapshot::Text(std::string_view section, std::string_view key) const
{
    const auto found = values_.find(Index(section, key));
    if (found == values_.end()) return std::nullopt;
    return LibValue(found->second);
}

std::optional<long long> ProfileSnapshot::Int(std::string_view section, std::string_view key) const
{
    const auto text = Text(section, key);
    if (!text) return std::nullopt;
    return DecimalValue(*text);
}

}  // namespace signlink
