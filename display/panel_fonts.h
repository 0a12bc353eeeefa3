#pragma once

#include "display/gbk_table.h"
#include "display/glyph_font.h"
#include "display/play_options.h"

namespace display {

// The glyphs the panel draws with: GNU Unifont for the 16-pixel sizes (scaled for
// 24 and 32), misc-fixed 5x7 and 6x12 for the small ASCII sizes, and GBK's table.
struct PanelFonts {
    GlyphFont unifont;
    GlyphFont fixed5x7;
    GlyphFont fixed6x12;
    GbkTable gbk;

    // The glyph to draw a character in a size: the small fixed fonts for their own
    // height, else Unifont; Unifont's replacement character when none has it.
    const Glyph* Find(char32_t code, const FontSize& size) const;
};

}  // namespace display
