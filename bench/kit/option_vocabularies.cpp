#include "bench/kit/option_vocabularies.h"

#include <QSignalBlocker>
#include <QStringList>
#include <array>
#include <optional>

#include "bench/fields/setup_text.h"

namespace kit {

VocabularyKeys KeysOf(OptionList list)
{
    switch (list) {
        case OptionList::Action:
            return {"ACTION", "ACT_NAME_", true};
        case OptionList::Color:
            return {"COLOR", "COLOR_NAME_", true};
        case OptionList::FontEng:
            return {"FONTENG", "FONT_NAME_", false};
        case OptionList::FontChn:
            return {"FONTCHN", "FONT_NAME_", false};
        case OptionList::Speed:
            return {"SPEED", "SPEED_NAME_", true};
        case OptionList::Stay:
            return {"STAY", "STAY_NAME_", true};
    }
    return {"ACTION", "ACT_NAME_", true};
}

std::vector<std::string> ReadVocabulary(const platform::Profile& settings, OptionList list,
                                        std::string_view language)
{
    const VocabularyKeys keys = KeysOf(list);
    std::vector<std::string> names;
    const int count = fields::ReadSetupInt(settings, keys.section, fields::kCountKey);
    for (int i = 0; i < count; ++i) {
        std::string key(keys.namePrefix);
        if (keys.languageVariant) {
            key += std::string(language) + "_";
        }
        key += std::to_string(i);
        names.push_back(fields::ReadSetupText(settings, keys.section, key, fields::kMissingName));
    }
    return names;
}

void FillOptionBoxes(std::initializer_list<OptionBox> boxes, const platform::Profile& settings)
{
    const std::string language = fields::ScriptLanguage(settings);
    // Each vocabulary is read once, however many boxes show it.
    std::array<std::optional<QStringList>, 6> read;
    for (const OptionBox& option : boxes) {
        std::optional<QStringList>& names = read[static_cast<std::size_t>(option.list)];
        if (!names) {
            names.emplace();
            for (const std::string& name : ReadVocabulary(settings, option.list, language))
                *names << QString::fromStdString(name);
        }
        const QSignalBlocker blocker(option.box);
        option.box.clear();
        option.box.addItems(*names);
        const int first = option.startSecond ? 1 : 0;
        option.box.setCurrentIndex(names->size() > first ? first : -1);
    }
}

}  // namespace kit
