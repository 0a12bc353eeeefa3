/*
 * Loads what the panel draws with: the Unifont hex font, which is always required; two PCF fonts
 * when this build can read them; a GBK table; and a vocabulary. Each failure returns nullptr or
 * nullopt and sets error to a message that names the file.
 */
#include "sim/panel/panel_files.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "display/pcf_glyphs.h"

namespace sim {
namespace {

std::optional<std::string> ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // nullopt only when the file cannot be opened; an empty file gives an empty string.
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::shared_ptr<const display::PanelFonts> WithGbk(std::shared_ptr<display::PanelFonts> fonts,
                                                   std::string& error)
{
    // The GBK table is built last on every success path, and an empty table fails the whole load.
    fonts->gbk = display::GbkTable::Build();
    if (fonts->gbk.Empty()) {
        error = "the C library has no GBK converter";
        return nullptr;
    }
    return fonts;
}

}  // namespace

std::shared_ptr<const display::PanelFonts> LoadPanelFonts(const PanelFontFiles& files, std::string& error)
{
    auto fonts = std::make_shared<display::PanelFonts>();
    const auto hex = ReadWhole(files.unifont);
    if (!hex) {
        error = "cannot read the font " + files.unifont + " (Debian package unifont)";
        return nullptr;
    }
    std::string why;
    auto unifont = display::GlyphFont::FromUnifontHex(*hex, why);
    if (!unifont) {
        error = "the font " + files.unifont + " is broken: " + why;
        return nullptr;
    }
    fonts->unifont = std::move(*unifont);
    // A build that reads no PCF fonts draws the small ASCII sizes with Unifont, scaled.
    if (!display::PcfGlyphsReadable()) return WithGbk(std::move(fonts), error);
    // Each pair binds a file path to the field it fills, so both PCF fonts go through the same
    // read and parse steps.
    for (auto [path, font] :
         {std::pair{&files.fixed5x7, &fonts->fixed5x7}, std::pair{&files.fixed6x12, &fonts->fixed6x12}}) {
        const auto bytes = ReadWhole(*path);
        if (!bytes) {
            error = "cannot read the font " + *path + " (Debian package xfonts-base)";
            return nullptr;
        }
        const std::vector<std::uint8_t> data(bytes->begin(), bytes->end());
        auto pcf = display::ReadPcfGlyphs(data, why);
        if (!pcf) {
            error = "the font " + *path + " is broken: " + why;
            return nullptr;
        }
        *font = std::move(*pcf);
    }
    return WithGbk(std::move(fonts), error);
}

std::optional<display::Vocabulary> LoadVocabulary(const std::string& path, std::string& error)
{
    // An empty path means the vocabulary comes from the text shipped with the program.
    if (path.empty()) return display::ParseVocabulary(display::ShippedSettingsText());
    const auto text = ReadWhole(path);
    if (!text) {
        error = "cannot read the vocabulary " + path;
        return std::nullopt;
    }
    return display::ParseVocabulary(*text);
}

}  // namespace sim
