/*
 * Fills the pair table from the platform converter and looks pairs up by lead and trail offset.
 */
#include "display/gbk_table.h"

#include "platform/gbk.h"

namespace display {

GbkTable GbkTable::Build()
{
    GbkTable table;
    table.codes_ = platform::GbkPairTable();
    return table;
}

char32_t GbkTable::Decode(std::uint8_t lead, std::uint8_t trail) const
{
    if (codes_.empty() || lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE) return 0;
    // Leads are rows of kGbkTrails: lead 0x82, trail 0x41 gives index kGbkTrails + 1.
    return codes_[static_cast<std::size_t>((lead - 0x81) * platform::kGbkTrails + (trail - 0x40))];
}

}  // namespace display
