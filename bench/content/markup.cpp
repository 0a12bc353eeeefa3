/*
 * Produces the markup tokens the content pages insert for clock fields, colours, variables, icons
 * and character bitmaps, each written by WriteMarkup from a MarkupKind and a number. Callers pass
 * the zero-based position of the chosen combo entry. TimeFieldMarkup maps the positions of
 * DateEntries to clock tokens joined by fixed separators.
 */
#include "bench/content/markup.h"

#include "protocol/content/markup_token.h"

namespace content {

namespace {

using protocol::content::MarkupKind;
using protocol::content::WriteMarkup;

// The sign's colour codes for the COLOR vocabulary's positions (red, green, yellow,
// blue, pink, cyan, white); any other position is black.
int ColourCode(int position)
{
    using protocol::content::SignColour;
    const SignColour colour =
        position >= 0 && position < 7 ? static_cast<SignColour>(position) : SignColour::Black;
    return protocol::content::ColourCode(colour);
}

// The clock fields' markup.
std::string Clock(MarkupKind kind) { return WriteMarkup({kind, 0}); }

}  // namespace

std::vector<std::string> DateEntries()
{
    // The order of these entries is the position TimeFieldMarkup switches on, so adding or
    // reordering entries must also be done there.
    return {"日期:2015-12-31",
            "日期:2015/12/31",
            "日期:2015年12月31日",
            "时分秒:23:09:09",
            "时分秒:23:9:9",
            "时分秒:23时9分9秒",
            "星期"};
}

std::string TimeFieldMarkup(int position)
{
    switch (position) {
        case 0:
            // Each date case puts a literal "20" in front of the year token.
            return "20" + Clock(MarkupKind::Year) + "-" + Clock(MarkupKind::Month) + "-" +
                   Clock(MarkupKind::Day);
        case 1:
            return "20" + Clock(MarkupKind::Year) + "/" + Clock(MarkupKind::Month) + "/" +
                   Clock(MarkupKind::Day);
        case 2:
            return "20" + Clock(MarkupKind::Year) + "年" + Clock(MarkupKind::Month) + "月" +
                   Clock(MarkupKind::Day) + "日";
        case 3:
            return Clock(MarkupKind::Hour2) + ":" + Clock(MarkupKind::Minute2) + ":" +
                   Clock(MarkupKind::Second2);
        case 5:
            return Clock(MarkupKind::Hour) + "时" + Clock(MarkupKind::Minute) + "分" +
                   Clock(MarkupKind::Second) + "秒";
        case 6:
            return Clock(MarkupKind::Weekday);
        // Position 4 ("23:9:9") has no case of its own, so it shares the default with every
        // unknown position, using the unpadded Hour, Minute and Second tokens.
        default:
            return Clock(MarkupKind::Hour) + ":" + Clock(MarkupKind::Minute) + ":" +
                   Clock(MarkupKind::Second);
    }
}

std::string ProgramColourMarkup(int position)
{
    return WriteMarkup({MarkupKind::Colour, ColourCode(position)});
}

std::string RamVariableMarkup(int position) { return WriteMarkup({MarkupKind::RamVariable, position}); }

std::string FlashVariableMarkup(int position) { return WriteMarkup({MarkupKind::FlashVariable, position}); }

std::string IconMarkup(int position) { return WriteMarkup({MarkupKind::Icon, position}); }

std::string VariableColourMarkup(int position)
{
    // Position 0 is the sign's colour 1 here, unlike the program markup's [FC0].
    const int code = position == 0 ? 1 : ColourCode(position);
    return WriteMarkup({MarkupKind::VariableColour, code});
}

// Uses the same Icon kind as IconMarkup, so both functions give identical text for the same
// position.
std::string CharBitmapMarkup(int position) { return WriteMarkup({MarkupKind::Icon, position}); }

}  // namespace content
