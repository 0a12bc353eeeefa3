// The readers of what a sign or a font file hands the bench: the FONT list, the MRED
// of a font header, the answer to an image page, and a local font file's header.
// Whatever the bytes, nothing past the reply's data changes what is read (the check,
// the end marker and stale bytes of an earlier reply), and a file row shows the
// header's own fields.
#include <cstdint>
#include <string>
#include <vector>

#include "bench/fonts/font_file_row.h"
#include "bench/fonts/sign_font_frames.h"
#include "bench/images/ogif_frames.h"
#include "protocol/reply_view.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

struct Readings {
    std::optional<fonts::FontListReply> list;
    std::optional<fonts::FontHeaderReply> header;
    images::OgifAnswer answer;
    bool accepted = false;
};

Readings Read(const std::vector<std::uint8_t>& buffer, int result)
{
    return {fonts::DecodeFontList(buffer, result), fonts::DecodeFontHeaderRead(buffer, result),
            images::ReadOgifAnswer(buffer, result), fonts::Accepted(buffer, result)};
}

bool SameFonts(const std::optional<fonts::FontListReply>& a, const std::optional<fonts::FontListReply>& b)
{
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    if (a->rejected != b->rejected || a->fonts.size() != b->fonts.size()) return false;
    for (std::size_t i = 0; i < a->fonts.size(); ++i)
        if (a->fonts[i].id != b->fonts[i].id || a->fonts[i].address != b->fonts[i].address) return false;
    return true;
}

void CheckReplies(const std::vector<std::uint8_t>& buffer, int result)
{
    const Readings first = Read(buffer, result);
    const protocol::ReplyView view(buffer, result);
    if (first.list && !first.list->rejected) FUZZ_CHECK(first.list->fonts.size() == view.At(15));
    FUZZ_CHECK(first.accepted == (view.State() == protocol::ReplyState::Ok));
    if (first.header) FUZZ_CHECK(first.header->name.size() <= 6 && first.header->flash % 4096 == 0);

    std::vector<std::uint8_t> altered = buffer;
    for (std::size_t i = view.DataEnd(); i < altered.size(); ++i) altered[i] ^= 0x5A;
    if (!altered.empty() && view.DataEnd() == 0) altered[0] = buffer[0];  // the start marker says "a reply"
    const Readings second = Read(altered, result);
    FUZZ_CHECK(SameFonts(first.list, second.list));
    FUZZ_CHECK(first.header.has_value() == second.header.has_value());
    if (first.header)
        FUZZ_CHECK(first.header->name == second.header->name && first.header->flash == second.header->flash);
    FUZZ_CHECK(first.answer.replied == second.answer.replied &&
               first.answer.accepted == second.answer.accepted && first.answer.page == second.answer.page);
    FUZZ_CHECK(first.accepted == second.accepted);
}

void CheckFontFile(const std::vector<std::uint8_t>& bytes)
{
    const fonts::FontHeader header = fonts::ReadFontHeader(bytes);
    const auto at = [&](std::size_t i) { return i < bytes.size() ? bytes[i] : std::uint8_t{0}; };
    FUZZ_CHECK(header.isFont == (at(0) == 'F' && at(1) == 'T'));
    FUZZ_CHECK(header.name.size() <= 6 && header.name.find('\0') == std::string::npos);
    const std::string name = "font[" + std::to_string(bytes.size()) + "].bin";
    const fonts::FileRow row = fonts::MakeFileRow(7, name, bytes.size(), bytes);
    FUZZ_CHECK(row[fonts::kFontId] ==
               (header.isFont ? fonts::FontIdText(header.id) : std::string(fonts::kOtherFileId)));
    FUZZ_CHECK(row[fonts::kHeight] == std::to_string(header.height));
    FUZZ_CHECK(row[fonts::kWidth] == std::to_string(header.width));
    FUZZ_CHECK(row[fonts::kAddress] == std::to_string(bytes.size()));
    FUZZ_CHECK(row[fonts::kFlash] == std::to_string(fonts::FlashSpace(bytes.size())));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    // The first byte chooses the count the link reports, up to and past the buffer.
    const int result = static_cast<int>(data[0]) - 8;
    const std::vector<std::uint8_t> buffer(data + 1, data + size);
    CheckReplies(buffer, result);
    CheckReplies(buffer, static_cast<int>(buffer.size()));
    CheckFontFile(buffer);
    return 0;
}
