/*
 * Names the settings keys of the vocabulary lists and reads the lists through SettingsValues.
 * KeysOf gives each list its section, its name prefix and whether its names vary by language.
 * NameKey, ReadVocabulary and ReadFonts build their keys from it. Fonts add a code read under
 * kFontValuePrefix, which falls back to the list's default font.
 */
#include "protocol/content/vocabulary_schema.h"

namespace protocol::content {

VocabularyKeys KeysOf(VocabularyList list)
{
    switch (list) {
        case VocabularyList::Action:
            return {"ACTION", "ACT_NAME_", true};
        case VocabularyList::Color:
            return {"COLOR", "COLOR_NAME_", true};
        case VocabularyList::FontEng:
            return {"FONTENG", "FONT_NAME_", false};
        case VocabularyList::FontChn:
            return {"FONTCHN", "FONT_NAME_", false};
        case VocabularyList::Speed:
            return {"SPEED", "SPEED_NAME_", true};
        case VocabularyList::Stay:
            return {"STAY", "STAY_NAME_", true};
    }
    // Reached only for a value outside the enumerators, which falls back to the action keys.
    return {"ACTION", "ACT_NAME_", true};
}

std::string NameKey(VocabularyList list, std::string_view language, int position)
{
    const VocabularyKeys keys = KeysOf(list);
    std::string key(keys.namePrefix);
    // Action, colour, speed and stay names carry the language: Color with language "EN" and
    // position 2 gives "COLOR_NAME_EN_2", while a font gives "FONT_NAME_2".
    if (keys.languageVariant) key += std::string(language) + "_";
    return key + std::to_string(position);
}

std::string FontValueKey(int position) { return std::string(kFontValuePrefix) + std::to_string(position); }

std::uint16_t DefaultFontCode(VocabularyList list)
{
    return list == VocabularyList::FontChn ? kDefaultAsianFont : kDefaultAsciiFont;
}

std::string ReadLanguage(const SettingsValues& settings)
{
    return settings.Text(kProgramSection, kLanguageKey, kDefaultLanguage);
}

std::vector<std::string> ReadVocabulary(const SettingsValues& settings, VocabularyList list,
                                        std::string_view language, long long maxCount)
{
    const std::string_view section = KeysOf(list).section;
    std::vector<std::string> names;
    // A count missing from the settings reads as 0 and gives an empty list; maxCount caps what is
    // read, so count 50 with maxCount 32 gives 32 names.
    const long long count = settings.Number(section, kCountKey, 0);
    for (long long i = 0; i < count && i < maxCount; ++i)
        names.push_back(settings.Text(section, NameKey(list, language, static_cast<int>(i)), kMissingName));
    return names;
}

std::vector<VocabularyFont> ReadFonts(const SettingsValues& settings, VocabularyList list, long long maxCount)
{
    const std::string_view section = KeysOf(list).section;
    std::vector<VocabularyFont> fonts;
    const long long count = settings.Number(section, kCountKey, 0);
    for (long long i = 0; i < count && i < maxCount; ++i) {
        const int position = static_cast<int>(i);
        // Font names do not vary by language, so the language passed is empty.
        fonts.push_back({settings.Text(section, NameKey(list, "", position), kMissingName),
                         ReadFontCode(settings, list, position)});
    }
    return fonts;
}

long long ReadFontCode(const SettingsValues& settings, VocabularyList list, int position)
{
    // A missing code falls back to the list's default: FontChn gets kDefaultAsianFont and every
    // other list kDefaultAsciiFont.
    return settings.Number(KeysOf(list).section, FontValueKey(position), DefaultFontCode(list));
}

}  // namespace protocol::content
