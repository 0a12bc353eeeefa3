#include "library/return_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

#include "library/command_builder.h"
#include "library/frame_input.h"
#include "library/library_files.h"
#include "library/profile_snapshot.h"
#include "platform/atomic_file.h"
#include "platform/file_access.h"
#include "platform/profile.h"
#include "protocol/frame_text.h"

namespace signlink {
namespace {

constexpr std::size_t kCounterWidth = 11;  // "-2147483648"
constexpr long long kPageBytes = 4096;     // the unit in which the system writes a file

int ClampToInt(long long value)
{
    if (value < INT_MIN) return INT_MIN;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

int HalfByte(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u > '9' ? u - 7 : u;
}

}  // namespace

std::string FixedWidthValue(int value)
{
    std::string text = std::to_string(value);
    if (text.size() < kCounterWidth) text.append(kCounterWidth - text.size(), ' ');
    return text;
}

std::optional<ReturnFileWriter> ReturnFileWriter::Begin(const std::string& path, int frames)
{
    const std::string head = "[" + std::string(kOutput) + "]\n";
    const std::string errorNo = std::string(kKeyErrorNo) + "=";
    const std::string endFlag = std::string(kKeyEndFlag) + "=";
    const std::string section = head + errorNo + FixedWidthValue(0) + "\n" + endFlag + FixedWidthValue(0) +
                                "\n" + std::string(kKeyFramesTotal) + "=" + std::to_string(frames) + "\n";
    const std::string old = platform::ReadWholeFile(path).value_or(std::string());
    const std::string content = ReplaceOutputSection(old, section);
    // Whole for every reader, but not waited for on the disk: a run's start costs
    // no flush, and a power cut takes the run with it anyway.
    if (!platform::ReplaceFileUnflushed(path, content)) return std::nullopt;

    auto file = platform::PositionalFile::OpenExisting(path);
    if (!file) return std::nullopt;
    const long long sectionAt = static_cast<long long>(content.size() - section.size());
    const long long errorNoAt = sectionAt + static_cast<long long>(head.size() + errorNo.size());
    const long long endFlagAt = errorNoAt + static_cast<long long>(kCounterWidth + 1 + endFlag.size());
    return ReturnFileWriter(std::move(*file), static_cast<long long>(content.size()), errorNoAt, endFlagAt);
}

ReturnFileWriter::ReturnFileWriter(platform::PositionalFile file, long long end, long long errorNoAt,
                                   long long endFlagAt)
    : file_(std::move(file)), countersAt_(end), errorNoAt_(errorNoAt), endFlagAt_(endFlagAt)
{
}

bool ReturnFileWriter::Overwrite(long long at, int value)
{
    const std::string text = FixedWidthValue(value);
    return file_.WriteAt(at, text.data(), text.size());
}

std::string ReturnFileWriter::Counters() const
{
    // Fixed width, so the counters never grow shorter than what they replace.
    std::string text;
    if (sending_ > 0) text += std::string(kKeyFramesSending) + "=" + FixedWidthValue(sending_) + "\n";
    if (success_ > 0) text += std::string(kKeyFramesSuccess) + "=" + FixedWidthValue(success_) + "\n";
    return text;
}

bool ReturnFileWriter::Record(const std::string& lines)
{
    const std::string counters = Counters();
    const std::string text = lines + counters;
    const long long end = countersAt_ + static_cast<long long>(text.size());
    const long long nextPage = (countersAt_ / kPageBytes + 1) * kPageBytes;
    // A kill stops a write at a page boundary: one that stays within a page is whole.
    if (end <= nextPage || static_cast<long long>(text.size()) > kPageBytes) {
        if (!file_.WriteAt(countersAt_, text.data(), text.size())) return false;
        countersAt_ += static_cast<long long>(lines.size());
        countersBytes_ = counters.size();
        return true;
    }
    // Else the record moves to the next page in steps that each leave whole lines
    // and counters that agree with the replies: blank lines up to the page, the new
    // replies and counters there (the old counters, first in the file, still rule),
    // then the old counters blanked.
    const long long gapAt = countersAt_ + static_cast<long long>(countersBytes_);
    const std::string gap(static_cast<std::size_t>(nextPage - gapAt), '\n');
    const std::string blanks(countersBytes_, '\n');
    if (!file_.WriteAt(gapAt, gap.data(), gap.size()) || !file_.WriteAt(nextPage, text.data(), text.size()) ||
        !file_.WriteAt(countersAt_, blanks.data(), blanks.size()))
        return false;
    countersAt_ = nextPage + static_cast<long long>(lines.size());
    countersBytes_ = counters.size();
    return true;
}

bool ReturnFileWriter::SetSending(int framePlusOne)
{
    const int before = sending_;
    sending_ = framePlusOne;
    if (Record({})) return true;
    sending_ = before;
    return false;
}

bool ReturnFileWriter::StoreReply(int frame, std::span<const std::uint8_t> reply, int nextSending)
{
    const std::string number = FrameNumber(frame);
    const std::string lines = number + "_LONG=" + std::to_string(reply.size()) + "\n" + number +
                              "_DATA=" + protocol::HexText(reply) + "\n";
    const int sendingBefore = sending_;
    const int successBefore = success_;
    sending_ = nextSending;
    success_ = frame + 1;
    if (Record(lines)) return true;
    sending_ = sendingBefore;
    success_ = successBefore;
    return false;
}

bool ReturnFileWriter::SetErrorNo(int code) { return Overwrite(errorNoAt_, code); }

bool ReturnFileWriter::SetEndFlag(int flag) { return Overwrite(endFlagAt_, flag); }

ReturnValue ReadReturnValue(const std::string& path, int frame, std::size_t maxBytes)
{
    const ProfileSnapshot file = ProfileSnapshot::Load(path);
    ReturnValue result;
    result.frames = ClampToInt(file.Int(kOutput, kKeyFramesTotal).value_or(0));
    result.framesSuccess = ClampToInt(file.Int(kOutput, kKeyFramesSuccess).value_or(0));
    if (frame < 0 || frame >= kMaxFrames) return result;

    const std::string number = FrameNumber(frame);
    const long long stored = file.Int(kOutput, number + "_LONG").value_or(0);
    const std::string text = file.Text(kOutput, number + "_DATA").value_or(std::string());
    if (stored <= 0) return result;
    std::size_t count = std::min(static_cast<std::size_t>(stored), maxBytes);
    count = std::min(count, (text.size() + 1) / 3);  // byte i needs characters 3i and 3i + 1
    result.reply.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int high = HalfByte(text[3 * i]);
        const int low = HalfByte(text[3 * i + 1]) & 0x0F;
        result.reply.push_back(static_cast<std::uint8_t>((high * 16 + low) & 0xFF));
    }
    return result;
}

}  // namespace signlink
