/*
 * Gives httplib a task queue that runs each connection on a thread of its own, with at most most_
 * waiting or served. enqueue runs on the listener's thread and waits while load_ is at the cap. It
 * then queues the connection and starts a thread if fewer exist than load_. Each Work thread
 * serves connections, lowers load_ and wakes the listener through finished_. Threads stay until
 * shutdown joins them all.
 */
#include "sim/http/connection_pool.h"

#include <chrono>

namespace sim {

ConnectionPool::ConnectionPool(std::size_t most, const std::atomic<bool>& stopping)
    : most_(most > 0 ? most : 1), stopping_(stopping)
{
}

ConnectionPool::~ConnectionPool() { shutdown(); }

void ConnectionPool::enqueue(std::function<void()> connection)
{
    std::unique_lock lock(mutex_);
    while (load_ >= most_) {
        if (stopping_ || shutdown_) {
            // The server no longer listens: the connection is closed unserved.
            lock.unlock();
            connection();
            return;
        }
        // stopping_ is set with no notify here, so the wait wakes every 100 ms to look at it.
        finished_.wait_for(lock, std::chrono::milliseconds(100));
    }
    ++load_;
    waiting_.push_back(std::move(connection));
    // Every connection waiting or served has its thread; threads stay for the next.
    if (threads_.size() < load_) threads_.emplace_back(&ConnectionPool::Work, this);
    queued_.notify_one();
}

void ConnectionPool::shutdown()
{
    {
        const std::lock_guard lock(mutex_);
        if (shutdown_ && threads_.empty()) return;
        shutdown_ = true;
    }
    queued_.notify_all();
    finished_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
}

void ConnectionPool::Work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        queued_.wait(lock, [this] { return !waiting_.empty() || shutdown_; });
        // Queued connections are still served after shutdown; a thread leaves only once none wait.
        if (waiting_.empty()) return;
        std::function<void()> connection = std::move(waiting_.front());
        waiting_.pop_front();
        lock.unlock();
        connection();
        lock.lock();
        --load_;
        finished_.notify_one();
    }
}

}  // namespace sim
