/*
 * Looks glyphs up by code point and parses Unifont hex text into a font 16 pixels high. Each
 * non-blank line gives one glyph. The first bad line stops the parse, with its number written into
 * error and nullopt returned.
 */
#include "display/glyph_font.h"

#include <charconv>

#include "protocol/hex_byte.h"

namespace display {

const Glyph* GlyphFont::Find(char32_t code) const
{
    const auto it = glyphs_.find(code);
    // The result is null when the font has no glyph for the code.
    return it == glyphs_.end() ? nullptr : &it->second;
}

std::optional<GlyphFont> GlyphFont::FromUnifontHex(std::string_view text, std::string& error)
{
    GlyphFont font;
    font.height_ = 16;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line with no newline is still read, and the text is then emptied.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        // Handles CRLF line ends.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::size_t colon = line.find(':');
        std::uint32_t code = 0;
        const std::string_view digits =
            line.substr(colon == std::string_view::npos ? line.size() : colon + 1);
        // The code must be hex digits filling everything before the colon.
        const bool codeOk =
            colon != std::string_view::npos &&
            std::from_chars(line.data(), line.data() + colon, code, 16).ptr == line.data() + colon;
        if (!codeOk || (digits.size() != 32 && digits.size() != 64)) {
            error = "line " + std::to_string(lineNumber) + " is not a Unifont glyph";
            return std::nullopt;
        }
        Glyph glyph;
        // 32 digits make an 8-wide glyph and 64 make a 16-wide one, so perRow is 2 or 4 digits.
        glyph.width = digits.size() == 32 ? 8 : 16;
        glyph.height = 16;
        glyph.rows.resize(16);
        const std::size_t perRow = static_cast<std::size_t>(glyph.width / 4);
        for (std::size_t row = 0; row < 16; ++row) {
            std::uint32_t bits = 0;
            for (std::size_t k = 0; k < perRow; ++k) {
                const int d = protocol::HexDigitValue(digits[row * perRow + k]);
                if (d < 0) {
                    error = "line " + std::to_string(lineNumber) + " has a character that is no hex digit";
                    return std::nullopt;
                }
                bits = bits << 4 | static_cast<std::uint32_t>(d);
            }
            // Left-aligns the row at bit 31 as Glyph::Lit expects: an 8-wide row 0x3C becomes
            // 0x3C000000.
            glyph.rows[row] = bits << (32 - glyph.width);
        }
        // A repeated code keeps the glyph of its last line.
        font.glyphs_[static_cast<char32_t>(code)] = std::move(glyph);
    }
    // Text of only blank lines is an error too.
    if (font.glyphs_.empty()) {
        error = "no glyphs";
        return std::nullopt;
    }
    return font;
}

}  // namespace display
