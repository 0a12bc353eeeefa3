#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "protocol/pcapng.h"

namespace platform {

// A pcapng capture on disk. Each block is written and flushed as it is made, so a
// killed program leaves a file readable up to its last whole packet. The first write
// error stops the capture: it is kept as a message the owner reports once, and every
// later call does nothing, so a full disk never reaches the exchange. One thread at a time.
class CaptureFile {
public:
    using Clock = std::chrono::system_clock;

    // Creates (or empties) the file and writes the section header; nullopt and the
    // reason in error when it cannot be written.
    static std::optional<CaptureFile> Create(const std::string& path, std::string_view application,
                                             std::string& error);

    // An interface for one link; its id for Packet. Ids count from 0 in the order given.
    std::uint32_t AddInterface(std::string_view name);
    void Packet(std::uint32_t interfaceId, Clock::time_point when, protocol::CaptureDirection direction,
                std::span<const std::uint8_t> bytes);

    bool Failed() const { return !error_.empty(); }
    // The error that stopped the capture, once: later calls give an empty text.
    std::string TakeError();

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    CaptureFile(std::unique_ptr<std::FILE, Closer> file, std::string path)
        : file_(std::move(file)), path_(std::move(path))
    {
    }
    void Write(std::span<const std::uint8_t> block);

    std::unique_ptr<std::FILE, Closer> file_;
    std::string path_;
    std::uint32_t interfaces_ = 0;
    std::string error_;
    bool errorTaken_ = false;
};

}  // namespace platform
