/*
 * Builds the image download's frames as wire bytes and reads their answers. PageStart fills a
 * PageBytes with the prefix every page shares: sign id, length, the four letter bytes, program id,
 * page, page count and file type. The header frame adds a mark byte and the program's header data;
 * a data frame adds a count byte and up to one page of file bytes. Finish frames the body with
 * markers and a trailer.
 */
#include "bench/images/ogif_frames.h"

#include <algorithm>
#include <utility>

#include "protocol/reply_view.h"
#include "protocol/wire_frame.h"

namespace images {
namespace {

constexpr std::uint8_t kOgifLetters[] = {0x4F, 0x47, 0x49, 0x46};
constexpr std::uint16_t kHeaderLength = 0x0038;
constexpr std::uint8_t kHeaderMark = 0x20;

// A page's fields in order, unescaped; Finish escapes them between the markers.
class PageBytes {
public:
    void Byte(std::uint8_t value) { body_.push_back(value); }
    // High byte first: 0x00C8 goes out as 00 C8.
    void Word(std::uint16_t value)
    {
        Byte(static_cast<std::uint8_t>(value >> 8));
        Byte(static_cast<std::uint8_t>(value & 0xFF));
    }
    void Bytes(std::span<const std::uint8_t> bytes) { body_.insert(body_.end(), bytes.begin(), bytes.end()); }
    protocol::FrameBuild Finish() const
    {
        std::vector<std::uint8_t> frame{0x7E, 0x01};
        const std::vector<std::uint8_t> escaped = protocol::EscapeBytes(body_);
        frame.insert(frame.end(), escaped.begin(), escaped.end());
        // The trailer is appended after escaping, so it goes out unchanged.
        for (std::uint8_t b : {0xFF, 0xFF, 0x7E, 0x00}) frame.push_back(b);
        return {std::move(frame), {}};
    }

private:
    std::vector<std::uint8_t> body_;
};

PageBytes PageStart(const OgifFile& file, std::uint16_t length, std::uint16_t page)
{
    PageBytes frame;
    frame.Word(file.signId);
    frame.Word(length);
    frame.Bytes(kOgifLetters);
    frame.Word(file.programId);
    frame.Word(page);
    frame.Word(file.pages);
    frame.Byte(file.fileType);
    return frame;
}

}  // namespace

// An empty file still counts as one page; with 248-byte pages, 248 bytes give 1 and 249 give 2.
std::uint64_t OgifPageCount(std::uint64_t size) { return size == 0 ? 1 : (size - 1) / kOgifPageBytes + 1; }

std::uint8_t OgifFileTypeByte(int typeIndex)
{
    // Any index other than 1 or 2 gives 0x86, including 0 and out-of-range values.
    switch (typeIndex) {
        case 1:
            return 0x87;
        case 2:
            return 0x85;
        default:
            return 0x86;
    }
}

std::vector<std::uint8_t> OgifHeaderData(const OgifProgram& program)
{
    std::vector<std::uint8_t> d(kOgifHeaderDataBytes, 0);
    d[0] = 0x55;
    d[1] = program.mode;
    d[8] = static_cast<std::uint8_t>(program.totalSeconds >> 8);
    d[9] = static_cast<std::uint8_t>(program.totalSeconds & 0xFF);
    // Stored as one less and kept to a byte: 1 loop gives 0, and 0 loops give 0xFF.
    d[10] = static_cast<std::uint8_t>((program.loopTimes - 1) & 0xFF);
    // A longer alias is cut to kOgifAliasBytes; a shorter one leaves the remaining bytes zero.
    const std::size_t aliasBytes = std::min(program.alias.size(), kOgifAliasBytes);
    std::copy_n(program.alias.begin(), aliasBytes, d.begin() + 11);
    d[27] = 1;
    d[36] = program.stay;
    // holdFlash replaces the action with 1 and sets byte 38 to 4; without it, byte 38 stays 0.
    d[37] = program.holdFlash ? 1 : program.action;
    d[38] = program.holdFlash ? 4 : 0;
    d[39] = program.speed;
    return d;
}

protocol::FrameBuild OgifHeaderFrame(const OgifFile& file, const OgifProgram& program)
{
    PageBytes frame = PageStart(file, kHeaderLength, kOgifHeaderPage);
    frame.Byte(kHeaderMark);
    frame.Bytes(OgifHeaderData(program));
    return frame.Finish();
}

protocol::FrameBuild OgifDataFrame(const OgifFile& file, std::uint16_t page,
                                   std::span<const std::uint8_t> bytes)
{
    const std::span<const std::uint8_t> data = bytes.first(std::min(bytes.size(), kOgifPageBytes));
    // The length counts the 12 bytes after it up to the count byte, plus the data: 248 data bytes
    // give 260.
    PageBytes frame = PageStart(file, static_cast<std::uint16_t>(data.size() + 12), page);
    frame.Byte(static_cast<std::uint8_t>(data.size()));
    frame.Bytes(data);
    return frame.Finish();
}

OgifAnswer ReadOgifAnswer(std::span<const std::uint8_t> buffer, int result)
{
    const protocol::ReplyView reply(buffer, result);
    OgifAnswer answer;
    answer.replied = reply.State() != protocol::ReplyState::NoReply;
    answer.accepted = reply.State() == protocol::ReplyState::Ok;
    // The page word is read whatever the state; the download compares it with kOgifComplete and
    // with the page just sent.
    answer.page = reply.WordAt(14);
    return answer;
}

}  // namespace images
