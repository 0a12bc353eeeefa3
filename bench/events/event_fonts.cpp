/*
 * Reads the two font codes for event text from the settings; the Asian slot gets the ASCII code
 * unless the Asian box is ticked.
 */
#include "bench/events/event_fonts.h"

#include "bench/fields/font_codes.h"

namespace events {

EventFontCodes ReadEventFontCodes(const platform::Profile& settings, int asciiPosition, int asianPosition,
                                  bool asianTicked)
{
    EventFontCodes codes;
    codes.ascii = fields::FontCode(settings, fields::FontKind::Ascii, asciiPosition);
    codes.asian =
        asianTicked ? fields::FontCode(settings, fields::FontKind::Asian, asianPosition) : codes.ascii;
    return codes;
}

}  // namespace events
