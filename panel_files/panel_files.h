#pragma once

#include <memory>
#include <optional>
#include <string>

#include "display/panel_fonts.h"
#include "display/vocabulary.h"

namespace panel_files {

// Where the panel's glyphs come from: Debian's unifont and xfonts-base.
struct PanelFontFiles {
    std::string unifont = "/usr/share/unifont/unifont.hex";
    std::string fixed5x7 = "/usr/share/fonts/X11/misc/5x7.pcf.gz";
    std::string fixed6x12 = "/usr/share/fonts/X11/misc/6x12.pcf.gz";
};

// Reads the three fonts; nullptr with a message naming the file (and the package
// that brings it) when one is missing or broken.
std::shared_ptr<const display::PanelFonts> LoadPanelFonts(const PanelFontFiles& files, std::string& error);

// The vocabulary of a settings file, or of the shipped one when path is empty;
// nullopt with a message when the file cannot be read.
std::optional<display::Vocabulary> LoadVocabulary(const std::string& path, std::string& error);

}  // namespace panel_files
