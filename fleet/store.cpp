/*
 * Keeps signs, messages, each sign's desired revision and each sign's last observed state in one
 * SQLite file. Open sets WAL mode and runs the schema steps from the file's user_version up to
 * kSchemaVersion. After that, each data call takes mutex_, so the HTTP threads and the registry's
 * writer thread use the connection one at a time. Statement wraps a prepared statement with
 * chained binds and typed column reads.
 */
#include "fleet/store.h"

#include <sqlite3.h>

#include <cstdio>
#include <iterator>
#include <tuple>

namespace fleet {
namespace {

// One prepared statement, finalized when it goes.
class Statement {
public:
    // A prepare failure leaves stmt_ null: ok() is then false, and Step returns SQLITE_ERROR
    // without calling SQLite.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    Statement& Bind(int at, const std::string& text)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string such as the panel
        // text can be bound.
        sqlite3_bind_text(stmt_, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int at, long long value)
    {
        sqlite3_bind_int64(stmt_, at, value);
        return *this;
    }
    Statement& BindBlob(int at, const std::vector<std::uint8_t>& bytes)
    {
        sqlite3_bind_blob(stmt_, at, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& BindNull(int at)
    {
        sqlite3_bind_null(stmt_, at);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    // Clearing the bindings as well means a parameter left unbound on the next row is NULL, not
    // the previous row's value.
    void Reset()
    {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    long long Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string Text(int column) const
    {
        // The length is read after the text, and a NULL column gives an empty string, so callers
        // need IsNull to tell NULL from empty.
        const auto* text = sqlite3_column_text(stmt_, column);
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }
    std::vector<std::uint8_t> Blob(int column) const
    {
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
        return bytes ? std::vector<std::uint8_t>(bytes, bytes + sqlite3_column_bytes(stmt_, column))
                     : std::vector<std::uint8_t>();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Each step takes a file from the version before it to its own.
constexpr const char* kMigrations[] = {
    // 1: signs, the messages with their revisions and each sign's desired revision.
    "CREATE TABLE signs(name TEXT PRIMARY KEY, link TEXT NOT NULL, address TEXT, device TEXT,"
    " baud INTEGER, sign_id INTEGER NOT NULL);"
    "CREATE TABLE messages(revision INTEGER PRIMARY KEY AUTOINCREMENT, message TEXT NOT NULL,"
    " alias TEXT NOT NULL, inst BLOB NOT NULL);"
    "CREATE TABLE desired(sign TEXT PRIMARY KEY, revision INTEGER NOT NULL REFERENCES messages(revision));",
    // 2: the panel size of each sign and the last known state.
    "ALTER TABLE signs ADD COLUMN panel TEXT NOT NULL DEFAULT '128x32';"
    "CREATE TABLE sign_state(sign TEXT PRIMARY KEY, state TEXT NOT NULL, shows_file_id INTEGER,"
    " shows_alias TEXT, last_seen INTEGER, error TEXT);",
};
// Entry v takes the file from version v to v+1, so a new step must come with a higher
// kSchemaVersion. A file at version 1 runs only the second entry.
static_assert(std::size(kMigrations) == Store::kSchemaVersion);

std::pair<int, int> PanelSize(const std::string& text)
{
    int w = 128;
    int h = 32;
    // Anything but two numbers falls back to 128x32, and the defaults are returned as literals
    // because sscanf may have set w before failing. "64x16" gives (64, 16).
    if (std::sscanf(text.c_str(), "%dx%d", &w, &h) != 2) return {128, 32};
    return {w, h};
}

}  // namespace

Store::~Store() { sqlite3_close(db_); }

std::unique_ptr<Store> Store::Open(const std::string& path, std::string& error)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // db can be set even when opening fails, and it must still be closed.
        error = path + ": " + (db ? sqlite3_errmsg(db) : "cannot open");
        sqlite3_close(db);
        return nullptr;
    }
    auto store = std::make_unique<Store>(db);
    // A lock held by another connection is waited for up to 5 seconds before a statement fails as
    // busy.
    sqlite3_busy_timeout(db, 5000);
    // WAL: readers never wait for the writer, and a commit is one append.
    if (!store->Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", error) ||
        !store->Migrate(error)) {
        // The store's destructor closes the connection on this path.
        error = path + ": " + error;
        return nullptr;
    }
    return store;
}

bool Store::Exec(const char* sql, std::string& error)
{
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    // The message from sqlite3_exec is used when there is one, and it is freed whichever text is
    // used.
    error = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
}

bool Store::Migrate(std::string& error)
{
    Statement version(db_, "PRAGMA user_version");
    if (version.Step() != SQLITE_ROW) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    const long long from = version.Int(0);
    // A version above kSchemaVersion is refused, so nothing is migrated or read.
    if (from > kSchemaVersion) {
        error = "schema version " + std::to_string(from) + " is newer than this program's " +
                std::to_string(kSchemaVersion);
        return false;
    }
    for (long long v = from; v < kSchemaVersion; ++v) {
        // Each step commits together with its user_version bump, so a failure rolls back only that
        // step and the file stays at the last version reached.
        const std::string step = std::string("BEGIN IMMEDIATE;") + kMigrations[v] +
                                 "PRAGMA user_version=" + std::to_string(v + 1) + ";COMMIT;";
        if (!Exec(step.c_str(), error)) {
            std::string ignored;
            Exec("ROLLBACK", ignored);
            error = "migration to schema version " + std::to_string(v + 1) + ": " + error;
            return false;
        }
    }
    return true;
}

std::vector<SignRecord> Store::LoadAll()
{
    std::lock_guard lock(mutex_);
    std::vector<SignRecord> records;
    // Left joins keep a sign that has no desired message or no saved state, and the rows come
    // ordered by name.
    Statement q(db_,
                "SELECT s.name, s.link, s.address, s.device, s.baud, s.sign_id, s.panel,"
                " m.revision, m.alias, m.inst, m.message,"
                " t.state, t.shows_file_id, t.shows_alias, t.last_seen, t.error"
                " FROM signs s LEFT JOIN desired d ON d.sign = s.name"
                " LEFT JOIN messages m ON m.revision = d.revision"
                " LEFT JOIN sign_state t ON t.sign = s.name ORDER BY s.name");
    while (q.Step() == SQLITE_ROW) {
        SignRecord r;
        r.config.name = q.Text(0);
        r.config.link = q.Text(1);
        r.config.address = q.Text(2);
        r.config.device = q.Text(3);
        r.config.baud = static_cast<int>(q.Int(4));
        r.config.id = static_cast<std::uint16_t>(q.Int(5));
        std::tie(r.config.panelWidth, r.config.panelHeight) = PanelSize(q.Text(6));
        // desired is set only when the message row exists, since m.revision is then not NULL.
        if (!q.IsNull(7)) r.desired = Desired{q.Int(7), q.Text(8), q.Blob(9), q.Text(10)};
        if (!q.IsNull(11)) {
            // An unrecognised state name reads as Idle.
            r.observed.state = StateFromName(q.Text(11)).value_or(SignState::Idle);
            if (!q.IsNull(12)) r.observed.showsFileId = static_cast<std::uint16_t>(q.Int(12));
            r.observed.showsAlias = q.Text(13);
            if (!q.IsNull(14)) r.observed.lastSeen = q.Int(14);
            r.observed.error = q.Text(15);
        }
        records.push_back(std::move(r));
    }
    return records;
}

bool Store::PutSign(const SignConfig& sign, std::string& error)
{
    std::lock_guard lock(mutex_);
    Statement exists(db_, "SELECT 1 FROM signs WHERE name = ?");
    exists.Bind(1, sign.name);
    // created is decided before the upsert, from whether the name was already stored.
    const bool created = exists.Step() != SQLITE_ROW;
    // The upsert replaces only the signs row and leaves the sign's desired revision and state
    // untouched.
    Statement put(
        db_,
        "INSERT INTO signs(name, link, address, device, baud, sign_id, panel) VALUES(?,?,?,?,?,?,?)"
        " ON CONFLICT(name) DO UPDATE SET link=excluded.link, address=excluded.address,"
        " device=excluded.device, baud=excluded.baud, sign_id=excluded.sign_id, panel=excluded.panel");
    put.Bind(1, sign.name).Bind(2, sign.link).Bind(3, sign.address).Bind(4, sign.device);
    put.Bind(5, static_cast<long long>(sign.baud)).Bind(6, static_cast<long long>(sign.id));
    put.Bind(7, std::to_string(sign.panelWidth) + "x" + std::to_string(sign.panelHeight));
    if (put.Step() != SQLITE_DONE) error = sqlite3_errmsg(db_);
    return created;
}

bool Store::DeleteSign(const std::string& name)
{
    std::lock_guard lock(mutex_);
    std::string error;
    Exec("BEGIN IMMEDIATE", error);
    // The desired and state rows go first, then the sign, all inside one transaction; the message
    // rows are kept.
    for (const char* sql : {"DELETE FROM desired WHERE sign = ?", "DELETE FROM sign_state WHERE sign = ?"}) {
        Statement s(db_, sql);
        s.Bind(1, name).Step();
    }
    Statement s(db_, "DELETE FROM signs WHERE name = ?");
    s.Bind(1, name).Step();
    // sqlite3_changes counts only the last statement, the signs delete, so existed means the sign
    // row was there.
    const bool existed = sqlite3_changes(db_) > 0;
    Exec("COMMIT", error);
    return existed;
}

long long Store::PutMessage(const std::vector<std::string>& names, const Desired& content, std::string& error)
{
    std::lock_guard lock(mutex_);
    if (!Exec("BEGIN IMMEDIATE", error)) return 0;
    Statement m(db_, "INSERT INTO messages(message, alias, inst) VALUES(?,?,?)");
    m.Bind(1, content.message).Bind(2, content.alias).BindBlob(3, content.instData);
    if (m.Step() != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        std::string ignored;
        Exec("ROLLBACK", ignored);
        return 0;
    }
    // AUTOINCREMENT starts at 1 and never reuses a rowid, so 0 can mean failure and each revision
    // names one message for good.
    const long long revision = sqlite3_last_insert_rowid(db_);
    Statement d(db_,
                "INSERT INTO desired(sign, revision) VALUES(?,?)"
                " ON CONFLICT(sign) DO UPDATE SET revision=excluded.revision");
    // The message row and every desired pointer commit together or not at all, and a name listed
    // twice updates the same row.
    for (const std::string& name : names) {
        d.Bind(1, name).Bind(2, revision);
        if (d.Step() != SQLITE_DONE) {
            error = sqlite3_errmsg(db_);
            std::string ignored;
            Exec("ROLLBACK", ignored);
            return 0;
        }
        // Reset lets the one statement take the next name.
        d.Reset();
    }
    if (!Exec("COMMIT", error)) return 0;
    return revision;
}

void Store::SaveStates(const std::vector<std::pair<std::string, Observed>>& states)
{
    std::lock_guard lock(mutex_);
    std::string error;
    if (!Exec("BEGIN IMMEDIATE", error)) return;
    // The EXISTS guard skips a state reported for a sign deleted since, so no sign_state row
    // outlives its sign.
    Statement s(db_,
                "INSERT INTO sign_state(sign, state, shows_file_id, shows_alias, last_seen, error)"
                " SELECT ?1,?2,?3,?4,?5,?6 WHERE EXISTS(SELECT 1 FROM signs WHERE name = ?1)"
                " ON CONFLICT(sign) DO UPDATE SET state=excluded.state, shows_file_id=excluded.shows_file_id,"
                " shows_alias=excluded.shows_alias, last_seen=excluded.last_seen, error=excluded.error");
    for (const auto& [name, o] : states) {
        s.Bind(1, name).Bind(2, std::string(StateName(o.state)));
        // The alias is stored only alongside a file id; without one, both columns are NULL.
        if (o.showsFileId) {
            s.Bind(3, static_cast<long long>(*o.showsFileId)).Bind(4, o.showsAlias);
        } else {
            s.BindNull(3).BindNull(4);
        }
        if (o.lastSeen) {
            s.Bind(5, *o.lastSeen);
        } else {
            s.BindNull(5);
        }
        s.Bind(6, o.error);
        s.Step();
        s.Reset();
    }
    Exec("COMMIT", error);
}

// These lower-case names are what sign_state.state holds and what StateFromName reads back.
const char* StateName(SignState state)
{
    switch (state) {
        case SignState::Idle:
            return "idle";
        case SignState::Sending:
            return "sending";
        case SignState::Confirmed:
            return "confirmed";
        case SignState::Drifted:
            return "drifted";
        case SignState::Offline:
            return "offline";
    }
    return "idle";
}

// The inverse of StateName; an unknown name gives nullopt.
std::optional<SignState> StateFromName(const std::string& name)
{
    for (SignState s : {SignState::Idle, SignState::Sending, SignState::Confirmed, SignState::Drifted,
                        SignState::Offline}) {
        if (name == StateName(s)) return s;
    }
    return std::nullopt;
}

}  // namespace fleet
