#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bench/links/exchange_timing.h"
#include "bench/links/send_path.h"
#include "platform/capture_file.h"

namespace links {

// The capture interface's name for a link: "127.0.0.1:2015", or for a serial link the
// port, its device and the rate, "COM1 /dev/ttyUSB0 115200".
std::string CaptureInterfaceName(const SendRequest& link);

// The bench's pcapng capture of its exchanges: an interface per link as it is first
// used, the request as an outbound packet when it went out whole and the reply (as
// the RECV line shows it) as an inbound one. The first write error stops the capture;
// TakeError gives it once for the owner to report.
class LinkCapture {
public:
    // Empties or creates the file; false with the reason in error.
    bool Open(const std::string& path, std::string& error);
    void Close();
    bool IsOpen() const { return file_.has_value(); }
    const std::string& Path() const { return path_; }

    void Exchanged(const SendRequest& link, std::span<const std::uint8_t> sent, const ExchangeTiming& timing);
    bool Failed() const { return file_ && file_->Failed(); }
    std::string TakeError() { return file_ ? file_->TakeError() : std::string(); }

private:
    std::optional<platform::CaptureFile> file_;
    std::string path_;
    std::map<std::string, std::uint32_t> interfaces_;
};

}  // namespace links
