/*
 * Writes exchanges to a pcapng capture: Exchanged names the link's interface, adds it on first
 * use, then writes the request outbound and the reply's pieces inbound.
 */
#include "bench/links/link_capture.h"

#include <vector>

#include "protocol/frame_splitter.h"

namespace links {

std::string CaptureInterfaceName(const SendRequest& link)
{
    if (link.link == Link::Tcpip) return link.tcp.address + ":" + std::to_string(link.tcp.port);
    return "COM" + std::to_string(link.serial.port) + " " + link.serial.device + " " +
           std::to_string(link.serial.baudRate);
}

bool LinkCapture::Open(const std::string& path, std::string& error)
{
    // Closing first empties interfaces_, so ids from an earlier file are never reused in the new
    // one.
    Close();
    file_ = platform::CaptureFile::Create(path, "signbench " SIGNBENCH_VERSION, error);
    if (!file_) return false;
    path_ = path;
    return true;
}

void LinkCapture::Close()
{
    file_.reset();
    interfaces_.clear();
}

void LinkCapture::Exchanged(const SendRequest& link, std::span<const std::uint8_t> sent,
                            const ExchangeTiming& timing)
{
    // Nothing is written without an open file, after a write failure, or when sentAt is empty; the
    // reply is then skipped too.
    if (!file_ || file_->Failed() || !timing.sentAt) return;
    const std::string name = CaptureInterfaceName(link);
    auto known = interfaces_.find(name);
    // Ids are cached by interface name, so exchanges over equal link settings share one interface.
    if (known == interfaces_.end()) known = interfaces_.emplace(name, file_->AddInterface(name)).first;
    file_->Packet(known->second, *timing.sentAt, protocol::CaptureDirection::ToSign, sent);
    // Bytes around the reply's frame (noise before a late 7E) are packets of their own.
    protocol::FrameSplitter splitter;
    std::vector<protocol::StreamPiece> pieces = splitter.Feed(timing.received);
    // Flush hands over bytes still held after Feed, so a trailing partial piece is written too.
    if (auto rest = splitter.Flush()) pieces.push_back(std::move(*rest));
    // Every piece gets the same receivedAt time, when the reply's reading ended.
    for (const protocol::StreamPiece& piece : pieces)
        file_->Packet(known->second, timing.receivedAt, protocol::CaptureDirection::FromSign, piece.bytes);
}

}  // namespace links
