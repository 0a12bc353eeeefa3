#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace sim {

// A downloaded file to keep: written as `<base>.<extension>`, its picture as
// `<base>.png`.
struct StoreJob {
    std::string base;  // folder and program id, e.g. "/tmp/store/200"
    std::uint8_t fileType = 0;
    std::vector<std::uint8_t> bytes;
};

// Pictures of more pixels than this are stored as their file only: decoding one
// costs 3 bytes a pixel, and a PNG of it as much again.
inline constexpr std::size_t kMaxStoredPixels = 16 * 1024 * 1024;

// Writes one job: the file, then (for OBMP and XBMP within kMaxStoredPixels) its
// picture, each replaced whole. A picture over the bound gets a line on standard
// error and loses an older picture of the same id. Gives up between rows once a
// stop is requested, leaving no part of a file behind.
void StoreFile(const StoreJob& job, std::stop_token stop);

// The sign's store on a thread of its own, so that writing a large picture never
// holds up an answer. At most `maxWaiting` files wait; one more is refused with a
// line on standard error. Destroying the writer abandons the file in hand at its
// next row and drops the waiting ones, so the sign stops at once.
class StoreWriter {
public:
    explicit StoreWriter(std::size_t maxWaiting = 4);
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Ready once the job is written (or given up at a stop); nullopt when the queue
    // is full and the job is not stored.
    std::optional<std::shared_future<void>> Post(StoreJob job);
    // Returns once every job posted so far is written.
    void WaitIdle();

private:
    void Run(std::stop_token stop);

    std::size_t maxWaiting_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable idle_;
    struct Waiting {
        StoreJob job;
        std::promise<void> done;
    };
    std::deque<Waiting> waiting_;
    bool busy_ = false;
    std::jthread thread_;  // last: it stops and joins before the rest goes
};

}  // namespace sim
