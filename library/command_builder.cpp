/*
 * Turns one command's numbered parameter keys from a profile snapshot into frame contents, and
 * writes frames as the [Output] section of a frame input text. BuildCommandFrames lays the
 * parameters out in order into one content and leaves zero placeholders for LEN fields, which
 * FillLengthFields writes once every parameter's size is known. The last FILE parameter then
 * reuses that layout for each further chunk, rewriting only its address and data bytes.
 * FrameInputSection and ReplaceOutputSection take the frames as given and do not depend on how
 * they were built.
 */
#include "library/command_builder.h"

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>

#include "library/frame_input.h"
#include "library/library_files.h"
#include "library/param_value.h"
#include "platform/file_access.h"
#include "platform/profile_text.h"
#include "protocol/frame_text.h"

namespace signlink {
namespace {

// PARANUMB must lie in 1..kMaxParameters, and a FILE's HEAD, the count of address bytes before its
// data, in 0..kMaxHead.
constexpr int kMaxParameters = 1024;
constexpr int kMaxHead = 4;

// The parameter that goes on over further frames: the last FILE of the command.
struct FileChunks {
    std::string path;
    // Number of address bytes written before each chunk, 0 to 4.
    int head = 0;
    // Address of the file's first byte; each later frame carries start plus the file offset of its
    // chunk.
    std::uint32_t start = 0;
    std::size_t position = 0;  // where its bytes begin in the content
    std::size_t chunk = 0;     // 0 when the file is complete
};

// Appends the low `head` bytes of `address`, most significant first: address 0x012345 with head 2
// gives 0x23 0x45, and head 0 appends nothing.
void AppendAddress(std::vector<std::uint8_t>& out, std::uint32_t address, int head)
{
    for (int i = head - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(address >> (8 * i)));
}

// Each character before '@' other than a space or tab shifts the address left four bits and ORs in
// its DigitValue, so characters past the eighth push the first ones out. An absent INIT gives 0.
std::uint32_t StartAddress(std::optional<std::string> init)
{
    std::uint32_t address = 0;
    if (!init) return address;
    for (char c : *init) {
        if (c == '@') break;
        if (c == ' ' || c == '\t') continue;
        address = (address << 4) | static_cast<std::uint32_t>(DigitValue(static_cast<unsigned char>(c)));
    }
    return address;
}

// A LEN parameter: `width` bytes at `at` that receive, big-endian, the number of
// bytes the parameters named in `targets` ("19 20": those of keys P19 and P20) give.
struct LengthField {
    std::string prefix;
    std::string targets;
    std::size_t at = 0;
    int width = 0;
};

// Bytes one parameter added to the first frame's content, and whether it was a FILE; keyed by the
// parameter's prefix for the LEN lookup.
struct ParamSpan {
    std::size_t bytes = 0;
    bool file = false;
};

// Fills the LEN fields once every parameter has given its bytes; the error, or
// empty when every field was filled.
std::string FillLengthFields(std::vector<std::uint8_t>& content, const std::vector<LengthField>& fields,
                             const std::map<std::string, ParamSpan>& spans)
{
    for (const LengthField& field : fields) {
        std::size_t total = 0;
        // Targets are separated by whitespace, and each is looked up as "P" plus its text, so it
        // must match the prefix FrameParamPrefix gives.
        std::istringstream names(field.targets);
        std::string name;
        bool any = false;
        while (names >> name) {
            const auto span = spans.find("P" + name);
            if (span == spans.end())
                return field.prefix + "_VALU names no parameter P" + name + " of the command";
            if (span->second.file)
                return field.prefix + "_VALU names P" + name + ", a FILE, whose length varies";
            total += span->second.bytes;
            any = true;
        }
        if (!any) return field.prefix + "_VALU names no parameter";
        // Only widths below 4 are range-checked: width 1 holds at most 255, so a total of 256
        // fails.
        if (field.width < 4 && total >= (std::size_t{1} << (8 * field.width)))
            return field.prefix + ": a length of " + std::to_string(total) + " does not fit " +
                   std::to_string(field.width) + " byte(s)";
        // Written big-endian into the placeholder: width 2 and a total of 300 give 0x01 0x2C.
        for (int i = 0; i < field.width; ++i)
            content[field.at + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(total >> (8 * (field.width - 1 - i)));
    }
    return {};
}

}  // namespace

BuiltFrames BuildCommandFrames(const ProfileSnapshot& definitions, std::string_view command)
{
    BuiltFrames result;
    // Every failure drops any frames already built, so a result with an error carries no frames.
    auto fail = [&](std::string why) {
        result.frames.clear();
        result.error = std::move(why);
        return result;
    };
    const long long count = definitions.Int(command, "PARANUMB").value_or(0);
    if (count <= 0 || count > kMaxParameters) return fail("PARANUMB absent, 0 or over 1024");

    std::vector<std::uint8_t> content;
    std::optional<FileChunks> chunks;
    std::vector<LengthField> lengthFields;
    std::map<std::string, ParamSpan> spans;  // by key prefix
    for (int n = 1; n <= count; ++n) {
        const std::string prefix = FrameParamPrefix(n);
        // Offset before this parameter, used to record how many bytes it adds.
        const std::size_t startsAt = content.size();
        const auto type = definitions.Text(command, prefix + "_TYPE");
        const auto byteText = definitions.Text(command, prefix + "_BYTE");
        const auto value = definitions.Text(command, prefix + "_VALU");
        if (!type || !byteText || !value) return fail(prefix + ": TYPE, BYTE or VALU absent");
        const auto declared = DecimalValue(*byteText);
        if (!declared || *declared < 0) return fail(prefix + "_BYTE is no byte count");
        // A large BYTE alone is no fault: only a content past its limit is, and a
        // FILE may hold fewer bytes than one frame's share.
        const bool fills = *type == "STR" || *type == "INT" || *type == "HEX";
        if (fills && *declared > kMaxContentBytes) return fail("content over 20480 bytes");
        const std::size_t limit = kMaxContentBytes + 1;  // one byte more shows the overflow
        // A FILE reads at most one byte past the cap, so a longer file trips the content check
        // below rather than being cut short.
        const std::size_t fileBytes = static_cast<std::size_t>(std::min<long long>(*declared, limit));
        // Byte count for the fixed types and LEN; the fixed types were already refused above the
        // cap.
        int bytes = static_cast<int>(std::min<long long>(*declared, kMaxContentBytes));

        if (*type == "STR") {
            // BYTE 0 sizes the field by the text; otherwise the text is cut or padded with zero
            // bytes, so "AB" with BYTE 4 gives 'A', 'B', 0, 0.
            if (bytes == 0) bytes = static_cast<int>(value->size());
            for (int i = 0; i < bytes; ++i)
                content.push_back(i < static_cast<int>(value->size()) ? static_cast<std::uint8_t>((*value)[i])
                                                                      : 0);
        } else if (*type == "INT" || *type == "HEX") {
            const auto converted = LeftAlignedBytes(*value, bytes);
            content.insert(content.end(), converted.begin(), converted.end());
        } else if (*type == "FILE") {
            // The VALU of a FILE is the path that is read.
            FileChunks file{*value};
            file.head = static_cast<int>(definitions.Int(command, prefix + "_HEAD").value_or(0));
            if (file.head < 0 || file.head > kMaxHead) return fail(prefix + "_HEAD over 4");
            file.start = StartAddress(definitions.Text(command, prefix + "_INIT"));
            // Taken before the address bytes, so later frames overwrite both address and data from
            // here.
            file.position = content.size();
            const auto first = platform::ReadRegularFileChunk(file.path, 0, fileBytes);
            if (!first) return fail("cannot read " + file.path);
            AppendAddress(content, file.start, file.head);
            content.insert(content.end(), first->begin(), first->end());
            // A first read as long as BYTE means the file may go on, and BYTE becomes the chunk
            // size. A shorter read means the file ended in this frame. A later FILE replaces this
            // one, so only the last continues.
            file.chunk = static_cast<long long>(first->size()) == *declared ? first->size() : 0;
            chunks = file;
        } else if (*type == "LEN") {
            if (*declared < 1 || *declared > 4) return fail(prefix + "_BYTE of a LEN is not 1 to 4");
            // The zero placeholder is filled after the loop, so a LEN may name parameters before
            // or after it.
            lengthFields.push_back({prefix, *value, content.size(), bytes});
            content.insert(content.end(), static_cast<std::size_t>(bytes), 0);
        }
        // For a FILE this counts its address bytes and the first chunk's data.
        spans[prefix] = {content.size() - startsAt, *type == "FILE"};
        if (content.size() > static_cast<std::size_t>(kMaxContentBytes))
            return fail("content over 20480 bytes");
    }

    // Length fields are filled in the first content only. Later frames copy it, which holds
    // because a LEN may not name a FILE.
    if (std::string why = FillLengthFields(content, lengthFields, spans); !why.empty()) return fail(why);
    result.frames.push_back(content);
    // No FILE, or one that fit a single frame: the result is one frame.
    if (!chunks || chunks->chunk == 0) return result;

    // Example: BYTE 100, a 250-byte file, start 0x1000, HEAD 2. The first frame holds address
    // 0x1000 and bytes 0-99. The loop adds address 0x1064 with bytes 100-199, then 0x10C8 with the
    // last 50: three frames. A 200-byte file reads empty on the third pass and stops at two.
    std::size_t offset = chunks->chunk;
    for (;;) {
        const auto piece =
            platform::ReadRegularFileChunk(chunks->path, static_cast<long>(offset), chunks->chunk);
        if (!piece) return fail("cannot read " + chunks->path);
        // An empty read means the file ended exactly on a chunk boundary, so the previous frame
        // was the last.
        if (piece->empty()) break;
        // Checked before each push, so at most kMaxFrames frames are returned.
        if (result.frames.size() >= static_cast<std::size_t>(kMaxFrames))
            return fail("more than 10000 frames");
        std::vector<std::uint8_t> address;
        AppendAddress(address, chunks->start + static_cast<std::uint32_t>(offset), chunks->head);
        // Each frame starts as a copy of the previous content, so only the address and the data
        // are rewritten; bytes of parameters after the FILE stay as they were.
        std::copy(address.begin(), address.end(),
                  content.begin() + static_cast<std::ptrdiff_t>(chunks->position));
        const std::size_t dataAt = chunks->position + address.size();
        std::copy(piece->begin(), piece->end(), content.begin() + static_cast<std::ptrdiff_t>(dataAt));
        offset += piece->size();
        const bool last = piece->size() < chunks->chunk;
        // A short chunk ends the file: the content is cut to end right after its data.
        if (last) content.resize(dataAt + piece->size());
        result.frames.push_back(content);
        if (last) break;
    }
    return result;
}

std::string FrameInputSection(const std::vector<std::vector<std::uint8_t>>& frames)
{
    std::string text = "[" + std::string(kOutput) + "]\n";
    // Each frame gives a length key and a data key with its bytes as hex text, under the number
    // FrameNumber gives for its index from 0. An empty list yields only the header and a frame
    // count of 0.
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const std::string number = FrameNumber(static_cast<int>(k));
        text += number;
        text += "_LONG=" + std::to_string(frames[k].size()) + "\n";
        text += number;
        text += "_DATA=" + protocol::HexText(frames[k]) + "\n";
    }
    text += std::string(kKeyFrames) + "=" + std::to_string(frames.size()) + "\n";
    return text;
}

std::string ReplaceOutputSection(std::string_view oldText, std::string_view section)
{
    // Every [Output] section is cut out of the text as it stands, without taking the
    // text apart line by line: a run's file of many replies costs one scan.
    std::string out(oldText);
    // Erasing and then searching again until nothing is found removes every [Output] section, not
    // just the first.
    while (const auto span = platform::FindSection(out, kOutput))
        out.erase(span->begin, span->end - span->begin);
    // Keeps the new section on a line of its own; an empty old text gives the section alone.
    if (!out.empty() && out.back() != '\n') out += '\n';
    return out + std::string(section);
}

}  // namespace signlink
