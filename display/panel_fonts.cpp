/*
 * Picks a glyph for a size: the fixed fonts on an exact height, else Unifont, else U+FFFD.
 */
#include "display/panel_fonts.h"

namespace display {

const Glyph* PanelFonts::Find(char32_t code, const FontSize& size) const
{
    // The height check stops an empty font of height 0 from matching a size of 0.
    if (size.height == fixed5x7.Height() && size.height > 0) {
        if (const Glyph* glyph = fixed5x7.Find(code)) return glyph;
    }
    if (size.height == fixed6x12.Height() && size.height > 0) {
        if (const Glyph* glyph = fixed6x12.Find(code)) return glyph;
    }
    if (const Glyph* glyph = unifont.Find(code)) return glyph;
    return unifont.Find(0xFFFD);
}

}  // namespace display
