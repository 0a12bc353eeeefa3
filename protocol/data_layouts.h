#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "protocol/frame_layout_rows.h"

namespace protocol {

// A command's four letters and what it does.
struct CommandName {
    std::string_view letters;
    std::string_view name;
};
std::span<const CommandName> CommandNames();

// The name of one value of a field.
struct ValueName {
    std::uint32_t value;
    std::string_view name;
};

// A field's width when it is not a fixed number of bytes.
inline constexpr int kRestOfData = -1;      // every data byte left
inline constexpr int kWidthFromField = -2;  // the value of the earlier field named by widthFrom

// One field of a command's data, in order.
struct DataField {
    std::string_view key;    // the field's name after the layout's prefix
    std::string_view label;  // as a reader sees it
    int width = 1;
    FieldShow show = FieldShow::Hex;
    std::span<const ValueName> names = {};
    std::string_view widthFrom = {};
};

enum class FrameSide { Request, Reply };

// The fields of one command's data in requests or replies. A reply's fields follow
// its status byte. A command with several layouts picks one by its first data byte:
// the layout that lists the byte's value, else the one that lists none.
struct DataLayout {
    std::string_view command;
    FrameSide side = FrameSide::Request;
    std::string_view prefix;  // signframe.<prefix>.<key>
    std::vector<std::uint8_t> firstBytes;
    std::vector<DataField> fields;
    int viewLayout = -1;  // the protocol view's layout these fields come from, -1 for none
};

// Every data layout the dissector decodes: the protocol view's six (VRAM and VROM,
// PRAM by type, PLAY, TCNT) and those of INST, ALAS, DELP, GETX, OGIF, QVER, TIME,
// MRED and MWRD.
const std::vector<DataLayout>& DataLayouts();

}  // namespace protocol
