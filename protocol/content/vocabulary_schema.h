#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace protocol::content {

// The option vocabularies of the settings file (setup.cfg): the names the bench
// offers for actions, colours, fonts, speeds and stays. A name's position is the byte
// sent, so the sign's panel reads a position back through the same names.
enum class VocabularyList { Action, Color, FontEng, FontChn, Speed, Stay };

// [PROGRAM] LANGUAGE picks the names' language ("EN" or "CN"); without it the names
// ending in "_cn_i" are read (keys are matched without regard to case).
inline constexpr std::string_view kProgramSection = "PROGRAM";
inline constexpr std::string_view kLanguageKey = "LANGUAGE";
inline constexpr std::string_view kDefaultLanguage = "cn";
// Each vocabulary's section holds COUNT names; a missing name reads as "@".
inline constexpr std::string_view kCountKey = "COUNT";
inline constexpr std::string_view kMissingName = "@";
// The font sections also hold each font's code: FONT_VALUE_<i>, by default 256 for
// the ASCII fonts and 528 for the Asian ones.
inline constexpr std::string_view kFontValuePrefix = "FONT_VALUE_";
inline constexpr std::uint16_t kDefaultAsciiFont = 256;
inline constexpr std::uint16_t kDefaultAsianFont = 528;

// Where a vocabulary lives: its section, the prefix of its name keys, and whether the
// names carry the LANGUAGE value ("ACT_NAME_EN_3") or not ("FONT_NAME_3").
struct VocabularyKeys {
    std::string_view section;
    std::string_view namePrefix;
    bool languageVariant;
};
VocabularyKeys KeysOf(VocabularyList list);

// The key of the name at a position: "ACT_NAME_EN_3", "FONT_NAME_3".
std::string NameKey(VocabularyList list, std::string_view language, int position);
// The key of a font's code at a position: "FONT_VALUE_3".
std::string FontValueKey(int position);
// A font list's default code: 528 for FONTCHN, 256 otherwise.
std::uint16_t DefaultFontCode(VocabularyList list);

// How a program reads its settings: a number and a text, each with its fallback for
// an absent key.
class SettingsValues {
public:
    virtual ~SettingsValues() = default;
    virtual long long Number(std::string_view section, std::string_view key, long long fallback) const = 0;
    virtual std::string Text(std::string_view section, std::string_view key,
                             std::string_view fallback) const = 0;
};

// LANGUAGE, or kDefaultLanguage without it.
std::string ReadLanguage(const SettingsValues& settings);

// COUNT names of a vocabulary (at most maxCount).
std::vector<std::string> ReadVocabulary(const SettingsValues& settings, VocabularyList list,
                                        std::string_view language,
                                        long long maxCount = std::numeric_limits<long long>::max());

struct VocabularyFont {
    std::string name;  // "ASCII 8x16", "GB2312 16x16", ...
    long long code = 0;
    bool operator==(const VocabularyFont&) const = default;
};
// COUNT fonts of FONTENG or FONTCHN (at most maxCount): each name and code.
std::vector<VocabularyFont> ReadFonts(const SettingsValues& settings, VocabularyList list,
                                      long long maxCount = std::numeric_limits<long long>::max());

// A font's code at a position, or the list's default code.
long long ReadFontCode(const SettingsValues& settings, VocabularyList list, int position);

}  // namespace protocol::content
