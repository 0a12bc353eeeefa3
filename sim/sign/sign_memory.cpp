/*
 * Models a flash of kSize bytes that stores only the 4 KB sectors ever written, in an ordered map,
 * and reads any byte of an absent sector as FF. A write into a new sector fills it with FF first,
 * and erasing removes the map entry. Erased and never-written sectors therefore read the same.
 */
#include "sim/sign/sign_memory.h"

namespace sim {

bool SignMemory::InRange(std::uint32_t address, std::size_t count)
{
    // Comparing count with kSize - address cannot overflow. For example, address 0xFFFFF0 passes
    // with count 0x10 and fails with 0x11.
    return address <= kSize && count <= kSize - address;
}

bool SignMemory::Read(std::uint32_t address, std::size_t count, std::vector<std::uint8_t>& out) const
{
    if (!InRange(address, count)) return false;
    out.clear();
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t at = address + static_cast<std::uint32_t>(i);
        // Each byte looks up its own sector, so a 4-byte read at 0xFFE takes two bytes from sector
        // 0 and two from sector 1.
        const auto sector = sectors_.find(at / kSectorSize);
        out.push_back(sector == sectors_.end() ? 0xFF : sector->second[at % kSectorSize]);
    }
    return true;
}

bool SignMemory::Write(std::uint32_t address, std::span<const std::uint8_t> bytes)
{
    if (!InRange(address, bytes.size())) return false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint32_t at = address + static_cast<std::uint32_t>(i);
        auto [sector, fresh] = sectors_.try_emplace(at / kSectorSize);
        if (fresh) sector->second.fill(0xFF);
        sector->second[at % kSectorSize] = bytes[i];
    }
    return true;
}

std::vector<std::uint32_t> SignMemory::WrittenSectors() const
{
    std::vector<std::uint32_t> starts;
    starts.reserve(sectors_.size());
    // Map keys ascend, so the starts ascend too. Key 3 gives 0x3000.
    for (const auto& sector : sectors_) starts.push_back(sector.first * kSectorSize);
    return starts;
}

// Any address inside the sector selects it. Erasing a sector that was never written does nothing.
void SignMemory::EraseSector(std::uint32_t address) { sectors_.erase(address / kSectorSize); }

}  // namespace sim
