/*
 * Turns a font box position into the code its text frames carry by reading setup.cfg through
 * SetupValues on each call, using the Asian or the ASCII vocabulary list by kind.
 */
#include "bench/fields/font_codes.h"

#include "bench/fields/setup_text.h"
#include "protocol/content/vocabulary_schema.h"

namespace fields {

std::uint16_t FontCode(const platform::Profile& settings, FontKind kind, int position)
{
    using protocol::content::VocabularyList;
    const long long code = protocol::content::ReadFontCode(
        SetupValues(settings), kind == FontKind::Asian ? VocabularyList::FontChn : VocabularyList::FontEng,
        position);
    return static_cast<std::uint16_t>(code & 0xFFFF);
}

}  // namespace fields
