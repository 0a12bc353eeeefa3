#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace display {

// Bytes that never change once made, shared by every copy: the sign keeps a
// program's text or a downloaded file once, and the panel's snapshots of the sign
// take it by reference count instead of copying it under the sign's lock.
class SharedBytes {
public:
    // Made from, and read as, the vector it holds, so code written for one takes the other.
    SharedBytes() = default;
    SharedBytes(std::vector<std::uint8_t> bytes)
        : bytes_(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)))
    {
    }
    template <class Iterator>
    SharedBytes(Iterator first, Iterator last) : SharedBytes(std::vector<std::uint8_t>(first, last))
    {
    }

    const std::vector<std::uint8_t>& Get() const { return bytes_ ? *bytes_ : Empty(); }
    operator const std::vector<std::uint8_t>&() const { return Get(); }
    operator std::span<const std::uint8_t>() const { return Get(); }

    // New bytes for this one; the copies made before keep the old ones.
    template <class Iterator>
    void assign(Iterator first, Iterator last)
    {
        *this = SharedBytes(first, last);
    }
    // These bytes and `more` after them, as new bytes.
    SharedBytes Joined(std::span<const std::uint8_t> more) const
    {
        std::vector<std::uint8_t> joined = Get();
        joined.insert(joined.end(), more.begin(), more.end());
        return joined;
    }

    std::size_t size() const { return Get().size(); }
    bool empty() const { return Get().empty(); }
    const std::uint8_t* data() const { return Get().data(); }
    auto begin() const { return Get().begin(); }
    auto end() const { return Get().end(); }
    std::uint8_t operator[](std::size_t at) const { return Get()[at]; }

    // Whether two copies share one buffer: then they hold the same bytes at no cost to tell.
    bool SameBuffer(const SharedBytes& other) const { return bytes_ == other.bytes_; }

    friend bool operator==(const SharedBytes& a, const SharedBytes& b)
    {
        return a.SameBuffer(b) || a.Get() == b.Get();
    }
    friend bool operator==(const SharedBytes& a, const std::vector<std::uint8_t>& b) { return a.Get() == b; }

private:
    static const std::vector<std::uint8_t>& Empty()
    {
        static const std::vector<std::uint8_t> none;
        return none;
    }

    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
};

}  // namespace display
