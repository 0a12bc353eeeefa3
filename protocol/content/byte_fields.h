#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace protocol::content {

// Fields read by their offset in a whole block from bytes that hold only part of
// it, starting at offset `first`: what the sign keeps of a header. A field outside
// the bytes reads as 0.
struct ByteFields {
    std::span<const std::uint8_t> bytes;
    std::size_t first = 0;

    std::uint8_t Byte(std::size_t offset) const
    {
        return offset >= first && offset - first < bytes.size() ? bytes[offset - first] : 0;
    }
    // High byte first; 0 unless both bytes are there.
    std::uint16_t Word(std::size_t offset) const
    {
        return offset >= first && offset - first + 1 < bytes.size()
                   ? static_cast<std::uint16_t>(bytes[offset - first] << 8 | bytes[offset - first + 1])
                   : 0;
    }
    // Low byte first, as the event areas are written; 0 unless both bytes are there.
    std::uint16_t LowFirstWord(std::size_t offset) const
    {
        return offset >= first && offset - first + 1 < bytes.size()
                   ? static_cast<std::uint16_t>(bytes[offset - first] | bytes[offset - first + 1] << 8)
                   : 0;
    }
};

}  // namespace protocol::content
