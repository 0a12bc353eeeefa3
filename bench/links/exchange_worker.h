#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace links {

// One long-lived thread that runs the session's exchanges one at a time, so the
// caller's thread stays free for painting while it waits.
class ExchangeWorker {
public:
    ExchangeWorker();
    ~ExchangeWorker();
    ExchangeWorker(const ExchangeWorker&) = delete;
    ExchangeWorker& operator=(const ExchangeWorker&) = delete;

    // Hands a task to the thread; the previous one must have ended.
    void Start(std::function<void()> task);
    // Waits up to the given time for the task; true once it has ended.
    bool WaitFor(std::chrono::milliseconds wait);

private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> task_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace links
