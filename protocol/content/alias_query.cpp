/*
 * Builds ALAS request frames, chooses the query for each step of a listing, and reads the alias
 * record out of a reply.
 */
#include "protocol/content/alias_query.h"

#include "protocol/wire_frame.h"

namespace protocol {

FrameBuild BuildAliasFrame(std::uint16_t signId, const AliasRequest& request)
{
    // Without a start id the data is the query, 00 and FF FF; with one it is 55 and the id, high
    // byte first, so startId 0x0123 gives 55 01 23.
    std::uint8_t data[] = {request.query, 0x00, 0xFF, 0xFF};
    if (request.useStart) {
        data[1] = kAliasUseStart;
        data[2] = static_cast<std::uint8_t>(request.startId >> 8);
        data[3] = static_cast<std::uint8_t>(request.startId);
    }
    return {*BenchFrame(signId, "ALAS", data), {}};
}

AliasRequest ListingRequest(bool useNextId, int asked, std::uint16_t startId)
{
    AliasRequest request;
    // Only the very first request of a listing without Use next ID asks 00; with useNextId even
    // asked 0 asks 10.
    request.query = (useNextId || asked > 0) ? kAliasNext : kAliasFirst;
    request.useStart = useNextId;
    request.startId = startId;
    return request;
}

AliasReply DecodeAliasReply(std::span<const std::uint8_t> buffer, int result)
{
    const ReplyView reply(buffer, result);
    AliasReply out;
    out.state = reply.State();
    if (out.state != ReplyState::Ok) return out;
    out.fileId = reply.WordAt(11);
    // The name stops before byte 30, at the first 00, or at the reply's data end, whichever comes
    // first.
    for (std::size_t i = 14; i < 30 && i < reply.DataEnd() && reply.At(i) != 0x00; ++i) {
        out.name.push_back(static_cast<char>(reply.At(i)));
    }
    out.hidden = reply.At(30) != 0x00;
    return out;
}

}  // namespace protocol
