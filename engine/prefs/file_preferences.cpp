// The SQLite-backed store. Every setInt is its own committed transaction, so
// a coin stored "at once" is still there after the game process is killed;
// reads come from a copy in memory, as levels read their counters every frame.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
#include <thread>

#include "engine/prefs/preferences.h"
#include "engine/math/utf8.h"

namespace mh {
namespace {

namespace fs = std::filesystem;

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
    "WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

// Only someone else holding the file (a second game, a shell poking at it)
// makes SQLite wait; a short wait rides that out without stalling a frame long,
// and what it does not ride out is retried the next frame.
constexpr int kBusyTimeoutMs = 100;
// Opening happens once, before the first frame: a second game on the same
// file waits this long for the first to finish a write rather than giving up.
constexpr int kOpenBusyTimeoutMs = 10000;

Statement prepare(sqlite3* db, const char* sql, unsigned flags = 0) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v3(db, sql, -1, flags, &statement, nullptr);
    return Statement(statement);
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        out += (out.empty() ? "" : ", ") + name;
    }
    return out;
}

class FilePreferences final : public PreferencesStore {
public:
    FilePreferences(std::string path, Db db, Statement upsert, Statement deleteAll,
                    MemoryPreferences values)
        : path_(std::move(path)),
          db_(std::move(db)),
          upsert_(std::move(upsert)),
          deleteAll_(std::move(deleteAll)),
          values_(std::move(values)) {}

    int getInt(std::string_view key) const override { return values_.getInt(key); }
    bool hasKey(std::string_view key) const override { return values_.hasKey(key); }
    std::vector<std::pair<std::string, int>> all() const override { return values_.all(); }

    void setInt(std::string_view key, int value) override {
        // The session keeps the new value even when the disk refuses it: the
        // player should not lose a level in play because a write failed. The
        // key waits in `unsaved_` until a later flush gets it onto the disk.
        values_.setInt(key, value);
        unsaved_[std::string(key)] = value;
        flush();
    }

    void deleteAll() override {
        values_.deleteAll();
        unsaved_.clear();
        eraseWaiting_ = true;
        flush();
    }

    bool flush() override {
        if (eraseWaiting_) {
            if (!step(deleteAll_.get())) {
                reportWriteFailure("cannot erase the stored keys");
                return false;
            }
            eraseWaiting_ = false;
        }
        while (!unsaved_.empty()) {
            const auto& [key, value] = *unsaved_.begin();
            if (!writeOne(key, value)) {
                reportWriteFailure("cannot save '" + key + "'");
                return false;
            }
            unsaved_.erase(unsaved_.begin());
        }
        if (failing_) {
            failing_ = false;
            std::fprintf(stderr, "minihaul: preferences file '%s': saved again, nothing is waiting\n",
                         path_.c_str());
        }
        return true;
    }

    std::vector<std::string> unsavedKeys() const override {
        std::vector<std::string> keys;
        for (const auto& entry : unsaved_) keys.push_back(entry.first);
        return keys;
    }

    std::string location() const override { return path_; }

private:
    bool writeOne(const std::string& key, int value) {
        sqlite3_stmt* s = upsert_.get();
        sqlite3_bind_text64(s, 1, key.c_str(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int(s, 2, value);
        const bool ok = step(s);
        sqlite3_clear_bindings(s);  // the key's bytes die with the map entry
        return ok;
    }

    static bool step(sqlite3_stmt* s) {
        const bool ok = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
        return ok;
    }

    // Once per run of failures: a write that fails will usually fail every
    // frame after, and the retry says when it is over.
    void reportWriteFailure(const std::string& what) {
        if (failing_) {
            return;
        }
        failing_ = true;
        std::fprintf(stderr,
                     "minihaul: preferences file '%s': %s (%s); kept in memory and tried again "
                     "every frame\n",
                     path_.c_str(), what.c_str(), sqlite3_errmsg(db_.get()));
    }

    std::string path_;
    Db db_;  // declared before the statements, so they are finalized first
    Statement upsert_;
    Statement deleteAll_;
    MemoryPreferences values_;
    std::map<std::string, int> unsaved_;  // the latest value of each key the disk refused
    bool eraseWaiting_ = false;           // a deleteAll the disk refused, before any unsaved_
    bool failing_ = false;
};

// Builds the store step by step; each step answers an empty string or what is
// wrong. Until the file is known to be ours nothing is written to it.
class Opener {
public:
    explicit Opener(const std::string& path) : path_(path) {}

    PrefsOpenResult open() {
        std::string error = checkPath();
        if (error.empty()) error = openDb();
        if (error.empty()) error = readSchema();
        if (error.empty()) error = checkIntegrity();
        if (error.empty()) error = loadValues();
        if (error.empty()) error = prepareForWriting();
        // Another writer held the file while the values were read: read
        // them again, as that writer left them.
        if (error.empty() && waitedForWriter_) {
            values_ = MemoryPreferences();
            error = loadValues();
        }
        if (!error.empty()) {
            return {nullptr, "preferences file '" + path_ + "': " + error};
        }
        return {std::make_unique<FilePreferences>(path_, std::move(db_), std::move(upsert_),
                                                  std::move(deleteAll_), std::move(values_)),
                {}};
    }

private:
    // SQLite's message, with the system's reason when an I/O call failed:
    // "disk I/O error" alone does not say that the disk is full.
    std::string sqliteMessage() const {
        std::string message = sqlite3_errmsg(db_.get());
        const int code = sqlite3_errcode(db_.get()) & 0xff;
        if (const int system = sqlite3_system_errno(db_.get());
            system != 0 && (code == SQLITE_IOERR || code == SQLITE_CANTOPEN || code == SQLITE_FULL))
            message += ": " + std::string(std::strerror(system));
        return message;
    }

    std::string checkPath() {
        if (path_.empty()) {
            return "no path given";
        }
        const fs::path file(path_);
        std::error_code ec;
        const fs::file_status status = fs::status(file, ec);
        switch (status.type()) {
        case fs::file_type::not_found:
            if (file.has_parent_path()) {
                fs::create_directories(file.parent_path(), ec);
                if (ec) {
                    return "cannot create its folder '" + file.parent_path().string() + "' (" +
                           ec.message() + ")";
                }
            }
            return {};
        case fs::file_type::regular:
            // SQLite would say no more than "unable to open database file".
            if (::access(path_.c_str(), R_OK) != 0) {
                return std::string("cannot be read (") + std::strerror(errno) + ")";
            }
            if (::access(path_.c_str(), W_OK) != 0) {
                return std::string("is read-only (") + std::strerror(errno) +
                       "); progress could not be saved";
            }
            return {};
        case fs::file_type::directory:
            return "is a directory, not a file";
        case fs::file_type::none:
            return "cannot be examined (" + ec.message() + ")";
        default:
            return "is not a regular file";
        }
    }

    std::string openDb() {
        // An absolute name keeps SQLite from reading ":memory:" or "file:..."
        // as anything but a file.
        std::error_code ec;
        const fs::path absolute = fs::absolute(path_, ec);
        if (ec) {
            return "cannot resolve its full path (" + ec.message() + ")";
        }
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(absolute.c_str(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db_.reset(db);  // a handle comes back even on failure and must be closed
        if (rc != SQLITE_OK) {
            return "cannot be opened (" + (db ? sqliteMessage() : sqlite3_errstr(rc)) + ")";
        }
        sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
        return {};
    }

    std::string readSchema() {
        const Statement s = prepare(db_.get(), "SELECT name FROM sqlite_schema ORDER BY name");
        if (!s) {
            if (sqlite3_errcode(db_.get()) == SQLITE_NOTADB) {
                return "is not a SQLite database";
            }
            return "cannot be read as a SQLite database (" + sqliteMessage() + ")";
        }
        std::vector<std::string> names;
        int rc;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            names.push_back(columnText(s.get(), 0));
        }
        if (rc != SQLITE_DONE) {
            return "cannot be read as a SQLite database (" + sqliteMessage() + ")";
        }
        fresh_ = names.empty();
        if (fresh_) {
            return {};
        }
        if (std::find(names.begin(), names.end(), "prefs") == names.end()) {
            return "is a SQLite database of something else (it holds " + joined(names) +
                   ", no prefs table)";
        }
        return checkColumns();
    }

    std::string checkColumns() {
        const Statement s =
            prepare(db_.get(), "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid");
        if (!s) {
            return "cannot read its prefs table (" + sqliteMessage() + ")";
        }
        std::vector<std::string> columns;
        std::vector<int> primary;
        while (sqlite3_step(s.get()) == SQLITE_ROW) {
            columns.push_back(columnText(s.get(), 0));
            primary.push_back(sqlite3_column_int(s.get(), 1));
        }
        if (columns != std::vector<std::string>{"key", "value"}) {
            return "has a prefs table with columns (" + joined(columns) +
                   "), expected (key, value)";
        }
        // Saving replaces a key's row, which needs the key to be unique.
        if (primary != std::vector<int>{1, 0}) {
            return "has a prefs table whose primary key is not (key), so a key could be stored "
                   "twice";
        }
        return {};
    }

    std::string checkIntegrity() {
        // The full check: quick_check misses rows out of key order, which
        // would make lookups of a key miss its row.
        const Statement s = prepare(db_.get(), "PRAGMA integrity_check(1)");
        if (!s) {
            return "is damaged (" + sqliteMessage() + ")";
        }
        const int rc = sqlite3_step(s.get());
        if (rc != SQLITE_ROW) {
            return "is damaged (" + sqliteMessage() + ")";
        }
        std::string verdict = columnText(s.get(), 0);
        if (verdict == "ok") {
            return {};
        }
        // The first finding, on one line, is enough to tell what happened.
        constexpr std::string_view kBanner = "*** in database main ***\n";
        if (verdict.starts_with(kBanner)) {
            verdict.erase(0, kBanner.size());
        }
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        return "is damaged (integrity_check: " + verdict + ")";
    }

    std::string loadValues() {
        if (fresh_) {
            return {};
        }
        const Statement s = prepare(db_.get(), "SELECT key, value FROM prefs");
        if (!s) {
            return "cannot read its prefs table (" + sqliteMessage() + ")";
        }
        int rc;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            // Only our own keys are valid progress: text, and UTF-8, since
            // every key goes out again in the dump.
            if (sqlite3_column_type(s.get(), 0) == SQLITE_NULL) return "a row has no key (NULL)";
            std::string key = columnText(s.get(), 0);
            if (sqlite3_column_type(s.get(), 0) != SQLITE_TEXT || !isUtf8(key))
                return "a key is not UTF-8 text (" + std::string(sqlite3_column_type(s.get(), 0) == SQLITE_TEXT ? "text" : "a blob or number") + ")";
            const sqlite3_int64 value = sqlite3_column_int64(s.get(), 1);
            // Column affinity lets anything in; only our own integers are valid progress.
            if (sqlite3_column_type(s.get(), 1) != SQLITE_INTEGER || value < INT_MIN ||
                value > INT_MAX) {
                return "key '" + key + "' holds " + columnText(s.get(), 1) +
                       ", not a 32-bit integer";
            }
            values_.setInt(key, static_cast<int>(value));
        }
        if (rc != SQLITE_DONE) {
            return "cannot read its prefs table (" + sqliteMessage() + ")";
        }
        return {};
    }

    std::string prepareForWriting() {
        sqlite3* db = db_.get();
        // WAL with synchronous=NORMAL: a commit is in the OS's hands when
        // setInt returns, which survives a crash of the game (not of the
        // machine) at a tenth of the cost of syncing every write.
        // A file system without shared memory keeps the rollback journal, whose
        // commits survive a crash of the game just the same.
        // Leaving a rollback journal takes the file's exclusive lock, and
        // SQLite does not wait for it through the busy handler: another
        // writer's lock is waited out here, for the same time as the rest.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOpenBusyTimeoutMs);
        for (;;) {
            const Statement wal = prepare(db, "PRAGMA journal_mode = WAL");
            const int rc = wal ? sqlite3_step(wal.get()) : sqlite3_errcode(db);
            if (rc == SQLITE_ROW) break;
            if ((rc & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline)
                return "cannot switch to a write-ahead log (" + sqliteMessage() + ")";
            waitedForWriter_ = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) !=
                SQLITE_OK ||
            sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
            return "cannot be set up (" + sqliteMessage() + ")";
        }
        // Each statement's own message: a later success would reset it to "not an error".
        upsert_ = prepare(db, kUpsert, SQLITE_PREPARE_PERSISTENT);
        if (!upsert_) {
            return "cannot prepare its save statement (" + sqliteMessage() + ")";
        }
        deleteAll_ = prepare(db, kDeleteAll, SQLITE_PREPARE_PERSISTENT);
        if (!deleteAll_) {
            return "cannot prepare its erase statement (" + sqliteMessage() + ")";
        }
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        return {};
    }

    const std::string& path_;
    Db db_;
    bool fresh_ = false;
    bool waitedForWriter_ = false;
    MemoryPreferences values_;
    Statement upsert_;
    Statement deleteAll_;
};

}  // namespace

PrefsOpenResult openPreferencesFile(const std::string& path) {
    return Opener(path).open();
}

std::string defaultPreferencesPath(std::string* why) {
    fs::path base;
    // The XDG rules call a relative value invalid; honouring one would put the
    // player's progress wherever the game happened to be started from.
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (data && fs::path(data).is_absolute()) {
        base = data;
    } else if (home && fs::path(home).is_absolute()) {
        base = fs::path(home) / ".local" / "share";
        // Said, not silent: a player who set XDG_DATA_HOME looks for the file there.
        if (why && data && *data)
            *why = "XDG_DATA_HOME is relative ('" + std::string(data) +
                   "'), which the XDG rules ignore: saved progress goes under HOME, to " +
                   (base / "minihaul" / "prefs.sqlite3").string();
    } else {
        // Never a shared temporary folder: anyone on the machine could read
        // or replace the player's progress there.
        if (why) {
            *why = std::string("no place for saved progress: XDG_DATA_HOME is ") +
                   (data && *data ? "relative ('" + std::string(data) + "')" : "not set") +
                   " and HOME is " +
                   (home && *home ? "relative ('" + std::string(home) + "')" : "not set") +
                   "; set one to an absolute folder or give --prefs FILE";
        }
        return {};
    }
    return (base / "minihaul" / "prefs.sqlite3").string();
}

}  // namespace mh
