#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Takes values one after the other from a fuzzer's input; past its end every value is 0.
class FuzzBytes {
public:
    FuzzBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() << 8 | Byte()); }
    std::uint32_t Long() { return static_cast<std::uint32_t>(Word()) << 16 | Word(); }
    bool Flag() { return Byte() & 1; }
    // A text of a length taken first, up to `longest` bytes.
    std::string Text(std::size_t longest)
    {
        std::string text;
        const std::size_t length = Byte() % (longest + 1);
        while (text.size() < length && at_ < size_) text += static_cast<char>(Byte());
        return text;
    }
    bool Empty() const { return at_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};
