/*
 * Builds the byte frames sent to a sign: WireFrame with a computed check, and BenchFrame and
 * BenchFrameText as the bench writes them. Both frame builders put the id, the length and the
 * content into a body, pass it through EscapeBytes, and wrap it in the markers 7E 01 and 7E 00,
 * which are left unescaped.
 */
#include "protocol/wire_frame.h"

#include "protocol/check_sum.h"
#include "protocol/frame_text.h"

namespace protocol {

std::vector<std::uint8_t> EscapeBytes(std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint8_t> out;
    // Reserves room for one escaped byte in eight; more escapes only make the vector grow.
    out.reserve(bytes.size() + bytes.size() / 8 + 2);
    for (std::uint8_t b : bytes) {
        if (b == 0x7D || b == 0x7E) {
            out.push_back(0x7D);
            out.push_back(b == 0x7D ? 0x01 : 0x02);
        } else {
            out.push_back(b);
        }
    }
    return out;
}

std::vector<std::uint8_t> WireFrame(std::uint16_t signId, std::span<const std::uint8_t> content)
{
    std::vector<std::uint8_t> body;
    body.reserve(content.size() + 6);
    const auto length = static_cast<std::uint16_t>(content.size());
    body.push_back(static_cast<std::uint8_t>(signId >> 8));
    body.push_back(static_cast<std::uint8_t>(signId & 0xFF));
    body.push_back(static_cast<std::uint8_t>(length >> 8));
    body.push_back(static_cast<std::uint8_t>(length & 0xFF));
    body.insert(body.end(), content.begin(), content.end());
    // The check covers the id, length and content before escaping, and is then escaped along with
    // them.
    const std::uint16_t check = FrameCheckSum(body);
    body.push_back(static_cast<std::uint8_t>(check >> 8));
    body.push_back(static_cast<std::uint8_t>(check & 0xFF));

    // Escaping keeps 7E out of everything between the markers: an id of 0x007E goes out as 00 7D
    // 02.
    std::vector<std::uint8_t> frame{0x7E, 0x01};
    const std::vector<std::uint8_t> escaped = EscapeBytes(body);
    frame.insert(frame.end(), escaped.begin(), escaped.end());
    frame.push_back(0x7E);
    frame.push_back(0x00);
    return frame;
}

std::optional<std::vector<std::uint8_t>> BenchFrame(std::uint16_t signId, std::string_view command,
                                                    std::span<const std::uint8_t> data)
{
    // With a four-letter command, the largest data of 251 bytes gives a length byte of 255.
    if (data.size() > kMaxBenchDataBytes) return std::nullopt;
    std::vector<std::uint8_t> body{static_cast<std::uint8_t>(signId >> 8),
                                   static_cast<std::uint8_t>(signId & 0xFF), 0x00,
                                   static_cast<std::uint8_t>(command.size() + data.size())};
    body.insert(body.end(), command.begin(), command.end());
    body.insert(body.end(), data.begin(), data.end());
    // The bench writes the check as FF FF rather than computing it.
    std::vector<std::uint8_t> frame{0x7E, 0x01};
    const std::vector<std::uint8_t> escaped = EscapeBytes(body);
    frame.insert(frame.end(), escaped.begin(), escaped.end());
    // These bytes are added after escaping. FF FF holds no marker, so escaping would not change
    // it, while 7E 00 must stay unescaped to end the frame.
    for (std::uint8_t b : {0xFF, 0xFF, 0x7E, 0x00}) frame.push_back(b);
    return frame;
}

std::optional<std::string> BenchFrameText(std::uint16_t signId, std::string_view command,
                                          std::span<const std::uint8_t> data)
{
    const auto frame = BenchFrame(signId, command, data);
    if (!frame) return std::nullopt;
    return HexText(*frame);
}

}  // namespace protocol
