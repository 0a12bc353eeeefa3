/*
 * Checks how vocabulary lists map to settings sections and keys, and how names and font codes are
 * read from settings. MapSource holds the settings in memory instead of a file. ReadVocabulary
 * reads COUNT entries in the chosen language, and any gap becomes "@". ReadFonts pairs each name
 * with its code, or with the list's default code when none is set.
 */
#include "protocol/content/vocabulary_schema.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace protocol::content;

namespace {

// Settings as a map of "SECTION/KEY" to text; numbers read whole or take the fallback.
class MapSource : public SettingsValues {
public:
    explicit MapSource(std::map<std::string, std::string> values) : values_(std::move(values)) {}
    long long Number(std::string_view section, std::string_view key, long long fallback) const override
    {
        const auto it = values_.find(std::string(section) + "/" + std::string(key));
        // std::stoll throws on text that is no number, so a bad number fails the test by exception
        // rather than falling back.
        return it == values_.end() ? fallback : std::stoll(it->second);
    }
    std::string Text(std::string_view section, std::string_view key, std::string_view fallback) const override
    {
        const auto it = values_.find(std::string(section) + "/" + std::string(key));
        return it == values_.end() ? std::string(fallback) : it->second;
    }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace

TEST(VocabularySchema, KeysOfEachList)
{
    const struct {
        VocabularyList list;
        const char* section;
        const char* key;
    } cases[] = {
        {VocabularyList::Action, "ACTION", "ACT_NAME_EN_3"},
        {VocabularyList::Color, "COLOR", "COLOR_NAME_EN_3"},
        {VocabularyList::FontEng, "FONTENG", "FONT_NAME_3"},
        {VocabularyList::FontChn, "FONTCHN", "FONT_NAME_3"},
        {VocabularyList::Speed, "SPEED", "SPEED_NAME_EN_3"},
        {VocabularyList::Stay, "STAY", "STAY_NAME_EN_3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeysOf(c.list).section, c.section);
        // The language and index go into the name key, but the font lists use FONT_NAME with no
        // language part, as the FONTENG and FONTCHN cases show.
        EXPECT_EQ(NameKey(c.list, "EN", 3), c.key);
    }
    EXPECT_EQ(FontValueKey(2), "FONT_VALUE_2");
}

TEST(VocabularySchema, ReadsNamesInTheLanguageWithMissingOnesAsAt)
{
    const MapSource settings({{"PROGRAM/LANGUAGE", "EN"},
                              {"ACTION/COUNT", "3"},
                              {"ACTION/ACT_NAME_EN_0", "HOLD"},
                              {"ACTION/ACT_NAME_EN_2", "SNOW"},
                              {"ACTION/ACT_NAME_cn_0", "静止"}});
    EXPECT_EQ(ReadLanguage(settings), "EN");
    // With COUNT 3, the missing index 1 reads as "@". The "cn" name is ignored because only the
    // requested language is read.
    EXPECT_EQ(ReadVocabulary(settings, VocabularyList::Action, "EN"),
              (std::vector<std::string>{"HOLD", "@", "SNOW"}));
    // The last argument caps the count, here at 2 of the 3 entries.
    EXPECT_EQ(ReadVocabulary(settings, VocabularyList::Action, "EN", 2),
              (std::vector<std::string>{"HOLD", "@"}));
    // A list without COUNT gives no names at all.
    EXPECT_TRUE(ReadVocabulary(settings, VocabularyList::Speed, "EN").empty());
    // With no PROGRAM/LANGUAGE set, the language falls back to "cn".
    EXPECT_EQ(ReadLanguage(MapSource({})), "cn");
}

TEST(VocabularySchema, ReadsFontsWithTheirCodesOrTheListsDefault)
{
    const MapSource settings({{"FONTENG/COUNT", "2"},
                              {"FONTENG/FONT_NAME_0", "ASCII 5x7"},
                              {"FONTENG/FONT_VALUE_0", "257"},
                              {"FONTCHN/COUNT", "1"},
                              {"FONTCHN/FONT_NAME_0", "GB2312 16x16"}});
    EXPECT_EQ(ReadFonts(settings, VocabularyList::FontEng),
              (std::vector<VocabularyFont>{{"ASCII 5x7", 257}, {"@", 256}}));
    EXPECT_EQ(ReadFonts(settings, VocabularyList::FontChn),
              (std::vector<VocabularyFont>{{"GB2312 16x16", 528}}));
    // An index beyond COUNT still gives the list's default, 528 for FONTCHN.
    EXPECT_EQ(ReadFontCode(settings, VocabularyList::FontChn, 4), 528);
}
