#pragma once

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "library/frame_link.h"
#include "platform/capture_file.h"

namespace signlink {

// The library's capture of every exchange (SIGNLINK_CAPTURE names the file): one
// interface per link, named after it, and one packet per frame, the request outbound
// and the reply inbound. The file is made at the first run that opens a link; a
// capture that cannot be made or written is reported once on `errors` and stops,
// while the exchanges go on.
class ExchangeCapture {
public:
    // path empty: no capture, the library writes nothing.
    ExchangeCapture(std::string path, std::ostream& errors);

    // The path of SIGNLINK_CAPTURE, empty when it is unset.
    static std::string PathFromEnvironment();

    // `link` itself without a capture, else a link that captures what crosses it on
    // the interface named `linkName` ("127.0.0.1:2015", "COM1 /dev/ttyS0 9600").
    std::unique_ptr<FrameLink> Wrap(std::unique_ptr<FrameLink> link, const std::string& linkName);

private:
    class CapturingLink;
    friend class CapturingLink;
    void Record(std::uint32_t interfaceId, platform::CaptureFile::Clock::time_point when,
                protocol::CaptureDirection direction, std::span<const std::uint8_t> bytes);
    void Report(const std::string& error);

    std::string path_;
    std::ostream& errors_;
    std::optional<platform::CaptureFile> file_;
    bool stopped_ = false;
    std::map<std::string, std::uint32_t> interfaces_;
};

}  // namespace signlink
