/*
 * Runs handed-over tasks on one thread made at construction: Start stores a task and sets
 * running_, Loop takes and runs it, then clears running_ and wakes WaitFor; the destructor sets
 * stopping_ and joins.
 */
#include "bench/links/exchange_worker.h"

#include <utility>

namespace links {

ExchangeWorker::ExchangeWorker() : thread_([this] { Loop(); }) {}

ExchangeWorker::~ExchangeWorker()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void ExchangeWorker::Start(std::function<void()> task)
{
    {
        const std::lock_guard lock(mutex_);
        task_ = std::move(task);
        running_ = true;
    }
    changed_.notify_all();
}

bool ExchangeWorker::WaitFor(std::chrono::milliseconds wait)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, wait, [this] { return !running_; });
}

void ExchangeWorker::Loop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || task_; });
        // Stopping wins: a task handed over but not yet taken is dropped.
        if (stopping_) return;
        std::function<void()> task = std::move(task_);
        task_ = nullptr;
        // The task runs without the lock, so Start, WaitFor and the destructor can take the mutex
        // meanwhile.
        lock.unlock();
        task();
        lock.lock();
        running_ = false;
        changed_.notify_all();
    }
}

}  // namespace links
