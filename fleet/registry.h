#pragma once

#include <asio/io_context.hpp>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fleet/link_engine.h"
#include "fleet/store.h"

namespace fleet {

// What the HTTP threads see and change: the signs as the API shows them. A change is
// committed to the store first, then kept here and handed to the loop. What the loop
// learns comes back through Observe and is written to the store in batches on a
// thread of its own, so the loop never waits for the disk.
class Registry {
public:
    Registry(Store& store, asio::io_context& io, LinkEngine& engine);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Hands every stored sign to the loop.
    void Start(std::vector<SignRecord> records);
    // True when the sign was new; `error` when it could not be stored.
    bool PutSign(const SignConfig& config, std::string& error);
    bool DeleteSign(const std::string& name);
    // The revision, or 0 with `unknown` naming the first unknown sign (nothing is
    // stored then) or `error` the store's failure. Empty names: every sign.
    long long PutMessage(const std::vector<std::string>& names, bool all, const Desired& content,
                         std::string& unknown, std::string& error, std::size_t& count);
    std::vector<SignRecord> List() const;
    std::optional<SignRecord> Find(const std::string& name) const;

    // From the loop.
    void Observe(const std::string& name, const Observed& observed);
    // Writes what is still pending and ends the writer thread.
    void Flush();

private:
    void WriteStates();

    Store& store_;
    asio::io_context& io_;
    LinkEngine& engine_;
    // Held across a change's commit, so changes apply in the order they are stored;
    // mutex_ guards only the map, so the loop never waits for the disk.
    std::mutex changes_;
    mutable std::mutex mutex_;
    std::map<std::string, SignRecord> signs_;

    std::mutex pendingMutex_;
    std::condition_variable pendingChanged_;
    std::map<std::string, Observed> pending_;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace fleet
