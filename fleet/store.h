#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "fleet/sign_record.h"

struct sqlite3;

namespace fleet {

// The fleet's one persistent state: signs, the messages accepted with their revisions,
// each sign's desired revision and its last known state, in an SQLite file in WAL
// mode. The schema carries its version in user_version; Open brings an older file up
// to date. Every call is one transaction and may block: never call it on the loop.
class Store {
public:
    static constexpr int kSchemaVersion = 2;

    // Takes over an open connection; Open makes one.
    explicit Store(sqlite3* db) : db_(db) {}
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    // The store, or nullptr with the reason in `error`.
    static std::unique_ptr<Store> Open(const std::string& path, std::string& error);

    std::vector<SignRecord> LoadAll();
    // True when the sign was new. The desired message and state stay with a
    // replaced sign.
    bool PutSign(const SignConfig& sign, std::string& error);
    bool DeleteSign(const std::string& name);
    // Stores the message once and makes it every named sign's desired one; the
    // revision, or 0 with `error` set.
    long long PutMessage(const std::vector<std::string>& names, const Desired& content, std::string& error);
    void SaveStates(const std::vector<std::pair<std::string, Observed>>& states);

private:
    bool Exec(const char* sql, std::string& error);
    bool Migrate(std::string& error);

    std::mutex mutex_;
    sqlite3* db_;
};

}  // namespace fleet
