/*
 * Fills a page's drop-down lists from the option vocabularies of setup.cfg. FillOptionBoxes caches
 * each list's names by its OptionList index, so boxes sharing a vocabulary cause only one read.
 */
#include "bench/kit/option_vocabularies.h"

#include <QSignalBlocker>
#include <QStringList>
#include <array>
#include <optional>

#include "bench/fields/setup_text.h"

namespace kit {

std::vector<std::string> ReadVocabulary(const platform::Profile& settings, OptionList list,
                                        std::string_view language)
{
    return protocol::content::ReadVocabulary(fields::SetupValues(settings), list, language);
}

void FillOptionBoxes(std::initializer_list<OptionBox> boxes, const platform::Profile& settings)
{
    const std::string language = fields::ScriptLanguage(settings);
    // Each vocabulary is read once, however many boxes show it.
    std::array<std::optional<QStringList>, 6> read;
    for (const OptionBox& option : boxes) {
        // The cache has six slots indexed by the list's enum value, so every OptionList value must
        // stay below six.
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
        // With startSecond and a one-name list, first is 1 and size is 1, so the index is -1 and
        // nothing is selected; an empty list also gets -1.
        option.box.setCurrentIndex(names->size() > first ? first : -1);
    }
}

}  // namespace kit
