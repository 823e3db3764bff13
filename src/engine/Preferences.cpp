#include "engine/Preferences.h"

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace pellix {
namespace {

using Value = std::variant<int32_t, std::string>;

// Pages the journal may hold before its changes are copied into the store file.
constexpr int kCheckpointPages = 1000;

// Copies the journal's committed pages into the store file on a thread of its own, through a
// second connection. A commit only appends to the journal (no fsync at synchronous=NORMAL);
// the copy is what waits for the disk (two fsyncs), and on a busy disk that takes tens of
// milliseconds, which would otherwise fall into whichever frame crossed the threshold. The
// journal stays valid while it runs: a kill at any moment loses no committed save.
class Checkpointer {
public:
    // False when the second connection cannot be opened; the caller then lets SQLite copy on
    // commit as usual.
    bool Start(const std::string& path) {
        sqlite3* db = nullptr;
        // A connection sees the journal only once it has read the store in WAL mode.
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK ||
            sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
            Log::Warning("Preferences: no background journal copy (" + DbErrorText(db) +
                         "); the store copies it on commit");
            sqlite3_close_v2(db);
            return false;
        }
        sqlite3_busy_timeout(db, 2000);
        db_ = db;
        stop_ = requested_ = false;
        thread_ = std::thread([this] { Run(); });
        return true;
    }
    void Stop() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    void Request() {
        {
            std::lock_guard lock(mutex_);
            requested_ = true;
        }
        wake_.notify_one();
    }
    bool Running() const { return thread_.joinable(); }
    // A process leaving with the store still open (an early exit) must not wait forever on a
    // thread that is still waiting for work.
    ~Checkpointer() { Stop(); }

private:
    static std::string DbErrorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || requested_; });
            if (stop_) return;
            requested_ = false;
            lock.unlock();
            // Passive: never waits for the game's connection; what it cannot copy now is copied
            // at the next request.
            const int rc =
                sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            if (rc != SQLITE_OK && rc != SQLITE_BUSY)
                Log::Warning("Preferences: copying the journal into the store failed: " +
                             DbErrorText(db_));
            lock.lock();
        }
    }
    sqlite3* db_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool requested_ = false;
};

Checkpointer& BackgroundCheckpointer() {
    static Checkpointer c;
    return c;
}

// Called by SQLite after each commit on the game's connection with the journal's page count.
int OnCommitted(void*, sqlite3*, const char*, int pages) {
    if (pages >= kCheckpointPages) BackgroundCheckpointer().Request();
    return SQLITE_OK;
}

// A value in memory, marked while it differs from the file.
struct Entry {
    Value value;
    bool dirty = false;
};
using Values = std::unordered_map<std::string, Entry>;

// Every value lives in memory; the database only mirrors it. The game saves after every move,
// so the record of what changed since the last successful save reuses its memory: `changed`
// points at the marked entries (an unordered_map's entries keep their address until erased),
// `removed` keeps the keys deleted meanwhile. Both lists keep their capacity once cleared.
struct Store {
    Values values;
    std::vector<Values::value_type*> changed;
    std::vector<std::string> removed;
    bool deleteAll = false;
    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    // The transaction's own statements, prepared once too: parsing them anew on every save
    // would allocate each time.
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
};

Store& S() {
    static Store s;
    return s;
}

std::string DbError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

void Finalize() {
    Store& s = S();
    BackgroundCheckpointer().Stop();
    for (sqlite3_stmt** stmt :
         {&s.upsert, &s.remove, &s.removeAll, &s.begin, &s.commit, &s.rollback}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
}

// The value of `key` (a new entry when there is none), marked as changed since the last save.
Value& Changed(const std::string& key) {
    Store& s = S();
    auto& entry = *s.values.try_emplace(key).first;
    if (!entry.second.dirty) {
        entry.second.dirty = true;
        s.changed.push_back(&entry);
    }
    return entry.second.value;
}

// After a successful save, or when the values are dropped: nothing differs from the file.
void ForgetChanges() {
    Store& s = S();
    for (Values::value_type* entry : s.changed) entry->second.dirty = false;
    s.changed.clear();
    s.removed.clear();
}

// A store holds a few hundred keys; a file far beyond that is not one, and checking it page by
// page would stall the start.
constexpr uintmax_t kMaxStoreBytes = 64u << 20;

// Outcome of one attempt to open the file.
enum class OpenResult { Ok, Damaged, Failed };

bool IsDamageCode(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || rc == SQLITE_FORMAT;
}

OpenResult TryOpen(const std::string& path, Values& out,
                   std::string& error) {
    Store& s = S();
    int rc =
        sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = DbError(s.db);
        Finalize();
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(s.db, 1);
    sqlite3_busy_timeout(s.db, 2000);
    // WAL keeps the last committed state intact whatever moment the process dies at, and a
    // commit that returned is in the journal: a kill loses nothing saved. NORMAL leaves the
    // fsync to the journal copy (a background thread, see Checkpointer): the game saves after
    // every move, and a commit that waited for a busy disk would stall that frame for
    // milliseconds. A power cut may undo the last few saves, never damage the store.
    //
    // The journal and its index stay when the store closes, the journal emptied: SQLite would
    // delete both and make them anew at the next start, and making a file is the dearest
    // thing a start does on a disk where files come and go (ext4 searches its inode table).
    // The limit only bounds what stays of the journal after a copy during the run.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "PRAGMA journal_size_limit=4194304;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
    int persist = 1;
    sqlite3_file_control(s.db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    if (sqlite3_exec(s.db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
        rc = sqlite3_extended_errcode(s.db);
        error = DbError(s.db);
        Finalize();
        return IsDamageCode(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }

    // A file that opens can still hold damaged pages; they would fail a later save.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(s.db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    const bool checkedOk =
        rc == SQLITE_ROW && sqlite3_column_text(check, 0) &&
        std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    const bool damaged = rc == SQLITE_ROW || IsDamageCode(sqlite3_extended_errcode(s.db));
    sqlite3_finalize(check);
    if (!checkedOk) {
        error = damaged ? "integrity check failed" : DbError(s.db);
        Finalize();
        return damaged ? OpenResult::Damaged : OpenResult::Failed;
    }

    sqlite3_stmt* read = nullptr;
    rc = sqlite3_prepare_v2(s.db, "SELECT key, value FROM prefs", -1, &read, nullptr);
    if (rc == SQLITE_OK) rc = SQLITE_ROW;
    while (rc == SQLITE_ROW && (rc = sqlite3_step(read)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(read, 0);
        if (!k) continue;
        std::string key(reinterpret_cast<const char*>(k),
                        static_cast<size_t>(sqlite3_column_bytes(read, 0)));
        switch (sqlite3_column_type(read, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 v = sqlite3_column_int64(read, 1);
                if (v < std::numeric_limits<int32_t>::min() ||
                    v > std::numeric_limits<int32_t>::max()) {
                    Log::Warning("Preferences: ignoring out-of-range int under '" + key + "'");
                    continue;
                }
                out[std::move(key)].value = static_cast<int32_t>(v);
                break;
            }
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const void* data = sqlite3_column_blob(read, 1);
                const int n = sqlite3_column_bytes(read, 1);
                out[std::move(key)].value =
                    std::string(data ? static_cast<const char*>(data) : "", static_cast<size_t>(n));
                break;
            }
            default:
                Log::Warning("Preferences: ignoring a value of unknown kind under '" + key + "'");
                break;
        }
    }
    sqlite3_finalize(read);
    if (rc != SQLITE_DONE) {
        rc = sqlite3_extended_errcode(s.db);
        error = DbError(s.db);
        Finalize();
        return IsDamageCode(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }

    const bool prepared =
        sqlite3_prepare_v3(s.db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1,
                           SQLITE_PREPARE_PERSISTENT, &s.upsert, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(s.db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                           &s.remove, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(s.db, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &s.removeAll,
                           nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(s.db, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &s.begin,
                           nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(s.db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &s.commit, nullptr) ==
            SQLITE_OK &&
        sqlite3_prepare_v3(s.db, "ROLLBACK", -1, SQLITE_PREPARE_PERSISTENT, &s.rollback, nullptr) ==
            SQLITE_OK;
    if (!prepared) {
        error = DbError(s.db);
        Finalize();
        return OpenResult::Failed;
    }
    if (BackgroundCheckpointer().Start(path)) sqlite3_wal_hook(s.db, &OnCommitted, nullptr);
    return OpenResult::Ok;
}

// Moves a damaged database (and its journal files) aside so the player starts fresh and the
// damaged file is kept for inspection instead of being overwritten.
void MoveAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::rename(path, path + ".corrupt", ec);
    if (ec) Log::Error("Preferences: cannot move damaged store aside: " + ec.message());
    fs::rename(path + "-wal", path + ".corrupt-wal", ec);
    fs::remove(path + "-shm", ec);
}

bool Step(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

// The error text is taken before the rollback, which would replace it with "not an error".
bool WritePending(std::string& error) {
    Store& s = S();
    if (!Step(s.begin)) {
        error = DbError(s.db);
        return false;
    }
    bool ok = true;
    if (s.deleteAll) ok = Step(s.removeAll);
    // Deletions first: a key deleted and then set again ends up holding its new value.
    for (auto it = s.removed.begin(); ok && it != s.removed.end(); ++it)
        ok = sqlite3_bind_text(s.remove, 1, it->data(), static_cast<int>(it->size()),
                               SQLITE_STATIC) == SQLITE_OK &&
             Step(s.remove);
    for (auto it = s.changed.begin(); ok && it != s.changed.end(); ++it) {
        const auto& [key, entry] = **it;
        ok = sqlite3_bind_text(s.upsert, 1, key.data(), static_cast<int>(key.size()),
                               SQLITE_STATIC) == SQLITE_OK;
        if (ok) {
            if (const int32_t* i = std::get_if<int32_t>(&entry.value)) {
                ok = sqlite3_bind_int(s.upsert, 2, *i) == SQLITE_OK;
            } else {
                const std::string& v = std::get<std::string>(entry.value);
                ok = sqlite3_bind_text(s.upsert, 2, v.data(), static_cast<int>(v.size()),
                                       SQLITE_STATIC) == SQLITE_OK;
            }
        }
        ok = ok && Step(s.upsert);
    }
    if (ok && Step(s.commit)) return true;
    error = DbError(s.db);
    Step(s.rollback);
    return false;
}

}  // namespace

bool Preferences::Open(const std::string& databasePath) {
    Store& s = S();
    if (s.db) Close();
    ForgetChanges();
    s.values.clear();
    s.deleteAll = false;
    s.path = databasePath;

    // SQLite would open a FIFO or a device as if it were a database, and writes to a link to
    // /dev/null or /dev/zero would vanish: only a regular file (or none) is a store.
    if (const std::string kind = AtomicFile::SpecialKind(databasePath); !kind.empty()) {
        Log::Error("Preferences: '" + databasePath + "' is " + kind +
                   ", not a store; it is moved aside to .corrupt and a fresh store is started");
        MoveAside(databasePath);
    } else if (const std::string walKind = AtomicFile::SpecialKind(databasePath + "-wal");
               !walKind.empty()) {
        // The store itself holds everything up to the last checkpoint; keep it.
        Log::Error("Preferences: the journal '" + databasePath + "-wal' is " + walKind +
                   "; it is moved aside to .corrupt-wal and the store opens without it");
        std::error_code ec;
        std::filesystem::rename(databasePath + "-wal", databasePath + ".corrupt-wal", ec);
    }
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(databasePath, sizeError);
    if (!sizeError && size > kMaxStoreBytes) {
        Log::Error("Preferences: the store '" + databasePath + "' holds " + std::to_string(size) +
                   " bytes, larger than any store grows to; it is moved aside to .corrupt and a "
                   "fresh one is started");
        MoveAside(databasePath);
    } else if (!sizeError && size == 0) {
        Log::Warning("Preferences: the store '" + databasePath +
                     "' is empty (0 bytes); nothing saved is kept there, starting with defaults");
    }

    Values loaded;
    std::string error;
    OpenResult result = TryOpen(databasePath, loaded, error);
    if (result == OpenResult::Damaged) {
        Log::Error("Preferences: the store '" + databasePath + "' is damaged (" + error +
                   "); it is moved aside to .corrupt and a fresh one is started");
        MoveAside(databasePath);
        loaded.clear();
        result = TryOpen(databasePath, loaded, error);
    }
    if (result != OpenResult::Ok) {
        Log::Error("Preferences: cannot open '" + databasePath + "' (" + error +
                   "); preferences are kept in memory only");
        return false;
    }
    s.values = std::move(loaded);
    return true;
}

void Preferences::Close() {
    Store& s = S();
    if (s.db && !Save()) Log::Error("Preferences: the last changes could not be written");
    Finalize();
    ForgetChanges();
    s.values.clear();
    s.deleteAll = false;
}

bool Preferences::IsOpen() {
    return S().db != nullptr;
}

bool Preferences::HasKey(const std::string& key) {
    return S().values.count(key) > 0;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second.value);
    return v ? *v : defaultValue;
}

int32_t Preferences::GetInt(const std::string& key, int32_t defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return defaultValue;
    const int32_t* v = std::get_if<int32_t>(&it->second.value);
    return v ? *v : defaultValue;
}

void Preferences::SetString(const std::string& key, const std::string& value, size_t room) {
    // Assigned in place: a text that fits the stored one's memory reuses it.
    Value& stored = Changed(key);
    std::string* text = std::get_if<std::string>(&stored);
    if (!text) text = &stored.emplace<std::string>();
    text->reserve(room);
    *text = value;
}

void Preferences::SetInt(const std::string& key, int32_t value) {
    Changed(key) = value;
}

void Preferences::DeleteKey(const std::string& key) {
    // Memory holds every stored key, so a key absent here is absent from the file too.
    Store& s = S();
    const auto it = s.values.find(key);
    if (it == s.values.end()) return;
    if (it->second.dirty) s.changed.erase(std::find(s.changed.begin(), s.changed.end(), &*it));
    s.values.erase(it);
    if (std::find(s.removed.begin(), s.removed.end(), key) == s.removed.end())
        s.removed.push_back(key);
}

void Preferences::DeleteAll() {
    Store& s = S();
    ForgetChanges();
    s.values.clear();
    s.deleteAll = true;
}

bool Preferences::Save() {
    Store& s = S();
    if (!s.db) return false;
    if (!HasUnsavedChanges()) return true;
    std::string error;
    if (!WritePending(error)) {
        Log::Error("Preferences: saving to '" + s.path + "' failed: " + error);
        return false;
    }
    ForgetChanges();
    s.deleteAll = false;
    return true;
}

bool Preferences::HasUnsavedChanges() {
    const Store& s = S();
    return !s.changed.empty() || !s.removed.empty() || s.deleteAll;
}

}  // namespace pellix
