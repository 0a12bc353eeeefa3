/*
 * Reads a PCF font's bytes through FreeType into a GlyphFont whose glyphs all share one fixed
 * cell. A first pass loads every glyph's 1-bit bitmap and measures the widest advance and the
 * deepest ascent and descent. A second pass walks the font's character map and copies each code's
 * ink into that cell, one 32-bit row per line with the leftmost pixel in bit 31. The library and
 * face are held by handles that release them on every return, and PcfGlyphsReadable reports true
 * in this build.
 */
#include "display/pcf_glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include <algorithm>
#include <cstring>
#include <memory>

namespace display {
namespace {

// The face handle is declared after the library handle in ReadPcfGlyphs, so the face is done
// before the library it belongs to.
struct LibraryRelease {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceRelease {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryHandle = std::unique_ptr<FT_LibraryRec_, LibraryRelease>;
using FaceHandle = std::unique_ptr<FT_FaceRec_, FaceRelease>;

// One glyph as the font stores it: its ink box placed against the origin.
struct StoredGlyph {
    // Columns from the pen origin to the ink's left edge; may be negative.
    int left = 0;
    // Rows of ink above the baseline (FreeType's bitmap_top).
    int ascent = 0;
    // The pen advance in whole pixels.
    int advance = 0;
    // Columns in the bitmap; the rows of `ink` are this wide.
    int width = 0;
    // Ink rows, top first; the row count minus `ascent` is the glyph's depth below the baseline.
    std::vector<std::vector<bool>> ink;
};

std::optional<StoredGlyph> LoadStored(FT_Face face, FT_UInt index)
{
    // Any glyph that is not a 1-bit bitmap is refused, and the caller then refuses the whole font.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return std::nullopt;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP || bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        return std::nullopt;
    StoredGlyph glyph;
    glyph.left = slot->bitmap_left;
    glyph.ascent = slot->bitmap_top;
    // The advance is 26.6 fixed point: an advance of 512 is 8 pixels.
    glyph.advance = static_cast<int>(slot->advance.x >> 6);
    glyph.width = static_cast<int>(bitmap.width);
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        // Rows are `pitch` bytes apart, which can be more than the width needs. Pixels are packed
        // high bit first, so x = 10 reads bit 5 of byte 1.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::vector<bool>& ink = glyph.ink.emplace_back(bitmap.width);
        for (unsigned x = 0; x < bitmap.width; ++x) ink[x] = (row[x / 8] >> (7 - x % 8)) & 1;
    }
    return glyph;
}

}  // namespace

std::optional<GlyphFont> ReadPcfGlyphs(std::span<const std::uint8_t> bytes, std::string& error)
{
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        error = "FreeType cannot start";
        return std::nullopt;
    }
    const LibraryHandle library(rawLibrary);
    // FreeType unpacks a gzip-compressed font itself.
    FT_Face rawFace = nullptr;
    // The face reads `bytes` in place, so they must stay alive while the face does. Here the face
    // is gone when this function returns.
    const bool opened =
        FT_New_Memory_Face(library.get(), bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &rawFace) == 0;
    // On failure rawFace is not handed to the handle.
    const FaceHandle face(opened ? rawFace : nullptr);
    if (!face || std::strcmp(FT_Get_Font_Format(face.get()), "PCF") != 0) {
        error = "not a PCF font";
        return std::nullopt;
    }
    // A font of another encoding than ISO 10646 is found by its own codes.
    if (!face->charmap && face->num_charmaps > 0) FT_Set_Charmap(face.get(), face->charmaps[0]);
    if (!face->charmap) {
        error = "the PCF font has no encodings";
        return std::nullopt;
    }

    // The cell: the widest advance, and the deepest ascent and descent of all glyphs.
    std::vector<StoredGlyph> stored;
    int cellWidth = 0, ascent = 0, descent = 0;
    // Every glyph index must load. One unreadable glyph fails the whole font, so the cell is
    // measured over all of them.
    for (FT_Long index = 0; index < face->num_glyphs; ++index) {
        auto glyph = LoadStored(face.get(), static_cast<FT_UInt>(index));
        if (!glyph) {
            error = "the PCF font's glyph " + std::to_string(index) + " cannot be read";
            return std::nullopt;
        }
        cellWidth = std::max(cellWidth, glyph->advance);
        ascent = std::max(ascent, glyph->ascent);
        // Depth below the baseline: a glyph of 12 rows with ascent 10 reaches 2 rows down.
        descent = std::max(descent, static_cast<int>(glyph->ink.size()) - glyph->ascent);
        stored.push_back(std::move(*glyph));
    }
    // The cell height is ascent plus descent: ascent 13 and descent 3 give 16 rows.
    GlyphFont font(ascent + descent);
    // A row is one 32-bit word, so the cell can be at most 32 pixels wide.
    if (cellWidth <= 0 || cellWidth > 32 || font.Height() <= 0) {
        error = "the PCF font's cell is not between 1 and 32 pixels wide";
        return std::nullopt;
    }

    FT_UInt index = 0;
    // FT_Get_Next_Char sets the index to 0 after the last code, which ends the loop. Codes are in
    // the selected charmap's encoding.
    for (FT_ULong code = FT_Get_First_Char(face.get(), &index); index != 0;
         code = FT_Get_Next_Char(face.get(), code, &index)) {
        const StoredGlyph& from = stored[index];
        Glyph glyph;
        glyph.width = cellWidth;
        glyph.height = font.Height();
        glyph.rows.assign(static_cast<std::size_t>(font.Height()), 0);
        for (std::size_t y = 0; y < from.ink.size(); ++y) {
            // Each glyph is aligned on the shared baseline: with font ascent 13 and glyph ascent
            // 10, its top ink row lands on cell row 3.
            const int cellY = ascent - from.ascent + static_cast<int>(y);
            if (cellY < 0 || cellY >= font.Height()) continue;
            for (int x = 0; x < from.width; ++x) {
                const int cellX = from.left + x;
                // Ink left of the origin or past the cell width is dropped; cellX 0 sets bit 31.
                if (from.ink[y][static_cast<std::size_t>(x)] && cellX >= 0 && cellX < cellWidth)
                    glyph.rows[static_cast<std::size_t>(cellY)] |= 1u << (31 - cellX);
            }
        }
        font.Add(static_cast<char32_t>(code), std::move(glyph));
    }
    return font;
}

// This build links FreeType.
bool PcfGlyphsReadable() { return true; }

}  // namespace display
