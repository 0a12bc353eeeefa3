/*
 * Builds the dissector's data layouts and the constant list of command names. The seven layouts
 * backed by the protocol view come from its rows through ViewFields, which drops the envelope
 * rows; the rest are spelled out field by field, some with a named-value table. Reply fields begin
 * after the status byte, 11 frame bytes in (head 2, id 2, length 2, command 4, status 1). So
 * QVER's arm text at data offset 5 sits at frame offset 16, and its name at 71 sits at 82.
 * DataLayouts builds the vector once and returns it from then on.
 */
#include "protocol/data_layouts.h"

#include <array>

#include "protocol/frame_layout.h"

namespace protocol {
namespace {

// The size 25 must match the entries given. With fewer entries, the trailing ones would keep empty
// letters and names; with more, the code would not compile.
constexpr std::array<CommandName, 25> kCommandNames{{
    {"VRAM", "write a string variable in RAM"},
    {"VROM", "write a string variable in flash"},
    {"MRED", "read sign memory"},
    {"MWRD", "write sign memory"},
    {"INST", "store a text program"},
    {"PRAM", "select the running programs"},
    {"PLAY", "write the flash play table"},
    {"ALAS", "read program aliases"},
    {"GETX", "find empty program ids"},
    {"DELP", "delete a program"},
    {"DALL", "delete all programs"},
    {"EVEN", "event window operation"},
    {"TIME", "set the clock"},
    {"TCNT", "countdown timer"},
    {"BRIG", "brightness"},
    {"BAUD", "serial speed"},
    {"PWON", "display on or off"},
    {"STID", "show the sign id"},
    {"UPDT", "enter firmware update mode"},
    {"QVER", "read firmware versions"},
    {"GADC", "read the analogue inputs"},
    {"BEEP", "sound the beeper"},
    {"FONT", "list the fonts"},
    {"OGIF", "download an image page"},
    {"NONE", "no operation"},
}};

// Fields reach these value tables through their names span. The uint32_t value holds multi-byte
// values such as the OGIF page's 0xFEFE.
constexpr std::array<ValueName, 3> kProgramTypes{{{0x00, "normal"}, {0x01, "hiding"}, {0x02, "append"}}};
constexpr std::array<ValueName, 17> kBackgroundActions{{
    {0x00, "Hold (0x00-0x0f)"},
    {0xF1, "Hold Action 1"},
    {0xF2, "Hold Action 2"},
    {0xF3, "Hold Action 3"},
    {0xF4, "Hold Action Flash"},
    {0x10, "Red/Black"},
    {0x11, "Red/Red"},
    {0x12, "Red/Green"},
    {0x20, "Green/Black"},
    {0x22, "Green/Green"},
    {0x30, "Yellow/Black"},
    {0x31, "Yellow/Red"},
    {0x32, "Yellow/Green"},
    {0x41, "Blue/Red"},
    {0x50, "Pink/Black"},
    {0x60, "Cyan/Black"},
    {0x70, "White/Black"},
}};
constexpr std::array<ValueName, 3> kAliasQueries{
    {{0x00, "first of a listing"}, {0x10, "next of a listing"}, {0x20, "the running program"}}};
constexpr std::array<ValueName, 2> kImageFileTypes{{{0x85, "XGIF or XBMP"}, {0x86, "OGIF or OBMP"}}};
constexpr std::array<ValueName, 1> kImagePages{{{0xFEFE, "header page"}}};
constexpr std::array<ValueName, 2> kStartIdUse{{{0x00, "start id not used"}, {0x55, "start id used"}}};
constexpr std::array<ValueName, 2> kHiddenFlags{{{0x00, "shown"}, {0x01, "hidden"}}};
// The weekday byte of the TIME request runs from 0 for Sunday to 6 for Saturday.
constexpr std::array<ValueName, 7> kWeekdays{{{0, "Sunday"},
                                              {1, "Monday"},
                                              {2, "Tuesday"},
                                              {3, "Wednesday"},
                                              {4, "Thursday"},
                                              {5, "Friday"},
                                              {6, "Saturday"}}};
constexpr std::array<ValueName, 4> kMemories{
    {{0x00, "flash"}, {0x01, "Com1"}, {0x02, "Com2"}, {0x03, "Com5"}}};
// Only 0x55 has a name. Per the MWRD label, any other first byte is the address's top byte.
constexpr std::array<ValueName, 1> kWriteModes{{{0x55, "page write, fast flash clear 4K"}}};

// The data rows of one of the protocol view's layouts, as fields.
std::vector<DataField> ViewFields(int layout)
{
    // The layout indexes kFrameLayouts with no range check, so it must be 0 to kFrameLayoutCount -
    // 1; MakeLayouts passes only 0 to 5.
    const std::span<const LayoutRow> rows = kFrameLayouts[layout];
    std::vector<DataField> fields;
    // The loop skips the four envelope rows before the data and the two after it. For
    // kVariableRows' nine rows, i runs 4, 5 and 6, giving Variable ID, Data Length and Data.
    for (std::size_t i = kRowsBeforeData; i + kRowsAfterData < rows.size(); ++i) {
        const LayoutRow& row = rows[i];
        // Drops the two width characters and the spaces after them, so "01 Variable ID" gives
        // "Variable ID" and "x  Data" gives "Data". Every row text has at least two characters,
        // which substr needs.
        std::string_view label = row.text.substr(2);
        while (!label.empty() && label.front() == ' ') label.remove_prefix(1);
        // The width comes from the row's leading digits. The letter-led data row gets kRestOfData,
        // so "x  Data" takes every data byte left.
        fields.push_back({row.key, label, RowWidth(row.text, kRestOfData), row.show});
    }
    return fields;
}

// View-backed layouts always decode requests and record their view layout in viewLayout; the other
// layouts keep -1.
DataLayout ViewLayout(std::string_view command, std::string_view prefix, std::vector<std::uint8_t> firstBytes,
                      int layout)
{
    return {command, FrameSide::Request, prefix, std::move(firstBytes), ViewFields(layout), layout};
}

// One 20-byte alias record (2 + 1 + 16 + 1), shared by the ALAS and DELP replies so that both
// decode alike.
std::vector<DataField> AliasRecord()
{
    return {
        {"file_id", "File id", 2, FieldShow::Decimal},
        {"unused", "Not used", 1},
        {"name", "Program name", 16, FieldShow::Text},
        {"hidden", "Hidden flag", 1, FieldShow::Hex, kHiddenFlags},
    };
}

std::vector<DataLayout> MakeLayouts()
{
    // PRAM picks a layout by its first data byte. 0x10 takes the serial rows and 0x11 the exit
    // rows; any other byte, such as 0x01 or 0x00, falls to pram_file, whose firstBytes is empty.
    // VRAM and VROM share view layout 0 and the prefix "var".
    std::vector<DataLayout> layouts{
        ViewLayout("VRAM", "var", {}, 0),         ViewLayout("VROM", "var", {}, 0),
        ViewLayout("PRAM", "pram_sn", {0x10}, 1), ViewLayout("PRAM", "pram_exit", {0x11}, 2),
        ViewLayout("PRAM", "pram_file", {}, 3),   ViewLayout("PLAY", "play", {}, 4),
        ViewLayout("TCNT", "tcnt", {}, 5),
    };
    // The fixed fields take 33 bytes. The alias then takes as many bytes as alias_length holds,
    // and the text takes the rest. With alias_length 5, the alias is data bytes 33 to 37 and the
    // text starts at 38. The alias names alias_length through widthFrom, so that field must come
    // before it.
    layouts.push_back({"INST",
                       FrameSide::Request,
                       "inst",
                       {},
                       {
                           {"type", "Program type", 1, FieldShow::Hex, kProgramTypes},
                           {"file_id", "Start file id", 2, FieldShow::Decimal},
                           {"reserved1", "Reserved", 3, FieldShow::Bytes},
                           {"reserved2", "Reserved", 4, FieldShow::Bytes},
                           {"seconds", "Seconds (0: normal)", 2, FieldShow::Decimal},
                           {"reserved3", "Reserved", 1, FieldShow::Bytes},
                           {"alias_length", "Alias length", 1, FieldShow::Decimal},
                           {"fixed", "Fixed 01 00", 2, FieldShow::Hex},
                           {"colour", "Font colour", 1, FieldShow::Decimal},
                           {"asian_font", "Asian font code", 2, FieldShow::Hex},
                           {"ascii_font", "ASCII font code", 2, FieldShow::Hex},
                           {"reserved4", "Reserved", 2, FieldShow::Bytes},
                           {"stay", "Stay", 1, FieldShow::Decimal},
                           {"action", "Action", 1, FieldShow::Decimal},
                           {"background", "Background action", 1, FieldShow::Hex, kBackgroundActions},
                           {"speed", "Speed", 1, FieldShow::Decimal},
                           {"reserved5", "Reserved", 4, FieldShow::Bytes},
                           {"content_length", "Alias and text length", 2, FieldShow::Decimal},
                           {"alias", "Alias", kWidthFromField, FieldShow::Text, {}, "alias_length"},
                           {"text", "Text", kRestOfData, FieldShow::Text},
                       }});
    // A four-byte request made of a query kind, the start-id-used flag (0x55 or 0x00) and a
    // two-byte start id.
    layouts.push_back({"ALAS",
                       FrameSide::Request,
                       "alas",
                       {},
                       {
                           {"query", "Query", 1, FieldShow::Hex, kAliasQueries},
                           {"start_used", "Start id used", 1, FieldShow::Hex, kStartIdUse},
                           {"start_id", "Start id", 2, FieldShow::Decimal},
                       }});
    // Both replies use the prefix "alias", so their fields share the signframe.alias names.
    layouts.push_back({"ALAS", FrameSide::Reply, "alias", {}, AliasRecord()});
    layouts.push_back({"DELP", FrameSide::Reply, "alias", {}, AliasRecord()});
    layouts.push_back({"DELP",
                       FrameSide::Request,
                       "delp",
                       {},
                       {
                           {"reserved", "Reserved", 2, FieldShow::Bytes},
                           {"file_id", "File id", 2, FieldShow::Decimal},
                       }});
    // A six-byte request; its three-byte reply carries a free file id after one unused byte.
    layouts.push_back({"GETX",
                       FrameSide::Request,
                       "getx",
                       {},
                       {
                           {"scale", "Scale", 1, FieldShow::Decimal},
                           {"reserved", "Reserved", 1, FieldShow::Bytes},
                           {"start_id", "Start id", 2, FieldShow::Decimal},
                           {"limit", "Limit", 2, FieldShow::Decimal},
                       }});
    layouts.push_back({"GETX",
                       FrameSide::Reply,
                       "getx",
                       {},
                       {
                           {"unused", "Not used", 1, FieldShow::Bytes},
                           {"free_id", "Free file id", 2, FieldShow::Decimal},
                       }});
    // A page of an image download: the header page (page FE FE) carries the
    // program's options, the others the file's bytes, as they are.
    layouts.push_back({"OGIF",
                       FrameSide::Request,
                       "ogif",
                       {},
                       {
                           {"program_id", "Program id", 2, FieldShow::Decimal},
                           {"page", "Page", 2, FieldShow::Hex, kImagePages},
                           {"pages", "Pages in all", 2, FieldShow::Decimal},
                           {"file_type", "File type", 1, FieldShow::Hex, kImageFileTypes},
                           {"count", "Bytes in the page", 1, FieldShow::Decimal},
                           {"bytes", "Page bytes", kRestOfData, FieldShow::Bytes},
                       }});
    // The image request before this has 8 fixed bytes ahead of its page bytes. This reply returns
    // the page at data offsets 3 and 4, after three unused bytes.
    layouts.push_back({"OGIF",
                       FrameSide::Reply,
                       "ogif",
                       {},
                       {
                           {"unused", "Not used", 3, FieldShow::Bytes},
                           {"page", "Page", 2, FieldShow::Hex, kImagePages},
                       }});
    // The versions a sign reports, each a zero-ended text at a fixed place of the reply
    // (the bench reads ARM at frame offset 16, SUB at 32, AVR at 40, the name at 82).
    layouts.push_back({"QVER",
                       FrameSide::Reply,
                       "qver",
                       {},
                       {
                           {"unused", "Not used", 5, FieldShow::Bytes},
                           {"arm", "ARM firmware", 16, FieldShow::Text},
                           {"sub", "SUB firmware", 8, FieldShow::Text},
                           {"avr", "AVR firmware", 8, FieldShow::Text},
                           {"reserved", "Reserved", 34, FieldShow::Bytes},
                           {"name", "Sign name", 16, FieldShow::Text},
                       }});
    // Ten bytes: kind, a count, six BCD clock fields (the year has two digits, so 0x24 reads as
    // 24), a weekday and a reserved byte.
    layouts.push_back({"TIME",
                       FrameSide::Request,
                       "time",
                       {},
                       {
                           {"kind", "Kind", 1, FieldShow::Hex},
                           {"count", "Clock bytes", 1, FieldShow::Decimal},
                           {"year", "Year (two digits)", 1, FieldShow::Bcd},
                           {"month", "Month", 1, FieldShow::Bcd},
                           {"day", "Day", 1, FieldShow::Bcd},
                           {"hour", "Hour", 1, FieldShow::Bcd},
                           {"minute", "Minute", 1, FieldShow::Bcd},
                           {"second", "Second", 1, FieldShow::Bcd},
                           {"weekday", "Weekday", 1, FieldShow::Hex, kWeekdays},
                           {"reserved", "Reserved", 1, FieldShow::Bytes},
                       }});
    // Six bytes: a memory byte, a three-byte address and a two-byte count of bytes to read.
    layouts.push_back({"MRED",
                       FrameSide::Request,
                       "mred",
                       {},
                       {
                           {"memory", "Memory", 1, FieldShow::Hex, kMemories},
                           {"address", "Address", 3, FieldShow::Hex},
                           {"count", "Byte count", 2, FieldShow::Decimal},
                       }});
    // The bytes read follow three unused bytes and run to the end of the data.
    layouts.push_back({"MRED",
                       FrameSide::Reply,
                       "mred",
                       {},
                       {
                           {"unused", "Not used", 3, FieldShow::Bytes},
                           {"bytes", "Bytes read", kRestOfData, FieldShow::Bytes},
                       }});
    // Unlike MRED there is no count: every byte after the four bytes of mode and address is data
    // to write.
    layouts.push_back({"MWRD",
                       FrameSide::Request,
                       "mwrd",
                       {},
                       {
                           {"mode", "Mode (or the address's top byte)", 1, FieldShow::Hex, kWriteModes},
                           {"address", "Address", 3, FieldShow::Hex},
                           {"bytes", "Bytes written", kRestOfData, FieldShow::Bytes},
                       }});
    return layouts;
}

}  // namespace

// The span views a constant array, so it stays valid for the whole run.
std::span<const CommandName> CommandNames() { return kCommandNames; }

const std::vector<DataLayout>& DataLayouts()
{
    // Built only on the first call. C++ runs a function-local static's initialisation once, even
    // when the first calls come at the same time, and every caller gets the same vector.
    static const std::vector<DataLayout> layouts = MakeLayouts();
    return layouts;
}

}  // namespace protocol
