/*
 * Records each exchange over a FrameLink into a capture file by putting a CapturingLink in front
 * of the link. Wrap makes the file on first use and adds one interface per distinct link name,
 * reused on later wraps. CapturingLink hands every request and every piece of a reply to Record.
 * The first error from the file goes through Report, which sets stopped_; after that Wrap returns
 * links unwrapped and Record writes nothing.
 */
#include "library/exchange_capture.h"

#include <cstdlib>

#include "library/signlink.h"
#include "protocol/frame_splitter.h"

namespace signlink {

class ExchangeCapture::CapturingLink : public FrameLink {
public:
    CapturingLink(std::unique_ptr<FrameLink> link, ExchangeCapture& capture, std::uint32_t interfaceId)
        : link_(std::move(link)), capture_(capture), interfaceId_(interfaceId)
    {
    }

    int Exchange(std::span<const std::uint8_t> wireFrame, std::vector<std::uint8_t>& reply) override
    {
        // The request is stamped before the exchange, and the reply pieces after it returns.
        capture_.Record(interfaceId_, platform::CaptureFile::Clock::now(), protocol::CaptureDirection::ToSign,
                        wireFrame);
        const int result = link_->Exchange(wireFrame, reply);
        // A reply may hold bytes outside its frame (noise, a second frame): each
        // piece is a packet of its own, so the frame itself is decoded.
        const auto received = platform::CaptureFile::Clock::now();
        protocol::FrameSplitter splitter;
        std::vector<protocol::StreamPiece> pieces = splitter.Feed(reply);
        // Flush yields any bytes left after the last complete piece, so a trailing partial frame
        // is still recorded. All pieces share one timestamp, and the reply is recorded whatever
        // result the exchange gives.
        if (auto rest = splitter.Flush()) pieces.push_back(std::move(*rest));
        for (const protocol::StreamPiece& piece : pieces)
            capture_.Record(interfaceId_, received, protocol::CaptureDirection::FromSign, piece.bytes);
        return result;
    }

private:
    std::unique_ptr<FrameLink> link_;
    ExchangeCapture& capture_;
    std::uint32_t interfaceId_;
};

ExchangeCapture::ExchangeCapture(std::string path, std::ostream& errors)
    : path_(std::move(path)), errors_(errors)
{
}

std::string ExchangeCapture::PathFromEnvironment()
{
    const char* path = std::getenv("SIGNLINK_CAPTURE");
    // A variable set to an empty text counts as unset.
    return path ? path : "";
}

std::unique_ptr<FrameLink> ExchangeCapture::Wrap(std::unique_ptr<FrameLink> link, const std::string& linkName)
{
    // Record uses file_ without a check, which holds because a CapturingLink is only made after
    // file_ exists.
    if (!link || path_.empty() || stopped_) return link;
    if (!file_) {
        std::string error;
        file_ = platform::CaptureFile::Create(path_, "libsignlink " SIGNLINK_VERSION, error);
        if (!file_) {
            Report(error);
            return link;
        }
    }
    auto known = interfaces_.find(linkName);
    if (known == interfaces_.end())
        known = interfaces_.emplace(linkName, file_->AddInterface(linkName)).first;
    Report(file_->TakeError());
    // AddInterface may have failed and stopped the capture; in that case the link is returned
    // bare.
    if (stopped_) return link;
    return std::make_unique<CapturingLink>(std::move(link), *this, known->second);
}

void ExchangeCapture::Record(std::uint32_t interfaceId, platform::CaptureFile::Clock::time_point when,
                             protocol::CaptureDirection direction, std::span<const std::uint8_t> bytes)
{
    // Empty pieces, such as an empty reply, give no packet.
    if (stopped_ || bytes.empty()) return;
    file_->Packet(interfaceId, when, direction, bytes);
    Report(file_->TakeError());
}

void ExchangeCapture::Report(const std::string& error)
{
    if (error.empty()) return;
    // Once stopped, Record and Wrap return early, so each capture reports at most one error.
    stopped_ = true;
    errors_ << "libsignlink: " << error << "; the exchanges go on\n" << std::flush;
}

}  // namespace signlink
