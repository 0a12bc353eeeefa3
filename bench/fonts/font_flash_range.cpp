/*
 * Decides whether a font file lies within the flash. The cell parsers read addresses as hex and
 * sizes as decimal. FontSizeRefusal checks the size alone. FlashRangeRefusal checks the size, then
 * the address, then that the file ends within kFlashReach. Each returns an empty string when the
 * file fits, else the text of the refusing box.
 */
#include "bench/fonts/font_flash_range.h"

#include <charconv>

namespace fonts {
namespace {

std::string HexText(std::uint64_t value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // The do-while gives zero one digit. Example: 0x1000000 yields "1000000", which is then padded
    // to "01000000".
    do {
        text.insert(text.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    // Padding only brings the text up to eight digits; a wider value keeps all of its digits.
    if (text.size() < 8) text.insert(0, 8 - text.size(), '0');
    return "0x" + text;
}

std::string LimitText() { return HexText(kFlashReach) + " (16 MB, the most a flash address reaches)"; }

}  // namespace

std::optional<std::uint64_t> AddressOfCell(std::string_view cell)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value, 16);
    // from_chars takes no "0x" prefix or sign, and any leftover character leaves end short of the
    // cell's end.
    if (cell.empty() || error != std::errc() || end != cell.data() + cell.size()) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> SizeOfCell(std::string_view cell)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value, 10);
    if (cell.empty() || error != std::errc() || end != cell.data() + cell.size()) return std::nullopt;
    return value;
}

std::string FontSizeRefusal(const std::string& path, std::uint64_t size)
{
    // A size equal to the reach still fits; only a larger one is refused.
    if (size <= kFlashReach) return {};
    return "Font file " + path + " is " + std::to_string(size) +
           " bytes, larger than the sign's flash up to " + LimitText() + ": it is refused.";
}

std::string FlashRangeRefusal(const std::string& path, std::string_view addressCell, std::uint64_t size)
{
    if (std::string refusal = FontSizeRefusal(path, size); !refusal.empty()) return refusal;
    const std::optional<std::uint64_t> address = AddressOfCell(addressCell);
    if (!address) {
        return "Font file " + path + ": address \"" + std::string(addressCell) +
               "\" is no hex number below the limit " + LimitText() + ": it is refused.";
    }
    // A parsed address still goes through the numeric check, which refuses an address at or past
    // the reach.
    return FlashRangeRefusal(path, *address, size);
}

std::string FlashRangeRefusal(const std::string& path, std::uint64_t address, std::uint64_t size)
{
    if (std::string refusal = FontSizeRefusal(path, size); !refusal.empty()) return refusal;
    // size is at most the reach here, so the subtraction cannot wrap.
    if (address < kFlashReach && size <= kFlashReach - address) return {};
    return "Font file " + path + " at address " + HexText(address) + " with " + std::to_string(size) +
           " bytes does not end within the limit " + LimitText() + ": it is refused.";
}

}  // namespace fonts
