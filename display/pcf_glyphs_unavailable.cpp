#include "display/pcf_glyphs.h"

namespace display {

// A build without FreeType (Windows) reads no PCF fonts.
std::optional<GlyphFont> ReadPcfGlyphs(std::span<const std::uint8_t>, std::string& error)
{
    error = "this build reads no PCF fonts (it has no FreeType)";
    return std::nullopt;
}

bool PcfGlyphsReadable() { return false; }

}  // namespace display
