/*
 * Builds the INST frame for one text program from the Send Text page's options, and turns that
 * page's combo entries into option bytes. BuildInstFrame cuts the alias with SentAlias and checks
 * alias plus text against the frame limit. It then fills the protocol's option header and appends
 * the alias and then the text after it.
 */
#include "bench/content/inst_frame.h"

#include <algorithm>

#include "bench/fields/integer_field.h"
#include "protocol/content/inst_options.h"
#include "protocol/hex_byte.h"
#include "protocol/wire_frame.h"

namespace content {

namespace {

// Position -1 becomes 0xFF, and other positions keep only their low byte.
std::uint8_t Position(int position) { return position < 0 ? 0xFF : static_cast<std::uint8_t>(position); }

// An entry's digit that is no hex digit counts as 0, as the entries were always read.
int EntryDigit(char c) { return std::max(protocol::HexDigitValue(c), 0); }

}  // namespace

std::string SentAlias(std::string_view gbkAlias)
{
    // Walk the double-byte characters so a cut at 16 never keeps a lone lead byte.
    std::size_t end = 0;
    while (end < gbkAlias.size()) {
        const auto b = static_cast<std::uint8_t>(gbkAlias[end]);
        // A byte from 0x81 to 0xFE starts a two-byte character when a following byte exists.
        // Example: 15 ASCII bytes then a double-byte character give end 15 and width 2, and 17 is
        // over 16, so the alias is cut to 15 bytes.
        const std::size_t width = (b >= 0x81 && b <= 0xFE && end + 1 < gbkAlias.size()) ? 2 : 1;
        if (end + width > static_cast<std::size_t>(kMaxAliasBytes)) break;
        end += width;
    }
    return std::string(gbkAlias.substr(0, end));
}

FrameBuild BuildInstFrame(const InstOptions& options)
{
    const std::string alias = SentAlias(options.alias);
    const int m = static_cast<int>(alias.size());
    const int n = static_cast<int>(options.text.size());
    // For example, a 16-byte alias with 210 bytes of text holds 226 bytes, which is refused as too
    // long by 8.
    if (m + n > kMaxInstAliasAndText) {
        return {{},
                "INST: alias and text hold " + std::to_string(m + n) + " bytes, too long by " +
                    std::to_string(m + n - kMaxInstAliasAndText) + " (a frame carries at most " +
                    std::to_string(kMaxInstAliasAndText) + ")"};
    }
    protocol::content::InstOptions head;
    // Only types 1 and 2 keep their value; any other type is sent as 00.
    head.programType = options.programType == 1 ? 0x01 : options.programType == 2 ? 0x02 : 0x00;
    head.startFileId = options.startFileId;
    head.seconds = options.seconds;
    head.aliasLength = static_cast<std::uint8_t>(m);
    head.colour = Position(options.colour);
    head.asianFont = options.asianFont;
    head.asciiFont = options.asciiFont;
    head.stay = Position(options.stay);
    // holdFlash overrides the chosen action and background with 01 and F4.
    head.action = options.holdFlash ? 0x01 : Position(options.action);
    head.background = options.holdFlash ? 0xF4 : options.background;
    head.speed = Position(options.speed);
    // textLength counts alias and text together, which is why the option header carries the alias
    // length separately.
    head.textLength = static_cast<std::uint16_t>(m + n);
    std::vector<std::uint8_t> data = protocol::content::WriteInstOptions(head);
    data.reserve(data.size() + static_cast<std::size_t>(m + n));
    data.insert(data.end(), alias.begin(), alias.end());
    data.insert(data.end(), options.text.begin(), options.text.end());
    return {*protocol::BenchFrame(options.signId, "INST", data), {}};
}

std::uint8_t BackgroundByte(std::string_view entry)
{
    if (entry.size() < 4) return 0x00;
    // "0xF4: Hold Action Flash" reads 'F' and '4', giving 15 * 16 + 4 = 0xF4; an entry shorter
    // than four characters gives 0.
    return static_cast<std::uint8_t>(EntryDigit(entry[2]) * 16 + EntryDigit(entry[3]));
}

std::optional<std::uint16_t> SecondsValue(std::string_view entry)
{
    if (entry == "Normal") return 0;
    const auto value = fields::ParseIntegerField(entry, fields::LeadingBlanks::Refuse).value;
    if (!value) return std::nullopt;
    // Only the low 16 bits are kept, so 65537 is sent as 1.
    return static_cast<std::uint16_t>(*value & 0xFFFF);
}

std::vector<std::string> BackgroundEntries()
{
    return {"0x00: Hold (0x00-0x0f)",  "0xF1: Hold Action 1", "0xF2: Hold Action 2", "0xF3: Hold Action 3",
            "0xF4: Hold Action Flash", "0x10: Red/Black",     "0x11: Red/Red",       "0x12: Red/Green",
            "0x20: Green/Black",       "0x22: Green/Green",   "0x30: Yellow/Black",  "0x31: Yellow/Red",
            "0x32: Yellow/Green",      "0x41: Blue/Red",      "0x50: Pink/Black",    "0x60: Cyan/Black",
            "0x70: White/Black"};
}

std::vector<std::string> SecondsEntries()
{
    return {"Normal", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "30", "60", "90"};
}

}  // namespace content
