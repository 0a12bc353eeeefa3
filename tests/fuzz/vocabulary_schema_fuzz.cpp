// Settings vocabularies: names stored under the schema's keys read back in their
// order, in any language, and fonts with their codes or the list's default.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "protocol/content/vocabulary_schema.h"
#include "tests/fuzz/fuzz_bytes.h"
#include "tests/fuzz/fuzz_check.h"

using namespace protocol::content;

namespace {

// Settings held in a map keyed by section and key, where an absent pair gives the fallback. Number
// parses the stored text with std::stoll, and the harness stores numbers only as std::to_string
// output.
class MapSource : public SettingsValues {
public:
    std::map<std::pair<std::string, std::string>, std::string> values;
    long long Number(std::string_view section, std::string_view key, long long fallback) const override
    {
        const auto it = values.find({std::string(section), std::string(key)});
        return it == values.end() ? fallback : std::stoll(it->second);
    }
    std::string Text(std::string_view section, std::string_view key, std::string_view fallback) const override
    {
        const auto it = values.find({std::string(section), std::string(key)});
        return it == values.end() ? std::string(fallback) : it->second;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);
    // One of six lists is chosen by the byte modulo 6, and the language is up to 4 bytes of text,
    // possibly empty.
    const auto list = static_cast<VocabularyList>(in.Byte() % 6);
    const std::string language = in.Text(4);
    const std::string section(KeysOf(list).section);
    MapSource settings;
    // The language is stored where ReadLanguage looks, so the check at the end expects it back
    // unchanged.
    settings.values[{std::string(kProgramSection), std::string(kLanguageKey)}] = language;
    std::vector<std::string> names;
    std::vector<VocabularyFont> fonts;
    // Between 0 and 15 entries; a count of 0 must read as empty vocabulary and empty fonts.
    const int count = in.Byte() % 16;
    for (int i = 0; i < count; ++i) {
        std::string name = in.Text(12);
        // A name that is not stored reads as "@"; a font without a code takes the default.
        if (name.empty()) {
            names.push_back(std::string(kMissingName));
        } else {
            settings.values[{section, NameKey(list, language, i)}] = name;
            names.push_back(name);
        }
        // A font code is either a fuzzed word from 0 to 65535 or the list's default. When the
        // first flag is 0, a second flag is consumed below.
        const long long code = in.Flag() ? static_cast<long long>(in.Word()) : DefaultFontCode(list);
        // A default code is stored only on a further flag, so ReadFonts sees both an absent key
        // and an explicit default, and must give the same result for each.
        if (code != DefaultFontCode(list) || in.Flag())
            settings.values[{section, FontValueKey(i)}] = std::to_string(code);
        fonts.push_back({name.empty() ? std::string(kMissingName) : name, code});
    }
    // The count is stored after the loop with its real value, so readers never see more entries
    // than were written.
    settings.values[{section, std::string(kCountKey)}] = std::to_string(count);

    FUZZ_CHECK(ReadLanguage(settings) == language);
    FUZZ_CHECK(ReadVocabulary(settings, list, language) == names);
    if (!KeysOf(list).languageVariant) FUZZ_CHECK(ReadFonts(settings, list) == fonts);
    // The limit runs from 0 to 19, and the expected size is the smaller of limit and count: a
    // limit of 5 with 12 names gives 5, and a limit of 19 with 3 names gives 3.
    const long long most = in.Byte() % 20;
    FUZZ_CHECK(ReadVocabulary(settings, list, language, most).size() ==
               static_cast<std::size_t>(std::min<long long>(most, count)));
    return 0;
}
