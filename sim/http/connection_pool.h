#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sim {

// Runs each HTTP connection on a thread of its own, at most `most` at once. A live
// page's event stream holds its thread for as long as it stays open, so a fixed
// pool of a few threads let a few pages starve every other client. With `most`
// connections served the listener waits for one to end, and further connections
// wait in the system's queue, holding no descriptor of ours.
class ConnectionPool : public httplib::TaskQueue {
public:
    // `stopping` (set before the server stops) ends the listener's wait.
    ConnectionPool(std::size_t most, const std::atomic<bool>& stopping);
    ~ConnectionPool() override;
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    void enqueue(std::function<void()> connection) override;
    void shutdown() override;

private:
    void Work();

    const std::size_t most_;
    const std::atomic<bool>& stopping_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable finished_;
    std::deque<std::function<void()>> waiting_;
    std::vector<std::thread> threads_;
    std::size_t load_ = 0;  // connections waiting or served
    bool shutdown_ = false;
};

}  // namespace sim
