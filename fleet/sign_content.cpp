/*
 * Turns an API message into the bytes a sign stores. UTF-8 text becomes GBK, brace codes become
 * their byte sequences and option names become their positions in the vocabulary. All of it is
 * packed behind the INST options, with a hash alias that names the content. InstFrame and RunFrame
 * then wrap that data, and a fixed play table for the fleet's file id, into frames for one sign
 * id.
 */
#include "fleet/sign_content.h"

#include <algorithm>
#include <cstdio>

#include "platform/gbk.h"
#include "protocol/content/inst_options.h"
#include "protocol/content/markup_token.h"
#include "protocol/wire_frame.h"
#include "protocol/words.h"

namespace fleet {
namespace {

// Drops spaces and control bytes (at most 0x20) from both ends; such bytes inside the text are
// kept.
std::string_view TrimControl(std::string_view text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= 0x20) ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 0x20) --last;
    return text.substr(first, last - first);
}

// The position of a name in its list, the first entry for no name; nullopt for a name
// the list does not hold.
std::optional<std::uint8_t> Position(const std::vector<std::string>& names, const std::string& name)
{
    if (name.empty()) return 0;
    const auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) return std::nullopt;
    return static_cast<std::uint8_t>(it - names.begin());
}

std::string Known(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
    return list;
}

constexpr std::uint16_t kDefaultAsciiFont = 256;
constexpr std::uint16_t kDefaultAsianFont = 528;
constexpr std::size_t kAliasBytes = 16;
constexpr int kMaxBraceCode = 2047;

}  // namespace

// Copies bytes through except brace markup. "{{" gives a literal '{', and "{N}" with N from 0 to
// kMaxBraceCode gives BraceCodeBytes(N), so "A{12}B" is 'A', the bytes of code 12, then 'B'. An
// empty "{}" is code 0, and an out-of-range code such as {3000} clears the bytes and returns only
// the error.
ProgramBytes ProgramTextBytes(std::string_view gbkText)
{
    ProgramBytes out;
    bool open = false;
    std::string digits;
    for (char c : TrimControl(gbkText)) {
        const auto b = static_cast<std::uint8_t>(c);
        if (!open) {
            if (c == '{') {
                open = true;
                digits.clear();
            } else {
                out.bytes.push_back(b);
            }
        } else if (c == '{') {
            open = false;
            out.bytes.push_back(0x7B);
        } else if (c == '}') {
            open = false;
            const bool digitsOnly =
                std::all_of(digits.begin(), digits.end(), [](char d) { return d >= '0' && d <= '9'; });
            const long long v = digits.empty() ? 0 : (digitsOnly ? std::stoll(digits) : -1);
            if (v < 0 || v > kMaxBraceCode) {
                out.bytes.clear();
                out.error =
                    "the code {" + digits + "} is not a number from 0 to " + std::to_string(kMaxBraceCode);
                return out;
            }
            const auto code = protocol::content::BraceCodeBytes(static_cast<int>(v));
            out.bytes.insert(out.bytes.end(), code.begin(), code.end());
        } else if (digits.size() < 10) {
            digits.push_back(static_cast<char>('0' + (b & 0x0F)));
        } else {
            out.bytes.push_back(b);
        }
    }
    return out;
}

std::string ContentAlias(const std::vector<std::uint8_t>& bytes)
{
    // The loop is FNV-1a with its standard 64-bit offset basis and prime.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (std::uint8_t b : bytes) {
        hash ^= b;
        hash *= 0x100000001b3ULL;
    }
    char digits[17];
    // Masking to 60 bits leaves at most 15 hex digits, and %015 pads them to exactly 15. With the
    // "F" the alias is 16 characters, which is kAliasBytes.
    std::snprintf(digits, sizeof digits, "%015llX",
                  static_cast<unsigned long long>(hash & 0x0FFFFFFFFFFFFFFFULL));
    return std::string("F") + digits;
}

SignContent ComposeContent(const Message& message, const Vocabulary& vocabulary)
{
    SignContent out;
    const platform::TextConversion gbk = platform::Utf8ToGbk(message.text);
    // Checks run in this order, and the first failure returns with only error set: GBK encoding,
    // brace markup, length, option names, then font.
    if (!gbk.ok()) {
        out.error = "text: GBK cannot hold it (" + gbk.error + ")";
        return out;
    }
    const ProgramBytes text = ProgramTextBytes(gbk.bytes);
    if (!text.error.empty()) {
        out.error = "text: " + text.error;
        return out;
    }
    // The limit applies to the bytes after brace codes are expanded, not to the text as typed.
    if (text.bytes.size() > kMaxTextBytes) {
        out.error = "text: " + std::to_string(text.bytes.size()) + " bytes, one program carries at most " +
                    std::to_string(kMaxTextBytes);
        return out;
    }
    struct Choice {
        const char* field;
        const std::vector<std::string>& names;
        const std::string& name;
        std::uint8_t position = 0;
    };
    Choice choices[] = {{"action", vocabulary.actions, message.action},
                        {"speed", vocabulary.speeds, message.speed},
                        {"stay", vocabulary.stays, message.stay},
                        {"colour", vocabulary.colours, message.colour}};
    for (Choice& c : choices) {
        const auto position = Position(c.names, c.name);
        if (!position) {
            out.error =
                std::string(c.field) + ": unknown name \"" + c.name + "\" (known: " + Known(c.names) + ")";
            return out;
        }
        c.position = *position;
    }
    // Without a named font, each list's first entry is used, or the built-in default when that
    // list is empty.
    std::uint16_t asciiFont = vocabulary.asciiFonts.empty()
                                  ? kDefaultAsciiFont
                                  : static_cast<std::uint16_t>(vocabulary.asciiFonts[0].code);
    std::uint16_t asianFont = vocabulary.asianFonts.empty()
                                  ? kDefaultAsianFont
                                  : static_cast<std::uint16_t>(vocabulary.asianFonts[0].code);
    if (!message.font.empty()) {
        const auto named = [&](const std::vector<Vocabulary::Font>& fonts) {
            return std::find_if(fonts.begin(), fonts.end(),
                                [&](const auto& f) { return f.name == message.font; });
        };
        // A font name is looked up among the ASCII fonts first, then among the Asian fonts. A
        // match changes only that one font and leaves the other at its default.
        if (const auto a = named(vocabulary.asciiFonts); a != vocabulary.asciiFonts.end()) {
            asciiFont = static_cast<std::uint16_t>(a->code);
        } else if (const auto c = named(vocabulary.asianFonts); c != vocabulary.asianFonts.end()) {
            asianFont = static_cast<std::uint16_t>(c->code);
        } else {
            std::vector<std::string> names;
            for (const auto& f : vocabulary.asciiFonts) names.push_back(f.name);
            for (const auto& f : vocabulary.asianFonts) names.push_back(f.name);
            out.error = "font: unknown name \"" + message.font + "\" (known: " + Known(names) + ")";
            return out;
        }
    }
    // HOLD_FLASH must still be in the action list to pass the name check above; its action and
    // background bytes are then fixed here instead of taken from its position.
    const bool holdFlash = message.action == "HOLD_FLASH";
    // The options and text decide the alias; the alias field is filled in after.
    protocol::content::InstOptions options;
    options.programType = 0x00;  // a normal program
    options.startFileId = kFleetFileId;
    options.seconds = 0;  // "Normal"
    options.aliasLength = static_cast<std::uint8_t>(kAliasBytes);
    options.colour = choices[3].position;
    options.asianFont = asianFont;
    options.asciiFont = asciiFont;
    options.stay = choices[2].position;
    options.action = holdFlash ? 0x01 : choices[0].position;
    options.background = holdFlash ? 0xF4 : 0x00;
    options.speed = choices[1].position;
    // The length covers alias and text, so 30 bytes of text give 46.
    options.textLength = static_cast<std::uint16_t>(kAliasBytes + text.bytes.size());
    std::vector<std::uint8_t> d = protocol::content::WriteInstOptions(options);
    // The alias is hashed over the options and the text, without the alias itself. The same
    // message therefore always yields the same alias, and a change to an option or to the text
    // almost surely yields another.
    std::vector<std::uint8_t> hashed = d;
    hashed.insert(hashed.end(), text.bytes.begin(), text.bytes.end());
    out.alias = ContentAlias(hashed);
    // Final layout: the options, then the 16-character alias, then the text.
    d.insert(d.end(), out.alias.begin(), out.alias.end());
    d.insert(d.end(), text.bytes.begin(), text.bytes.end());
    out.instData = std::move(d);
    return out;
}

}  // namespace fleet

namespace fleet {

std::vector<std::uint8_t> InstFrame(std::uint16_t signId, const std::vector<std::uint8_t>& instData)
{
    // The content is the four letters INST followed by the data as ComposeContent built it.
    std::vector<std::uint8_t> content{'I', 'N', 'S', 'T'};
    content.insert(content.end(), instData.begin(), instData.end());
    return protocol::WireFrame(signId, content);
}

std::vector<std::uint8_t> RunFrame(std::uint16_t signId)
{
    // PRAM: enter, break the running program, the range kFleetFileId to itself,
    // group A, loop always, all the time.
    std::vector<std::uint8_t> content{'P', 'R', 'A', 'M', 0x01, 0x01, 0x00};
    protocol::PushWord(content, kFleetFileId);
    protocol::PushWord(content, kFleetFileId);
    content.insert(content.end(), {'A', 0x00, 0x00, 0x00});
    return protocol::WireFrame(signId, content);
}

}  // namespace fleet
