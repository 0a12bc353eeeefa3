/*
 * Keeps the API's view of the signs and orders changes through the store before posting them to
 * the loop. What the loop observes is written back from a separate writer thread, which batches
 * the states into store transactions.
 */
#include "fleet/registry.h"

#include <asio/post.hpp>

namespace fleet {

Registry::Registry(Store& store, asio::io_context& io, LinkEngine& engine)
    : store_(store), io_(io), engine_(engine), writer_([this] { WriteStates(); })
{
}

// Flush may run twice: after the first join the thread is no longer joinable, so the second call
// only sets the flag.
Registry::~Registry() { Flush(); }

void Registry::Start(std::vector<SignRecord> records)
{
    std::lock_guard lock(mutex_);
    for (SignRecord& r : records) {
        // What a sign showed before the restart is only a guess until it is read back.
        r.observed.state = r.desired ? SignState::Sending : SignState::Idle;
        // The lambda copies r before the next line moves it into the map.
        asio::post(io_, [this, r] { engine_.Put(r); });
        signs_[r.config.name] = std::move(r);
    }
}

bool Registry::PutSign(const SignConfig& config, std::string& error)
{
    std::lock_guard change(changes_);
    const bool created = store_.PutSign(config, error);
    if (!error.empty()) return false;
    std::lock_guard lock(mutex_);
    // operator[] makes a new record, or keeps a replaced sign's desired message and observed state
    // and changes only its config.
    SignRecord& record = signs_[config.name];
    record.config = config;
    asio::post(io_, [this, record] { engine_.Put(record); });
    return created;
}

bool Registry::DeleteSign(const std::string& name)
{
    std::lock_guard change(changes_);
    {
        std::lock_guard lock(mutex_);
        // The map decides: an unknown name returns false without touching the store.
        if (!signs_.erase(name)) return false;
    }
    store_.DeleteSign(name);
    asio::post(io_, [this, name] { engine_.Remove(name); });
    return true;
}

long long Registry::PutMessage(const std::vector<std::string>& names, bool all, const Desired& content,
                               std::string& unknown, std::string& error, std::size_t& count)
{
    std::lock_guard change(changes_);
    std::vector<std::string> targets;
    {
        std::lock_guard lock(mutex_);
        if (all) {
            for (const auto& [name, record] : signs_) targets.push_back(name);
        } else {
            for (const std::string& name : names) {
                if (!signs_.count(name)) {
                    unknown = name;
                    return 0;
                }
            }
            targets = names;
        }
    }
    const long long revision = store_.PutMessage(targets, content, error);
    if (revision == 0) return 0;
    std::lock_guard lock(mutex_);
    Desired desired = content;
    desired.revision = revision;
    count = 0;
    // A name listed twice already carries this revision on its second pass, so count holds
    // distinct signs: a, a, b gives 2.
    for (const std::string& name : targets) {
        SignRecord& record = signs_[name];
        if (record.desired && record.desired->revision == revision) continue;  // named twice
        ++count;
        record.desired = desired;
        record.observed.state = SignState::Sending;
        record.observed.error.clear();
    }
    asio::post(io_, [this, targets, desired] {
        for (const std::string& name : targets) engine_.SetDesired(name, desired);
    });
    return revision;
}

std::vector<SignRecord> Registry::List() const
{
    std::lock_guard lock(mutex_);
    std::vector<SignRecord> records;
    records.reserve(signs_.size());
    for (const auto& [name, record] : signs_) records.push_back(record);
    return records;
}

std::optional<SignRecord> Registry::Find(const std::string& name) const
{
    std::lock_guard lock(mutex_);
    const auto it = signs_.find(name);
    if (it == signs_.end()) return std::nullopt;
    return it->second;
}

void Registry::Observe(const std::string& name, const Observed& observed)
{
    {
        std::lock_guard lock(mutex_);
        const auto it = signs_.find(name);
        if (it == signs_.end()) return;
        // A name no longer in the map, deleted meanwhile, is dropped here and never reaches the
        // writer.
        it->second.observed = observed;
    }
    std::lock_guard lock(pendingMutex_);
    // Keyed by name, so only the latest state of each sign waits for the writer.
    pending_[name] = observed;
    pendingChanged_.notify_one();
}

void Registry::Flush()
{
    {
        std::lock_guard lock(pendingMutex_);
        stopping_ = true;
        pendingChanged_.notify_one();
    }
    if (writer_.joinable()) writer_.join();
}

void Registry::WriteStates()
{
    for (;;) {
        std::map<std::string, Observed> batch;
        {
            std::unique_lock lock(pendingMutex_);
            // On stop the writer still saves what is pending, and returns only when the map is
            // empty.
            pendingChanged_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
            if (pending_.empty()) return;
            batch.swap(pending_);
        }
        store_.SaveStates({batch.begin(), batch.end()});
        // Let changes gather: one transaction carries many signs' states.
        std::unique_lock lock(pendingMutex_);
        // Waits up to 100 ms so that more states join the next batch; a stop cuts the wait short.
        pendingChanged_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopping_; });
    }
}

}  // namespace fleet
