/*
 * Answers requests from a recording of real exchanges. RecordedRequest parses the sent bytes with
 * a FrameReader, and RecordedReply cuts the reply's data and delay out of the received bytes. The
 * constructor queues the replies per command and data, in recorded order. Handle hands them out
 * one by one and repeats the last once the queue is empty. An unknown request is logged and gets
 * the acknowledgement.
 */
#include "sim/replay/replay_family.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "sim/wire/frame_reader.h"

namespace sim {

// Offsets of a reply: the status (the data's first byte) follows the command letters.
constexpr std::size_t kReplyDataOffset = 10;
// The check's two bytes and the closing 7E follow the data.
constexpr std::size_t kReplyTail = 3;

std::optional<Request> RecordedRequest(const std::vector<std::uint8_t>& sent)
{
    FrameReader reader;
    std::vector<ReaderEvent> events = reader.Feed(sent);
    // The bench ends every frame with 7E 00; a recording cut after the 7E still counts.
    if (!sent.empty() && sent.back() == 0x7E) {
        const std::uint8_t end = 0x00;
        auto more = reader.Feed(std::span(&end, 1));
        events.insert(events.end(), more.begin(), more.end());
    }
    for (const ReaderEvent& event : events) {
        // Only the first complete frame counts; any later frames in the same bytes are ignored.
        if (event.kind == ReaderEvent::Kind::Frame) return event.request;
    }
    return std::nullopt;
}

Reply RecordedReply(const RecordedExchange& exchange)
{
    Reply reply;
    const auto& bytes = exchange.reply;
    // Fewer than 13 bytes, or a first or last byte other than 7E, makes the reply silent.
    const bool whole =
        bytes.size() >= kReplyDataOffset + kReplyTail && bytes.front() == 0x7E && bytes.back() == 0x7E;
    if (!whole) {
        reply.silent = true;
        return reply;
    }
    // The data is bytes[10, size-3). A 14-byte reply gives one data byte, the one at offset 10.
    reply.data.assign(bytes.begin() + kReplyDataOffset, bytes.end() - kReplyTail);
    // The time to the complete reply is preferred; the time to the first byte is the fallback.
    const std::optional<double> delay = exchange.completeMs ? exchange.completeMs : exchange.firstByteMs;
    // A missing or non-finite delay is 0. Others are clamped to 0..kLongestRecordedDelayMs and
    // rounded, so 12.6 becomes 13.
    reply.delayMs = delay && std::isfinite(*delay)
                        ? static_cast<int>(std::lround(std::clamp(*delay, 0.0, kLongestRecordedDelayMs)))
                        : 0;
    return reply;
}

ReplayFamily::ReplayFamily(const std::vector<RecordedExchange>& exchanges,
                           std::vector<std::uint8_t> acknowledgement, SimLog& log)
    : acknowledgement_(std::move(acknowledgement)), log_(log)
{
    for (const RecordedExchange& exchange : exchanges) {
        const std::optional<Request> request = RecordedRequest(exchange.sent);
        // Exchanges whose sent bytes hold no frame are dropped.
        if (!request) continue;
        // Repeated requests share one queue, in recorded order.
        Answers& answers = answers_[{request->command, request->data}];
        answers.left.push_back(RecordedReply(exchange));
    }
}

std::unique_ptr<ReplayFamily> ReplayFamily::Load(const std::string& path,
                                                 std::vector<std::uint8_t> acknowledgement, SimLog& log,
                                                 std::string& error, std::string& warning)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the recording " + path;
        return nullptr;
    }
    std::string why;
    const auto exchanges = ReadRecording(in, why, warning);
    if (!exchanges) {
        error = path + ": " + why;
        return nullptr;
    }
    if (!warning.empty()) warning = path + ": " + warning;
    return std::make_unique<ReplayFamily>(*exchanges, std::move(acknowledgement), log);
}

std::optional<Reply> ReplayFamily::Handle(const Request& request)
{
    const auto found = answers_.find({request.command, request.data});
    if (found == answers_.end()) {
        // The log line holds the command letters followed by the data.
        std::vector<std::uint8_t> unknown(request.command.begin(), request.command.end());
        unknown.insert(unknown.end(), request.data.begin(), request.data.end());
        log_.Write("UNKNOWN", unknown);
        Reply reply;
        reply.data = acknowledgement_;
        return reply;
    }
    Answers& answers = found->second;
    // Every key got at least one reply in the constructor, so the first call always fills last.
    // Later calls past the end keep returning it.
    if (!answers.left.empty()) {
        answers.last = std::move(answers.left.front());
        answers.left.pop_front();
    }
    return answers.last;
}

}  // namespace sim
