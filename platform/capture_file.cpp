/*
 * Writes a pcapng capture: Create opens the file and writes the section header, AddInterface
 * writes an interface block and returns its id, and Packet writes one packet block with a
 * microsecond timestamp. Every block goes through Write, which flushes it. At the first failure
 * Write records a message and closes the file, so every later block is dropped.
 */
#include "platform/capture_file.h"

#include <cerrno>
#include <cstring>

namespace platform {

std::optional<CaptureFile> CaptureFile::Create(const std::string& path, std::string_view application,
                                               std::string& error)
{
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = "cannot write the capture " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    CaptureFile capture(std::move(file), path);
    capture.Write(protocol::PcapngSectionHeader(application));
    if (capture.Failed()) {
        error = capture.TakeError();
        return std::nullopt;
    }
    return capture;
}

std::uint32_t CaptureFile::AddInterface(std::string_view name)
{
    Write(protocol::PcapngInterface(name));
    // Ids count up from 0 in the order interfaces are added; packet blocks refer to them.
    return interfaces_++;
}

void CaptureFile::Packet(std::uint32_t interfaceId, Clock::time_point when,
                         protocol::CaptureDirection direction, std::span<const std::uint8_t> bytes)
{
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(when.time_since_epoch()).count();
    // Times before the epoch are written as 0.
    Write(protocol::PcapngPacket(interfaceId, static_cast<std::uint64_t>(micros < 0 ? 0 : micros), direction,
                                 bytes));
}

std::string CaptureFile::TakeError()
{
    // A recorded message is handed out once; while no error exists this returns empty and a later
    // error can still be taken.
    if (errorTaken_) return {};
    errorTaken_ = !error_.empty();
    return error_;
}

void CaptureFile::Write(std::span<const std::uint8_t> block)
{
    if (Failed()) return;
    // Cleared so that a failure which sets no errno gives a message without a system reason.
    errno = 0;
    if (std::fwrite(block.data(), 1, block.size(), file_.get()) != block.size() ||
        std::fflush(file_.get()) != 0) {
        const int code = errno;
        error_ =
            "capture stopped, cannot write " + path_ + (code ? std::string(": ") + std::strerror(code) : "");
        // The file keeps its whole blocks; nothing more is written after a failed one.
        file_.reset();
    }
}

}  // namespace platform
