#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace display {

// A character's bitmap: rows top first, pixel x of a row at bit (31 - x).
struct Glyph {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rows;
    bool Lit(int x, int y) const { return (rows[static_cast<std::size_t>(y)] >> (31 - x)) & 1u; }
};

// The glyphs of one font by Unicode code point, all of one height.
class GlyphFont {
public:
    GlyphFont() = default;
    explicit GlyphFont(int height) : height_(height) {}

    int Height() const { return height_; }
    const Glyph* Find(char32_t code) const;
    std::size_t Size() const { return glyphs_.size(); }
    void Add(char32_t code, Glyph glyph) { glyphs_[code] = std::move(glyph); }

    // GNU Unifont's .hex text: "XXXX:" and 32 hex digits (8 x 16) or 64 (16 x 16) a line.
    static std::optional<GlyphFont> FromUnifontHex(std::string_view text, std::string& error);

private:
    int height_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace display
