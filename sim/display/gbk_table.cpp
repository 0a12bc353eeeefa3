/*
 * Converts every two-byte GBK code once, through iconv, into a flat table of Unicode code points,
 * and answers lookups from it. A code iconv cannot convert reads as 0, and so does every code when
 * the converter cannot be opened and the table stays empty.
 */
#include "sim/display/gbk_table.h"

#include <iconv.h>

namespace sim::display {
namespace {

// 126 lead bytes and 191 trail bytes, so the table holds 24066 entries.
constexpr int kLeads = 0xFE - 0x81 + 1;
constexpr int kTrails = 0xFE - 0x40 + 1;

}  // namespace

GbkTable GbkTable::Build()
{
    GbkTable table;
    const iconv_t cd = iconv_open("UTF-32LE", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1)) return table;
    table.codes_.assign(static_cast<std::size_t>(kLeads * kTrails), 0);
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            unsigned char out[8] = {};
            char* inPtr = in;
            char* outPtr = reinterpret_cast<char*>(out);
            std::size_t inLeft = 2;
            std::size_t outLeft = sizeof out;
            // Resets the converter's shift state so a pair that failed cannot affect the next.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // Keeps only pairs that convert whole into exactly one four-byte code point; every
            // other pair stays 0.
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
                inLeft != 0 || sizeof out - outLeft != 4)
                continue;
            const char32_t code = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
            // Row-major by lead: lead 0x82 with trail 0x41 lands at 1 * 191 + 1 = 192.
            table.codes_[static_cast<std::size_t>((lead - 0x81) * kTrails + (trail - 0x40))] = code;
        }
    }
    iconv_close(cd);
    return table;
}

char32_t GbkTable::Decode(std::uint8_t lead, std::uint8_t trail) const
{
    if (codes_.empty() || lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE) return 0;
    return codes_[static_cast<std::size_t>((lead - 0x81) * kTrails + (trail - 0x40))];
}

}  // namespace sim::display
