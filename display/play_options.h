#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "display/led_frame.h"
#include "display/vocabulary.h"

namespace display {

// What a program does on the panel. The README's timing table says frame by frame.
enum class Action {
    Hold,
    MoveLeft,
    MoveRight,
    MoveUp,
    MoveDown,
    ScrollLeft,
    ScrollUp,
    Snow,
    Twinkle,
    HoldFlash
};

struct FontSize {
    int width = 8;
    int height = 16;
    bool operator==(const FontSize&) const = default;
};

// A program's options as the panel plays them, read through the vocabulary.
struct PlayOptions {
    Action action = Action::Hold;
    int speed = 128;  // LEDs a second
    int stayMs = 0;
    LedColour colour = LedColour::Red;
    FontSize asciiFont;
    FontSize asianFont{16, 16};
    int secondsMs = 0;  // the program's "Seconds": 0 for one run
    // Options the panel could not read (an unknown position, a font code that is
    // not in the vocabulary); each is played as the first entry of its list.
    std::vector<std::string> problems;
};

// The positions and codes of a program's options.
struct OptionCodes {
    int action = 0;
    int speed = 0;
    int stay = 0;
    int colour = 0;
    int asciiFont = 256;
    int asianFont = 528;
    int seconds = 0;
};

// The options of a text program: the INST option bytes the sign keeps (offsets 3 to 30).
OptionCodes InstOptionCodes(std::span<const std::uint8_t> options);
// The options of an event window: its header bytes 7 to 15 and its font codes.
OptionCodes WindowOptionCodes(std::span<const std::uint8_t> options, int asciiFont, int asianFont);

PlayOptions ResolveOptions(const OptionCodes& codes, const Vocabulary& vocabulary);

// The speed of a speed name in LEDs a second; 0 for a name the panel does not know.
int SpeedOfName(const std::string& name);
// The colour of a colour name (English or Chinese); Off for black and unknown names.
LedColour ColourOfName(const std::string& name, bool& known);
// The size written in a font name ("ASCII 8x16" is 8 x 16); nullopt-like {0,0} when none.
FontSize SizeOfFontName(const std::string& name);

// The LED colour of an [FCn] colour code; false for a code that names no colour.
bool ColourOfCode(int code, LedColour& colour);

}  // namespace display
