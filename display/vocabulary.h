#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace display {

// The option names of the bench's settings file (setup.cfg): the position of a name
// is the code the bench sends, so the panel reads a position back through the same
// names. Action, colour, speed and stay names are in the file's LANGUAGE.
struct Vocabulary {
    struct Font {
        std::string name;  // "ASCII 8x16", "GB2312 16x16", ...
        int code = 0;      // FONT_VALUE_i, as sent in the frames
    };
    std::vector<std::string> actions;
    std::vector<std::string> colours;
    std::vector<std::string> speeds;
    std::vector<std::string> stays;
    std::vector<Font> asciiFonts;
    std::vector<Font> asianFonts;
};

// The vocabulary in the text of a settings file; sections that are missing leave
// their lists empty.
Vocabulary ParseVocabulary(std::string_view settingsText);

// The shipped settings file's text (data/setup.cfg, built into signsim).
std::string_view ShippedSettingsText();

}  // namespace display
