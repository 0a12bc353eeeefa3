/*
 * Routes each request through the command families in turn under one mutex and falls back to a
 * plain acknowledgement when no family claims it. That acknowledgement's data is the "reply-data"
 * option's bytes or a single 00. Unframed and Inspect take the same lock, so neither runs during
 * an answer.
 */
#include "sim/sign/sign.h"

#include "sim/sign/hex_bytes.h"

namespace sim {

std::vector<std::uint8_t> PlainAcknowledgement(const SimOptions& options)
{
    if (const auto it = options.find(kReplyDataOption); it != options.end())
        if (auto bytes = ParseHexBytes(it->second); bytes && !bytes->empty()) return *bytes;
    return {0x00};
}

Sign::Sign(std::vector<std::unique_ptr<CommandFamily>> families, std::vector<std::uint8_t> acknowledgement)
    : families_(std::move(families)), acknowledgement_(std::move(acknowledgement))
{
}

Reply Sign::Answer(const Request& request)
{
    // The lock is held only inside AnswerLocked, so the observer runs after it is released and may
    // call Inspect without blocking on the non-recursive mutex.
    Reply reply = AnswerLocked(request);
    if (observer_) observer_();
    return reply;
}

Reply Sign::AnswerLocked(const Request& request)
{
    const std::lock_guard lock(mutex_);
    for (const auto& family : families_)
        if (std::optional<Reply> reply = family->Handle(request)) return *reply;
    return Reply{acknowledgement_, false};
}

bool Sign::Unframed(std::span<const std::uint8_t> bytes)
{
    const std::lock_guard lock(mutex_);
    for (const auto& family : families_)
        if (family->HandleUnframed(bytes)) return true;
    return false;
}

void Sign::Inspect(const std::function<void(const std::vector<std::unique_ptr<CommandFamily>>&)>& read) const
{
    const std::lock_guard lock(mutex_);
    read(families_);
}

}  // namespace sim
