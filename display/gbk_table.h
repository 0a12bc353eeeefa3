#pragma once

#include <cstdint>
#include <vector>

namespace display {

// GBK's two-byte characters as Unicode, built once so a frame decodes its text
// without a converter per character.
class GbkTable {
public:
    // Every pair of lead byte 81-FE and trail byte 40-FE through the system's GBK
    // converter (platform::GbkPairTable); an empty table when it is missing.
    static GbkTable Build();
    // The character of a pair, or 0 when the pair is not GBK.
    char32_t Decode(std::uint8_t lead, std::uint8_t trail) const;
    bool Empty() const { return codes_.empty(); }

private:
    std::vector<char32_t> codes_;
};

}  // namespace display
