#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sim/replay/replay_recording.h"
#include "sim/sign/command_family.h"
#include "sim/wire/sim_log.h"

namespace sim {

// The setting that names a recording to answer from (--replay FILE).
inline constexpr const char* kReplayOption = "replay";

// A sign made of a recording: each request is answered with the reply recorded for
// the same command and data, after the recorded delay; the same request asked again
// gets the next recorded reply, and the last one once they are used up. A request
// the recording does not know gets the plain acknowledgement and an UNKNOWN line in
// the log.
class ReplayFamily : public CommandFamily {
public:
    ReplayFamily(const std::vector<RecordedExchange>& exchanges, std::vector<std::uint8_t> acknowledgement,
                 SimLog& log);

    // nullptr with a message when the file cannot be read or is no recording; a
    // warning when its cut last line was left out.
    static std::unique_ptr<ReplayFamily> Load(const std::string& path,
                                              std::vector<std::uint8_t> acknowledgement, SimLog& log,
                                              std::string& error, std::string& warning);

    std::optional<Reply> Handle(const Request& request) override;

private:
    using Key = std::pair<std::string, std::vector<std::uint8_t>>;
    struct Answers {
        std::deque<Reply> left;
        Reply last;
    };
    std::map<Key, Answers> answers_;
    std::vector<std::uint8_t> acknowledgement_;
    SimLog& log_;
};

// The request a recorded frame carries; nullopt when the bytes are no frame.
std::optional<Request> RecordedRequest(const std::vector<std::uint8_t>& sent);
// What a recorded reply answers: its data (status first) and delay, or silence for a
// reply that never came or never reached its closing 7E.
Reply RecordedReply(const RecordedExchange& exchange);

}  // namespace sim
