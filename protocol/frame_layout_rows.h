#pragma once

#include <array>
#include <span>
#include <string_view>

namespace protocol {

// The six field layouts of the protocol view, numbered 0 to 5 (0 is the default).
inline constexpr int kFrameLayoutCount = 6;

// How a field's value reads best.
enum class FieldShow { Decimal, Hex, Bcd, Text, Bytes };

// One row of a layout: the view's comment (its first two characters the width in
// bytes, a letter for the variable-width data row), and the field's key and look in
// the dissector. The envelope rows (head, id, length, command, check, end) are the
// frame's own fields there.
struct LayoutRow {
    std::string_view text;
    std::string_view key;
    FieldShow show = FieldShow::Hex;
};

inline constexpr LayoutRow kHeadRow{"02 Head", "head"};
inline constexpr LayoutRow kIdRow{"02 Sign ID", "id"};
inline constexpr LayoutRow kLongRow{"02 Long", "length"};
inline constexpr LayoutRow kCheckRow{"02 CRC or CheckSum (0xFFFF passby)", "check"};
inline constexpr LayoutRow kEndRow{"02 End", "end"};
// Rows before the data and after it: the same in every layout.
inline constexpr int kRowsBeforeData = 4;
inline constexpr int kRowsAfterData = 2;

inline constexpr std::array<LayoutRow, 9> kVariableRows{{
    kHeadRow,
    kIdRow,
    kLongRow,
    {"04 Cmd: VROM/VRAM", "command"},
    {"01 Variable ID", "variable_id", FieldShow::Decimal},
    {"01 Data Length", "data_length", FieldShow::Decimal},
    {"x  Data", "string", FieldShow::Bytes},
    kCheckRow,
    kEndRow,
}};
inline constexpr std::array<LayoutRow, 11> kPramSerialRows{{
    kHeadRow,
    kIdRow,
    kLongRow,
    {"04 Cmd: PRAM", "command"},
    {"01 Type 0x10:Program SN", "type"},
    {"01 Active Immediately", "active"},
    {"01 Mode", "mode", FieldShow::Decimal},
    {"02 Program Start", "start", FieldShow::Decimal},
    {"02 Program End", "end", FieldShow::Decimal},
    kCheckRow,
    kEndRow,
}};
inline constexpr std::array<LayoutRow, 11> kPramExitRows{{
    kHeadRow,
    kIdRow,
    kLongRow,
    {"04 Cmd: PRAM", "command"},
    {"01 Type 0x11:Exit Program", "type"},
    {"01 Active Immediately", "active"},
    {"01 No use", "unused1"},
    {"02 No use", "unused2"},
    {"02 No use", "unused3"},
    kCheckRow,
    kEndRow,
}};
inline constexpr std::array<LayoutRow, 12> kPramFileRows{{
    kHeadRow,
    kIdRow,
    kLongRow,
    {"04 Cmd: PRAM", "command"},
    {"01 0x1:Program,0x00:Empty", "type"},
    {"01 Active Immediately", "active"},
    {"01 Mode", "mode", FieldShow::Decimal},
    {"02 Program Start", "start", FieldShow::Decimal},
    {"02 Program End", "end", FieldShow::Decimal},
    {"01 Group", "group", FieldShow::Decimal},
    kCheckRow,
    kEndRow,
}};
inline constexpr std::array<LayoutRow, 13> kPlayRows{{
    kHeadRow,
    kIdRow,
    kLongRow,
    {"04 Cmd: PLAY", "command"},
    {"01 0x5A:Program,0x50:Empty", "type"},
    {"01 Active Immediately", "active"},
    {"02 Data length", "data_length", FieldShow::Decimal},
    {"01 Group", "group", FieldShow::Decimal},
    {"02 Number of data", "count", FieldShow::Decimal},
    {"02 Program Start", "start", FieldShow::Decimal},
    {"02 Program End", "end", FieldShow::Decimal},
    kCheckRow,
    kEndRow,
}};
inline constexpr std::array<LayoutRow, 8> kTcntRows{{
    kHeadRow,
    kIdRow,
    kLongRow,
    {"04 Cmd: TCNT", "command"},
    {"01 0,1,2,3,4", "mode", FieldShow::Decimal},
    {"03 BCD Time", "time", FieldShow::Bcd},
    kCheckRow,
    kEndRow,
}};

// Layout n of the protocol view.
inline constexpr std::array<std::span<const LayoutRow>, kFrameLayoutCount> kFrameLayouts{{
    kVariableRows,
    kPramSerialRows,
    kPramExitRows,
    kPramFileRows,
    kPlayRows,
    kTcntRows,
}};

}  // namespace protocol
