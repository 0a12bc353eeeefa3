/*
 * Reads the option-name lists out of a settings text. The text is parsed once into a ProfileText
 * and wrapped in TextValues, so the protocol's vocabulary readers can ask for numbers and strings
 * by section and key. The language is read first, then each list is read in turn. Name lists come
 * back as plain strings, and the font lists keep each name with its numeric code.
 */
#include "display/vocabulary.h"

#include "platform/profile_text.h"
#include "protocol/content/vocabulary_schema.h"

namespace display {
namespace {

// Parses in base 0, so "0x10" gives 16 and "010" gives 8. A missing key, or text stoll rejects or
// cannot fit, gives the fallback. Trailing characters after the digits are ignored, since stoll
// reads only a leading number.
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

// The settings text as the vocabularies' reader sees it: numbers as IntOr reads them.
class TextValues : public protocol::content::SettingsValues {
public:
    explicit TextValues(const platform::ProfileText& text) : text_(text) {}
    long long Number(std::string_view section, std::string_view key, long long fallback) const override
    {
        return IntOr(text_, section, key, fallback);
    }
    std::string Text(std::string_view section, std::string_view key, std::string_view fallback) const override
    {
        // A missing key yields a copy of the fallback; a present value is returned as Find gives
        // it.
        return text_.Find(section, key).value_or(std::string(fallback));
    }

private:
    const platform::ProfileText& text_;
};

// A vocabulary longer than this is no settings file's: the rest is not read.
constexpr long long kMostNames = 256;

std::vector<Vocabulary::Font> Fonts(const protocol::content::SettingsValues& source,
                                    protocol::content::VocabularyList list)
{
    std::vector<Vocabulary::Font> fonts;
    for (const protocol::content::VocabularyFont& font :
         protocol::content::ReadFonts(source, list, kMostNames))
        fonts.push_back({font.name, static_cast<int>(font.code)});
    return fonts;
}

}  // namespace

Vocabulary ParseVocabulary(std::string_view settingsText)
{
    using protocol::content::VocabularyList;
    const platform::ProfileText text(settingsText);
    const TextValues source(text);
    // The language is read before any list because the action, colour, speed and stay names are
    // chosen by it; the font lists are read without it.
    const std::string language = protocol::content::ReadLanguage(source);
    const auto names = [&](VocabularyList list) {
        return protocol::content::ReadVocabulary(source, list, language, kMostNames);
    };
    Vocabulary vocabulary;
    vocabulary.actions = names(VocabularyList::Action);
    vocabulary.colours = names(VocabularyList::Color);
    vocabulary.speeds = names(VocabularyList::Speed);
    vocabulary.stays = names(VocabularyList::Stay);
    vocabulary.asciiFonts = Fonts(source, VocabularyList::FontEng);
    vocabulary.asianFonts = Fonts(source, VocabularyList::FontChn);
    return vocabulary;
}

}  // namespace display
