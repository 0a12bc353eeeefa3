/*
 * Builds the directory frames the content pages send: GETX to find a file id, DELP to delete one,
 * and DALL to clear every sign. It also decodes the GETX reply. Sixteen-bit ids are written high
 * byte first.
 */
#include "bench/content/directory_frames.h"

#include <vector>

#include "protocol/wire_frame.h"

namespace content {

FrameBuild BuildGetxFrame(std::uint16_t signId, std::uint8_t scale, std::uint16_t startId)
{
    const std::uint8_t data[] = {
        scale, 0x00, static_cast<std::uint8_t>(startId >> 8), static_cast<std::uint8_t>(startId), 0x04, 0x00};
    return {*protocol::BenchFrame(signId, "GETX", data), {}};
}

GetxReply DecodeGetxReply(std::span<const std::uint8_t> buffer, int result)
{
    const ReplyView reply(buffer, result);
    GetxReply out;
    out.state = reply.State();
    // The file id is read as the word at offset 12 only when the reply state is Ok; otherwise it
    // stays 0.
    if (out.state == ReplyState::Ok) out.fileId = reply.WordAt(12);
    return out;
}

FrameBuild BuildDelpFrame(std::uint16_t signId, std::uint16_t fileId)
{
    const std::uint8_t data[] = {0x00, 0x00, static_cast<std::uint8_t>(fileId >> 8),
                                 static_cast<std::uint8_t>(fileId)};
    return {*protocol::BenchFrame(signId, "DELP", data), {}};
}

FrameBuild BuildDallFrame() { return {*protocol::BenchFrame(protocol::kAllSignsId, "DALL", {}), {}}; }

std::vector<std::string> ScaleEntries() { return {"1", "3", "5", "10", "15"}; }

}  // namespace content
