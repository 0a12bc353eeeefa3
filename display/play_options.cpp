/*
 * Turns a program's raw option codes into the PlayOptions the panel plays. InstOptionCodes and
 * WindowOptionCodes pull the codes out of INST option bytes or an event window header through the
 * protocol readers. ResolveOptions looks each position up in its vocabulary list and maps the name
 * it finds through the speed, colour and font-size readers here. An option that cannot be read is
 * noted in `problems` and replaced by a fallback, so resolution itself never fails. Speed and
 * colour names match only exactly, in English or Chinese.
 */
#include "display/play_options.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "display/action_effects.h"
#include "protocol/content/inst_options.h"
#include "protocol/content/markup_token.h"
#include "protocol/content/window_header.h"

namespace display {
namespace {

// The timing table's speeds (README): each name twice the LEDs a second of the next.
constexpr std::array<std::pair<const char*, int>, 10> kSpeeds{{{"Fastest", 128},
                                                               {"Fast", 64},
                                                               {"Medium", 32},
                                                               {"Slow", 16},
                                                               {"Slowest", 8},
                                                               {"最快", 128},
                                                               {"快", 64},
                                                               {"中", 32},
                                                               {"慢", 16},
                                                               {"最慢", 8}}};

// Black maps to Off but counts as known. ColourOfName can then tell it apart from an unknown name,
// which also returns Off.
constexpr std::array<std::pair<const char*, LedColour>, 16> kColours{{{"Red", LedColour::Red},
                                                                      {"Green", LedColour::Green},
                                                                      {"Yellow", LedColour::Yellow},
                                                                      {"Blue", LedColour::Blue},
                                                                      {"Pink", LedColour::Pink},
                                                                      {"Cyan", LedColour::Cyan},
                                                                      {"White", LedColour::White},
                                                                      {"Black", LedColour::Off},
                                                                      {"红色", LedColour::Red},
                                                                      {"绿色", LedColour::Green},
                                                                      {"黄色", LedColour::Yellow},
                                                                      {"蓝色", LedColour::Blue},
                                                                      {"粉色", LedColour::Pink},
                                                                      {"青色", LedColour::Cyan},
                                                                      {"白色", LedColour::White},
                                                                      {"黑色", LedColour::Off}}};

// The name at a position, or the first name with a problem noted.
const std::string* NameAt(const std::vector<std::string>& names, int position, const char* what,
                          std::vector<std::string>& problems)
{
    // A negative or too-large position is noted as a problem and the list's first name is used
    // instead: speed position 7 in a list of five plays the first speed. An empty list gives null,
    // and the caller keeps the PlayOptions default.
    if (position >= 0 && static_cast<std::size_t>(position) < names.size())
        return &names[static_cast<std::size_t>(position)];
    problems.push_back(std::string(what) + " position " + std::to_string(position) +
                       " is not in the vocabulary");
    return names.empty() ? nullptr : &names.front();
}

// Finds the vocabulary font with this code and reads the size from its name. A matching font whose
// name gives no size yields `fallback`, not the first font.
FontSize FontOfCode(const std::vector<Vocabulary::Font>& fonts, int code, FontSize fallback, const char* what,
                    std::vector<std::string>& problems)
{
    for (const Vocabulary::Font& font : fonts) {
        if (font.code != code) continue;
        const FontSize size = SizeOfFontName(font.name);
        if (size.height > 0) return size;
        problems.push_back(std::string(what) + " font \"" + font.name + "\" names no size");
        return fallback;
    }
    problems.push_back(std::string(what) + " font code " + std::to_string(code) +
                       " is not in the vocabulary");
    // For an unknown code, the first font is used if its name gives a size, and `fallback`
    // otherwise.
    if (!fonts.empty() && SizeOfFontName(fonts.front().name).height > 0)
        return SizeOfFontName(fonts.front().name);
    return fallback;
}

}  // namespace

// Only the bytes from kInstKeptFrom on are read, the ones the sign keeps.
OptionCodes InstOptionCodes(std::span<const std::uint8_t> options)
{
    const protocol::content::InstOptions inst =
        protocol::content::ReadInstOptions(options, protocol::content::kInstKeptFrom);
    OptionCodes codes;
    codes.seconds = inst.seconds;
    codes.colour = inst.colour;
    codes.asianFont = inst.asianFont;
    codes.asciiFont = inst.asciiFont;
    codes.stay = inst.stay;
    codes.action = inst.action;
    codes.speed = inst.speed;
    return codes;
}

// A window header carries no seconds, so `seconds` stays 0, which means one run. The fonts come
// from the window's own fields.
OptionCodes WindowOptionCodes(std::span<const std::uint8_t> options, int asciiFont, int asianFont)
{
    const protocol::content::WindowHeader header =
        protocol::content::ReadWindowHeader(options, protocol::content::kWindowKeptFrom);
    OptionCodes codes;
    codes.action = header.action;
    codes.speed = header.speed;
    codes.stay = header.stay;
    codes.colour = header.colour;
    codes.asciiFont = asciiFont;
    codes.asianFont = asianFont;
    return codes;
}

// Exact, case-sensitive match: "fast" gives 0.
int SpeedOfName(const std::string& name)
{
    for (const auto& [known, speed] : kSpeeds) {
        if (name == known) return speed;
    }
    return 0;
}

// `known` is set on both paths, so callers need not start it.
LedColour ColourOfName(const std::string& name, bool& known)
{
    for (const auto& [n, colour] : kColours) {
        if (name == n) {
            known = true;
            return colour;
        }
    }
    known = false;
    return LedColour::Off;
}

// For "ASCII 8x16" the last word is "8x16": the 'x' is at 1, w parses as 8 ending at the 'x', and
// h parses as 16 ending at the string's end, giving {8, 16}. "x16", "16x", "8x16b" and "40x16" all
// give {0, 0}.
FontSize SizeOfFontName(const std::string& name)
{
    // The last word "WxH".
    const std::size_t space = name.find_last_of(' ');
    const std::string word = space == std::string::npos ? name : name.substr(space + 1);
    const std::size_t x = word.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= word.size()) return {0, 0};
    char* end = nullptr;
    const long w = std::strtol(word.c_str(), &end, 10);
    // The width must end exactly at the 'x', so "8ax16" is rejected.
    if (end != word.c_str() + x) return {0, 0};
    const long h = std::strtol(word.c_str() + x + 1, &end, 10);
    if (*end != '\0' || w < 1 || w > 32 || h < 1 || h > 32) return {0, 0};
    return {static_cast<int>(w), static_cast<int>(h)};
}

// The LED colour is picked by the protocol colour's underlying value, so kLeds must follow that
// enum's order.
bool ColourOfCode(int code, LedColour& colour)
{
    using protocol::content::SignColour;
    const auto named = protocol::content::ColourOfCode(code);
    if (!named) return false;
    constexpr LedColour kLeds[] = {LedColour::Red,  LedColour::Green, LedColour::Yellow, LedColour::Blue,
                                   LedColour::Pink, LedColour::Cyan,  LedColour::White,  LedColour::Off};
    colour = kLeds[static_cast<int>(*named)];
    return true;
}

// Each option is resolved on its own. A bad one leaves its default or fallback and adds a problem,
// while the others still resolve.
PlayOptions ResolveOptions(const OptionCodes& codes, const Vocabulary& vocabulary)
{
    PlayOptions play;
    std::vector<std::string>& problems = play.problems;
    if (const std::string* name = NameAt(vocabulary.actions, codes.action, "action", problems)) {
        const std::optional<Action> action = ActionOfName(*name);
        // A name the panel cannot act out plays as Hold.
        play.action = action.value_or(Action::Hold);
        if (!action) problems.push_back("action \"" + *name + "\" is not one the panel plays; it holds");
    }
    if (const std::string* name = NameAt(vocabulary.speeds, codes.speed, "speed", problems)) {
        const int speed = SpeedOfName(*name);
        // An unknown speed name keeps the default of 128 LEDs a second.
        if (speed > 0)
            play.speed = speed;
        else
            problems.push_back("speed \"" + *name + "\" is not one the panel knows");
    }
    if (const std::string* name = NameAt(vocabulary.stays, codes.stay, "stay", problems))
        play.stayMs = std::atoi(name->c_str()) * 1000;
    if (const std::string* name = NameAt(vocabulary.colours, codes.colour, "colour", problems)) {
        bool known = false;
        const LedColour colour = ColourOfName(*name, known);
        // An unknown colour name keeps the default, Red.
        if (known)
            play.colour = colour;
        else
            problems.push_back("colour \"" + *name + "\" is not one of the sign's");
    }
    // With no usable font at all, ASCII falls back to 8 x 16.
    play.asciiFont = FontOfCode(vocabulary.asciiFonts, codes.asciiFont, {8, 16}, "ASCII", problems);
    // The Asian code may repeat the ASCII one ("Font Asian" not ticked): the ASCII size then.
    bool asianKnown = false;
    // The existing note means a square Asian cell as tall as the ASCII font: ASCII 8x16 gives
    // Asian 16x16.
    for (const Vocabulary::Font& font : vocabulary.asianFonts) asianKnown |= font.code == codes.asianFont;
    if (!asianKnown && codes.asianFont == codes.asciiFont) {
        play.asianFont = {play.asciiFont.height, play.asciiFont.height};
    } else {
        play.asianFont = FontOfCode(vocabulary.asianFonts, codes.asianFont, {16, 16}, "Asian", problems);
    }
    // Seconds 0 stays 0 ms, which means one run.
    play.secondsMs = codes.seconds * 1000;
    return play;
}

}  // namespace display
