#pragma once
// The settings store: integers, floats and strings by key, kept across runs in one SQLite file
// per profile (`<profile>/settings.db`). Progress, money, settings and upgrade values live here.
//
// Every write is its own transaction and is committed before the call returns. Reads come from
// a copy in memory that every write of this store updates as it lands (and a rolled back
// transaction drops), so a read asked every frame costs neither a query nor a heap block once
// its key has been read. Writes made through another connection to the same file (another
// process, a tool) are noticed by checkForOtherWriters(), which the engine calls once a frame;
// write the settings table only through this class.
//
// Durability. The file uses the WAL journal with `synchronous=NORMAL`. A commit appends to the
// WAL file with a plain write(), which the kernel keeps even when the process is killed at any
// moment, so a killed or crashed game loses no acknowledged write and leaves a readable store
// (SQLite replays or ignores the WAL tail on the next open). What NORMAL gives up is the fsync
// at each commit: a power cut may lose the last few writes, never the file's integrity. FULL
// would fsync each write and cost about ten times as much (0.2 ms instead of ~16 µs here); a
// phone game saves progress far more often than the device loses power, so NORMAL is the choice.
//
// A file that is not a database or fails its integrity check is moved aside
// (`settings.db.corrupt-<timestamp>`, with its -wal and -shm companions) with an error line
// naming both files, and the store starts empty, so the game runs from defaults. A file that
// cannot be written (a read-only profile folder, another user's file, another process holding
// it) is never moved: it is read into memory and this run's changes stay there; one that cannot
// even be read is left alone and the run starts from defaults. Either way one error line says so.
//
// Each key holds one value of one kind; a read of another kind gives the default (a key written
// with setFloat reads as the default through getInt), except that getFloat reads an integer as
// its number (a hand-edited "15" for a float setting means 15).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/store/sql_statement.hpp"

struct sqlite3;

namespace platform {

class Log;

class SettingsStore {
public:
    /// Starts as an empty in-memory store (nothing persists until open() is called).
    explicit SettingsStore(Log& log);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    ~SettingsStore();

    /// The profile directory used when none is given: `$XDG_DATA_HOME/tarvok`, else
    /// `~/.local/share/tarvok`, else `./tarvok-profile` when there is no home directory.
    static std::filesystem::path defaultProfileDir();
    /// The store file inside a profile directory.
    static std::filesystem::path fileInProfile(const std::filesystem::path& profileDir);

    /// Opens (or creates) the store file, creating missing directories. A corrupt file is moved
    /// aside and a fresh one is created. Returns false when changes cannot be kept in a file;
    /// the store then keeps them in memory for this run (and says so in the log), starting from
    /// the file's values when it could be read.
    bool open(const std::filesystem::path& file);
    /// open(fileInProfile(profileDir)).
    bool openProfile(const std::filesystem::path& profileDir);
    /// An empty store in memory (tests, and the engine's default until the game opens a file).
    void openInMemory();
    void close();

    /// The open file; empty when the store is in memory.
    const std::filesystem::path& path() const { return path_; }
    /// Where the last open() moved a bad file; empty when it moved nothing.
    const std::filesystem::path& movedAsideTo() const { return movedAside_; }

    int32_t getInt(std::string_view key, int32_t defaultValue = 0);
    float getFloat(std::string_view key, float defaultValue = 0.0f);
    std::string getString(std::string_view key, std::string_view defaultValue = {});
    // Writes are committed before they return; false (and an error line) when the write failed.
    bool setInt(std::string_view key, int32_t value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);
    /// Runs `writes` (the store's own set/delete calls) as one transaction: either every
    /// write lands or none does, also when the process dies half way. `writes` returns false
    /// to give up; a failed write gives up too. Returns whether the writes were committed.
    /// Not nestable: a call from inside `writes` runs its writes in the outer transaction.
    bool atomically(const std::function<bool()>& writes);
    bool hasKey(std::string_view key);
    bool deleteKey(std::string_view key);
    bool deleteAll();
    /// Every key, in byte order.
    std::vector<std::string> keys();
    /// Forgets the values read so far when another connection has committed to the file since
    /// the last call (one small query; nothing for a store in memory, which no one else sees).
    void checkForOtherWriters();

    /// The open connection, for services that keep their own tables in the same file
    /// (analytics). Never null; replaced by each open, so do not keep it across calls.
    sqlite3* connection() const { return db_; }
    Log& log() { return log_; }

    /// Called after each write of this store has been committed to its file (a single set or
    /// delete, a clear, a whole atomically() block), never for a store in memory or a write
    /// that failed. Where the file lives in memory that a host keeps elsewhere (a browser's
    /// storage), this is the moment to copy it out.
    std::function<void()> onCommitted;

private:
    /// KeepFile: unusable now, but not for a fault of the file (busy, disk full, no permission).
    enum class OpenFailure { None, KeepFile, Bad };
    OpenFailure tryOpen(const std::string& target, std::string& why);
    /// Reads the file without writing anything beside it and makes an in-memory copy of it
    /// the open store.
    OpenFailure copyIntoMemory(const std::filesystem::path& file, std::string& why);
    bool prepare(std::string& why);
    bool write(std::string_view key, SqlStatement& bound);
    /// A key's value as the file holds it: what a read of any kind is answered from.
    struct Cached {
        int type = 0;  // SQLite's storage class; 0 when the key is absent
        int64_t integer = 0;
        double real = 0.0;
        std::string text;
    };
    /// The key's value, read from the file the first time and from memory after that.
    const Cached& lookup(std::string_view key);
    /// After a write of this store: the file now holds `value` under `key` (or, when the write
    /// failed, something to read again).
    void remember(std::string_view key, bool written, int type, int64_t integer, double real,
                  std::string_view text);
    void forgetAll();
    void committed();
    std::filesystem::path moveAside(const std::filesystem::path& file, std::string& why);

    Log& log_;
    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    std::filesystem::path movedAside_;
    SqlStatement get_;
    SqlStatement set_;
    SqlStatement delete_;
    SqlStatement dataVersion_;
    int64_t lastDataVersion_ = -1;
    // Hashed: the game reads a few keys every frame (fire rate, range), and a tree of strings
    // compared letter by letter cost more than the rest of those reads.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, Cached, KeyHash, std::equal_to<>> cache_;
    bool inTransaction_ = false;
    bool transactionFailed_ = false;
};

}  // namespace platform
