#pragma once

#include <QComboBox>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile.h"
#include "protocol/content/vocabulary_schema.h"

namespace kit {

// The option vocabularies of setup.cfg: the names the pages' drop-down lists offer
// for the actions, colours, fonts, speeds and stays. A list's position is the byte
// sent, so every page shows the same names in the same order.
using OptionList = protocol::content::VocabularyList;

// COUNT names of the vocabulary; a missing name reads as "@".
std::vector<std::string> ReadVocabulary(const platform::Profile& settings, OptionList list,
                                        std::string_view language);

// A drop-down list of a page and the vocabulary it shows. startSecond: the list
// starts on its second entry (none when it has fewer), the others on their first.
struct OptionBox {
    QComboBox& box;
    OptionList list;
    bool startSecond = false;
};

// Refills each of a page's boxes from setup.cfg in the script language. Signals are
// blocked: loading is not an operator's change.
void FillOptionBoxes(std::initializer_list<OptionBox> boxes, const platform::Profile& settings);

}  // namespace kit
