#include "display/vocabulary.h"

#include "platform/profile_text.h"

namespace display {
namespace {

long long IntOr(const platform::ProfileText& text, std::string_view section, std::string_view key,
                long long fallback)
{
    const auto raw = text.Find(section, key);
    if (!raw) return fallback;
    try {
        return std::stoll(std::string(platform::TrimBlanks(*raw)), nullptr, 0);
    } catch (const std::exception&) {
        return fallback;
    }
}

std::vector<std::string> Names(const platform::ProfileText& text, std::string_view section,
                               const std::string& prefix)
{
    std::vector<std::string> names;
    const long long count = IntOr(text, section, "COUNT", 0);
    for (long long i = 0; i < count && i < 256; ++i)
        names.push_back(text.Find(section, prefix + std::to_string(i)).value_or("@"));
    return names;
}

std::vector<Vocabulary::Font> Fonts(const platform::ProfileText& text, std::string_view section, int fallback)
{
    std::vector<Vocabulary::Font> fonts;
    const long long count = IntOr(text, section, "COUNT", 0);
    for (long long i = 0; i < count && i < 256; ++i) {
        const std::string n = std::to_string(i);
        fonts.push_back({text.Find(section, "FONT_NAME_" + n).value_or("@"),
                         static_cast<int>(IntOr(text, section, "FONT_VALUE_" + n, fallback))});
    }
    return fonts;
}

}  // namespace

Vocabulary ParseVocabulary(std::string_view settingsText)
{
    const platform::ProfileText text(settingsText);
    // Without a LANGUAGE key the bench reads the names ending in "_cn_i".
    const std::string language = text.Find("PROGRAM", "LANGUAGE").value_or("cn");
    Vocabulary vocabulary;
    vocabulary.actions = Names(text, "ACTION", "ACT_NAME_" + language + "_");
    vocabulary.colours = Names(text, "COLOR", "COLOR_NAME_" + language + "_");
    vocabulary.speeds = Names(text, "SPEED", "SPEED_NAME_" + language + "_");
    vocabulary.stays = Names(text, "STAY", "STAY_NAME_" + language + "_");
    vocabulary.asciiFonts = Fonts(text, "FONTENG", 256);
    vocabulary.asianFonts = Fonts(text, "FONTCHN", 528);
    return vocabulary;
}

}  // namespace display
