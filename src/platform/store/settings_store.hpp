#pragma once
// The settings store: integers, floats and strings by key, kept across runs in one SQLite file
// per profile (`<profile>/settings.db`). Progress, money, settings and upgrade values live here.
//
// Reads and writes never wait for the file. The whole settings table is read into memory when
// the file is opened; every read is answered from there, so a read asked every frame costs no
// query. A write changes the memory at once and goes to the file straight away, as its own
// transaction, when the file is free. When it is not (another process holds a write lock, the
// disk is full, the file turned read-only), the change is kept in memory with the others that
// wait, and retryKeptWrites(), which the engine calls once a frame, writes them all in one
// transaction a few times a second until the file takes them (a later write of a key replaces
// the kept one; nothing is reordered across a transaction). One error line says when the
// changes start to wait and one line when they land. close() waits a little for a busy file;
// what it still cannot write goes to a small file beside it (`settings.db-kept`), which the
// next open writes into the store and removes.
//
// Writes made through another connection to the same file (a tool) are noticed only when
// checkForOtherWriters() is called; write the settings table only through this class.
//
// Durability. The file uses the WAL journal with `synchronous=NORMAL`. A commit appends to the
// WAL file with a plain write(), which the kernel keeps even when the process is killed at any
// moment, so a killed or crashed game loses no write that reached the file (none is kept when
// a write returns while the file is free) and leaves a readable store (SQLite replays or
// ignores the WAL tail on the next open); changes still kept for a busy file are lost to a
// kill. What NORMAL gives up is the fsync at each commit: a power cut may lose the last few
// writes, never the file's integrity. FULL would fsync each write and cost about ten times as
// much (0.2 ms instead of ~16 µs here); a phone game saves progress far more often than the
// device loses power, so NORMAL is the choice.
//
// A file that is not a database or fails its integrity check is moved aside
// (`settings.db.corrupt-<timestamp>`, with its -wal and -shm companions) with an error line
// naming both files, and the store starts empty, so the game runs from defaults. A file that
// cannot be written (a read-only file or profile folder, another user's file) is never moved:
// it is read into memory and this run's changes stay there; one that cannot even be read is
// left alone and the run starts from defaults. Either way one error line says so.
//
// A settings table of another layout (made by a tool, or by hand) is not damage: the values that
// its key and value columns hold are kept, the table is kept beside ours under another name, and
// one line says so. Only a file whose table cannot be read at all is moved aside.
//
// Each key holds one value of one kind. A number reads as the nearest value of the kind asked
// for: getInt saturates to 32 bits and rounds a real to the nearest integer (a hand-edited 5.0
// is level 5, 5000000000 is INT32_MAX), getFloat reads an integer as its number and saturates
// to the float range. Text, and a number that is not one (NaN), read as the default.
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

    int32_t getInt(std::string_view key, int32_t defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    // Writes change the memory at once and are written to the file now when it is free, else
    // kept for retryKeptWrites(). True when the value is taken (it always is for an open store).
    bool setInt(std::string_view key, int32_t value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);
    /// Runs `writes` (the store's own set/delete calls) as one transaction: either every
    /// write lands or none does, also when the process dies half way (when the file is busy
    /// they wait together and land together). `writes` returns false to give up, which takes
    /// every one of them back. Returns whether the writes were taken.
    /// Not nestable: a call from inside `writes` runs its writes in the outer transaction.
    bool atomically(const std::function<bool()>& writes);
    bool hasKey(std::string_view key) const;
    bool deleteKey(std::string_view key);
    bool deleteAll();
    /// Every key, in byte order.
    std::vector<std::string> keys() const;
    /// A key's value as stored: SQLite's storage class (0 when the key is absent) and the value.
    struct Value {
        int type = 0;
        int64_t integer = 0;
        double real = 0.0;
        std::string text;
    };
    const Value& valueOf(std::string_view key) const;
    /// Reads the table again when another connection has committed to the file since the last
    /// call (one small query; nothing for a store in memory, which no one else sees). Changes
    /// still kept for the file stay on top of what is read.
    void checkForOtherWriters();

    /// Writes the kept changes when there are some and the last try is a moment ago; no query
    /// at all otherwise. The engine calls it once a frame.
    void retryKeptWrites();
    /// Tries to write the kept changes now, waiting up to `waitMs` for a busy file. True when
    /// nothing is left waiting.
    bool writeKept(int waitMs = 0);
    /// Changes taken but not yet in the file (keys, a clear counts as one).
    size_t keptChanges() const { return kept_.size() + (keptClear_ ? 1 : 0); }
    /// How long close() waits for a busy file (3 s unless set).
    void setCloseWaitMs(int ms) { closeWaitMs_ = ms; }

    /// Statements run on the file since it was opened: reads (the table, the other-writer
    /// check) and write transactions tried. Benchmarks watch them; the game never reads them.
    struct QueryCount {
        uint64_t reads = 0;
        uint64_t writes = 0;
    };
    const QueryCount& queries() const { return queries_; }

    /// Called after each transaction that put changes into the file (not for a store in
    /// memory), e.g. to copy the file where a browser keeps it; also from close(), so it must
    /// not reach anything that goes before the store.
    std::function<void()> onCommitted;

    // A service's own tables in the same file (analytics), through the store's connection.
    // The connection is replaced by each open: prepare a statement per use and keep none
    // across calls. Statements never wait for a busy file (they fail at once, SQLITE_BUSY)
    // unless run inside withBusyWait(). Writes here do not call onCommitted.
    /// Runs SQL text without parameters; false with `error` filled on failure.
    bool exec(const char* sql, std::string* error = nullptr);
    /// A statement on the connection; check valid() (and error()) before use.
    SqlStatement prepare(std::string_view sql);
    /// The row id given by the connection's last successful insert.
    int64_t lastInsertRowId() const;
    /// Runs `work` with statements waiting up to `waitMs` for a busy file, then without.
    bool withBusyWait(int waitMs, const std::function<bool()>& work);
    Log& log() { return log_; }

private:
    /// KeepFile: unusable now, but not for a fault of the file (busy, disk full, no permission).
    enum class OpenFailure { None, KeepFile, Bad };
    OpenFailure tryOpen(const std::string& target, std::string& why);
    /// Reads the file without writing anything beside it and makes an in-memory copy of it
    /// the open store.
    OpenFailure copyIntoMemory(const std::filesystem::path& file, std::string& why);
    /// Makes the settings table ours (see the top) and prepares the statements.
    OpenFailure useSettingsTable(const std::string& name, std::string& why);
    bool prepare(std::string& why);
    /// Reads every value of the table into memory; false when the table cannot be read.
    bool loadAll();
    /// A change of this store: into memory, and kept for the file.
    void change(std::string_view key, Value value);
    /// Outside a transaction: writes what is kept, now, without waiting.
    void writeIfFree();
    bool writeKeptNow(std::string& why);
    /// After an open: the changes a run before could not write, written now.
    void applyKeptChangesFile();
    std::filesystem::path moveAside(const std::filesystem::path& file, std::string& why);
    std::string name() const;

    Log& log_;
    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    std::filesystem::path movedAside_;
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
    using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
    ValueMap values_;
    // Changes not yet in the file, by key in the order first changed; a delete is a value of
    // type 0. keptClear_: the table is to be emptied before they are written.
    std::vector<std::pair<std::string, Value>> kept_;
    bool keptClear_ = false;
    // While a failure lasts: its first error line is out; a line says when the changes land.
    bool waiting_ = false;
    std::string waitingWhy_;
    int64_t lastTryMs_ = 0;
    int closeWaitMs_ = 3000;
    // The kept-changes file was applied and is removed once its changes are in the store.
    bool keptFileApplied_ = false;
    // atomically(): what to put back when the writes give up.
    bool inTransaction_ = false;
    ValueMap undoValues_;
    std::vector<std::pair<std::string, Value>> undoKept_;
    bool undoKeptClear_ = false;
    QueryCount queries_;
};

}  // namespace platform
