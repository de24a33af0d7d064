#include "platform/store/settings_store.hpp"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "platform/services/log.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

}  // namespace

SettingsStore::SettingsStore(Log& log) : log_(log) {
    openInMemory();
}

SettingsStore::~SettingsStore() {
    close();
}

fs::path SettingsStore::defaultProfileDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "tarvok";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "tarvok";
    return fs::path("tarvok-profile");
}

fs::path SettingsStore::fileInProfile(const fs::path& profileDir) {
    return profileDir / "settings.db";
}

bool SettingsStore::openProfile(const fs::path& profileDir) {
    return open(fileInProfile(profileDir));
}

void SettingsStore::close() {
    get_ = {};
    set_ = {};
    delete_ = {};
    dataVersion_ = {};
    forgetAll();
    // close_v2 also releases a connection whose statements are still being finalized.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
}

void SettingsStore::openInMemory() {
    close();
    movedAside_.clear();
    std::string why;
    if (tryOpen(":memory:", why) != OpenFailure::None) {
        // Only an out-of-memory machine gets here; nothing else can be done.
        log_.errorf("settings store: cannot open an in-memory database ({})", why);
    }
}

bool SettingsStore::open(const fs::path& file) {
    close();
    movedAside_.clear();
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    std::string why;
    OpenFailure failure = tryOpen(file.string(), why);
    if (failure == OpenFailure::None) {
        path_ = file;
        return true;
    }
    if (failure == OpenFailure::KeepFile && fs::is_regular_file(file, ec)) {
        // Not writable (a read-only profile folder, someone else's file, another process
        // holding it): the progress in it is still the player's, so read it and keep this
        // run's changes in memory.
        std::string readWhy;
        OpenFailure copy = copyIntoMemory(file, readWhy);
        if (copy == OpenFailure::None) {
            log_.errorf(
                "settings store {} cannot be written ({}); its values are read and changes are "
                "kept in memory for this run",
                file.string(), why);
            return false;
        }
        if (copy == OpenFailure::KeepFile) {
            log_.errorf(
                "settings store {} cannot be read ({}); it is left as it is and settings are "
                "kept in memory for this run",
                file.string(), readWhy);
            openInMemory();
            return false;
        }
        failure = copy;  // readable but damaged: moved aside below when the folder allows it
        why = readWhy;
    }
    if (failure == OpenFailure::Bad && fs::exists(fs::symlink_status(file, ec))) {
        std::string moveError;
        fs::path aside = moveAside(file, moveError);
        if (aside.empty()) {
            log_.errorf(
                "settings store {} cannot be used ({}) and could not be moved aside ({}); "
                "settings are kept in memory for this run",
                file.string(), why, moveError);
            openInMemory();
            return false;
        }
        movedAside_ = aside;
        log_.errorf(
            "settings store {} cannot be used ({}); moved it to {} and starting from defaults",
            file.string(), why, aside.string());
        failure = tryOpen(file.string(), why);
        if (failure == OpenFailure::None) {
            path_ = file;
            return true;
        }
    }
    log_.errorf("settings store {} cannot be opened ({}); settings are kept in memory for this run",
                file.string(), why);
    fs::path keepAside = movedAside_;
    openInMemory();
    movedAside_ = keepAside;
    return false;
}

namespace {

/// True when a failed open says nothing about the file itself: missing permissions, a
/// read-only file system.
bool refusedByTheSystem(sqlite3* db) {
    if (!db) return false;
    int err = sqlite3_system_errno(db);
    return err == EACCES || err == EPERM || err == EROFS;
}

}  // namespace

SettingsStore::OpenFailure SettingsStore::tryOpen(const std::string& target, std::string& why) {
    auto fail = [&](int rc, std::string message) {
        why = std::move(message);
        bool refused = refusedByTheSystem(db_);
        close();
        if (refused) return OpenFailure::KeepFile;
        // Only a file that is not a store, or a damaged one, is moved aside. Another process
        // holding it, a full disk, an I/O error or missing permissions say nothing about the
        // file: it stays where it is, with the player's progress in it.
        switch (rc & 0xff) {
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
            case SQLITE_FULL:
            case SQLITE_IOERR:
            case SQLITE_READONLY:
            case SQLITE_PERM:
            case SQLITE_NOMEM:
            case SQLITE_AUTH:
                return OpenFailure::KeepFile;
            default:
                return OpenFailure::Bad;
        }
    };
    int rc =
        sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return fail(rc, message);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);

    {
        // Reading the whole file once at start-up is cheap for a store this size and catches
        // damage now rather than at some later write.
        SqlStatement check(db_, "PRAGMA quick_check");
        SqlStatement::Step step = check.step();
        if (step != SqlStatement::Step::Row) {
            return fail(sqlite3_errcode(db_), sqlite3_errmsg(db_));
        }
        std::string verdict = check.columnText(0);
        if (verdict != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + verdict);
    }
    std::string error;
    // journal_mode is kept in the file; synchronous belongs to this connection.
    if (!execSql(db_, "PRAGMA journal_mode=WAL", &error) ||
        !execSql(db_, "PRAGMA synchronous=NORMAL", &error) || !execSql(db_, kSchema, &error)) {
        return fail(sqlite3_errcode(db_), error);
    }
    if (!prepare(error)) return fail(sqlite3_errcode(db_), error);
    return OpenFailure::None;
}

SettingsStore::OpenFailure SettingsStore::copyIntoMemory(const fs::path& file, std::string& why) {
    close();
    // A URI names the file so that it can be opened read-only; the characters a URI gives a
    // meaning to are escaped.
    std::string uri = "file:";
    for (char ch : file.string()) {
        if (ch == '%' || ch == '?' || ch == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(ch));
        else
            uri += ch;
    }
    sqlite3* source = nullptr;
    OpenFailure result = OpenFailure::KeepFile;
    // First as a reader beside other connections (the WAL is read too); when its companion
    // files cannot be made (a read-only folder), the file alone, as it is on disk.
    for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
        if (source) sqlite3_close_v2(source);
        source = nullptr;
        int rc = sqlite3_open_v2((uri + query).c_str(), &source,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(source, 1);
            SqlStatement check(source, "PRAGMA quick_check");
            if (check.valid() && check.step() == SqlStatement::Step::Row) {
                std::string verdict = check.columnText(0);
                if (verdict == "ok") {
                    result = OpenFailure::None;
                    break;
                }
                why = "integrity check: " + verdict;
                result = OpenFailure::Bad;
                break;
            }
            rc = sqlite3_errcode(source);
        }
        why = source ? sqlite3_errmsg(source) : sqlite3_errstr(rc);
        switch (rc & 0xff) {
            case SQLITE_NOTADB:
            case SQLITE_CORRUPT:
                result = refusedByTheSystem(source) ? OpenFailure::KeepFile : OpenFailure::Bad;
                break;
            default:
                result = OpenFailure::KeepFile;
        }
        if (result == OpenFailure::Bad) break;
    }
    if (result == OpenFailure::None) {
        int pageSize = 4096;
        {
            SqlStatement size(source, "PRAGMA page_size");
            if (size.valid() && size.step() == SqlStatement::Step::Row)
                pageSize = static_cast<int>(size.columnInt(0));
        }
        int rc =
            sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        std::string error;
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            // An in-memory copy takes the pages only at the source's page size.
            execSql(db_, fmt::format("PRAGMA page_size={}", pageSize).c_str());
            sqlite3_backup* backup = sqlite3_backup_init(db_, "main", source, "main");
            rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(db_);
            if (backup) sqlite3_backup_finish(backup);
        }
        if (rc != SQLITE_DONE || !execSql(db_, kSchema, &error) || !prepare(error)) {
            why = error.empty() ? sqlite3_errstr(rc) : error;
            result = OpenFailure::KeepFile;
        }
    }
    sqlite3_close_v2(source);
    if (result != OpenFailure::None) close();
    return result;
}

bool SettingsStore::prepare(std::string& why) {
    get_ = SqlStatement(db_, "SELECT value FROM settings WHERE key = ?1");
    set_ = SqlStatement(db_,
                        "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                        "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    delete_ = SqlStatement(db_, "DELETE FROM settings WHERE key = ?1");
    dataVersion_ = SqlStatement(db_, "PRAGMA data_version");
    if (get_.valid() && set_.valid() && delete_.valid() && dataVersion_.valid()) return true;
    why = sqlite3_errmsg(db_);
    return false;
}

fs::path SettingsStore::moveAside(const fs::path& file, std::string& why) {
    std::string base = file.string() + ".corrupt-" + timestamp();
    fs::path aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n)
        aside = fmt::format("{}-{}", base, n);
    fs::rename(file, aside, ec);
    if (ec) {
        why = ec.message();
        return {};
    }
    // The journal files belong to the moved database: keep them beside it, paired by name.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path companion = file.string() + suffix;
        if (fs::exists(fs::symlink_status(companion, ec)))
            fs::rename(companion, aside.string() + suffix, ec);
    }
    return aside;
}

// The statement is reset straight after reading: a SELECT left open holds a read snapshot, which
// would keep the WAL from being checkpointed and let it grow without end.
const SettingsStore::Cached& SettingsStore::lookup(std::string_view key) {
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    static const Cached kUnread;
    Cached v;
    get_.reset();
    get_.bind(1, key);
    const SqlStatement::Step step = get_.step();
    if (step == SqlStatement::Step::Row) {
        v.type = get_.columnType(0);
        if (v.type == SQLITE_INTEGER) {
            v.integer = get_.columnInt(0);
            v.real = get_.columnDouble(0);
        } else if (v.type == SQLITE_FLOAT) {
            v.real = get_.columnDouble(0);
        } else if (v.type == SQLITE_TEXT) {
            v.text = get_.columnText(0);
        }
    }
    get_.reset();
    // A failed read (the file busy, an I/O error) says nothing about the key: asked again
    // next time.
    if (step == SqlStatement::Step::Error) return kUnread;
    return cache_.emplace(std::string(key), std::move(v)).first->second;
}

void SettingsStore::remember(std::string_view key, bool written, int type, int64_t integer,
                             double real, std::string_view text) {
    auto it = cache_.find(key);
    if (!written) {
        // The file may hold the old value or something else: read it again when asked.
        if (it != cache_.end()) cache_.erase(it);
        return;
    }
    if (it == cache_.end()) it = cache_.emplace(std::string(key), Cached{}).first;
    Cached& v = it->second;
    v.type = type;
    v.integer = integer;
    v.real = real;
    v.text.assign(text);
}

void SettingsStore::forgetAll() {
    cache_.clear();
}

void SettingsStore::checkForOtherWriters() {
    // In memory no other connection can reach the data; inside a transaction this connection
    // holds the file.
    if (path_.empty() || !dataVersion_.valid() || inTransaction_) return;
    dataVersion_.reset();
    if (dataVersion_.step() == SqlStatement::Step::Row) {
        const int64_t version = dataVersion_.columnInt(0);
        if (version != lastDataVersion_) forgetAll();
        lastDataVersion_ = version;
    }
    dataVersion_.reset();
}

int32_t SettingsStore::getInt(std::string_view key, int32_t defaultValue) {
    const Cached& v = lookup(key);
    return v.type == SQLITE_INTEGER ? static_cast<int32_t>(v.integer) : defaultValue;
}

float SettingsStore::getFloat(std::string_view key, float defaultValue) {
    // A whole number written by hand (or by an older tool) is stored as an integer; it is
    // still the number meant.
    const Cached& v = lookup(key);
    return v.type == SQLITE_FLOAT || v.type == SQLITE_INTEGER ? static_cast<float>(v.real)
                                                              : defaultValue;
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) {
    const Cached& v = lookup(key);
    return v.type == SQLITE_TEXT ? v.text : std::string(defaultValue);
}

bool SettingsStore::write(std::string_view key, SqlStatement& bound) {
    bound.bind(1, key);
    bool ok = bound.run();
    if (!ok) log_.errorf("settings store: cannot write \"{}\" ({})", key, bound.error());
    bound.reset();
    if (!ok && inTransaction_) transactionFailed_ = true;
    if (ok) committed();
    return ok;
}

void SettingsStore::committed() {
    // Inside atomically() the writes land with its COMMIT, which calls this once.
    if (onCommitted && !path_.empty() && !inTransaction_) onCommitted();
}

bool SettingsStore::atomically(const std::function<bool()>& writes) {
    if (inTransaction_) {
        const bool ok = writes();
        if (!ok) transactionFailed_ = true;
        return ok;
    }
    std::string error;
    if (!execSql(db_, "BEGIN IMMEDIATE", &error)) {
        log_.errorf("settings store: cannot begin a transaction ({})", error);
        return false;
    }
    inTransaction_ = true;
    transactionFailed_ = false;
    const bool wanted = writes();
    inTransaction_ = false;
    // The copy in memory took the writes as they were made: a transaction that does not land
    // takes them back, so the copy is read afresh from the file.
    if (!wanted || transactionFailed_) {
        execSql(db_, "ROLLBACK", nullptr);
        forgetAll();
        return false;
    }
    if (!execSql(db_, "COMMIT", &error)) {
        log_.errorf("settings store: cannot commit ({})", error);
        execSql(db_, "ROLLBACK", nullptr);
        forgetAll();
        return false;
    }
    committed();
    return true;
}

bool SettingsStore::setInt(std::string_view key, int32_t value) {
    set_.reset();
    set_.bind(2, static_cast<int64_t>(value));
    const bool ok = write(key, set_);
    remember(key, ok, SQLITE_INTEGER, value, static_cast<double>(value), {});
    return ok;
}

bool SettingsStore::setFloat(std::string_view key, float value) {
    set_.reset();
    set_.bind(2, static_cast<double>(value));  // exact: every float is a double
    const bool ok = write(key, set_);
    remember(key, ok, SQLITE_FLOAT, 0, static_cast<double>(value), {});
    return ok;
}

bool SettingsStore::setString(std::string_view key, std::string_view value) {
    set_.reset();
    set_.bind(2, value);
    const bool ok = write(key, set_);
    remember(key, ok, SQLITE_TEXT, 0, 0.0, value);
    return ok;
}

bool SettingsStore::hasKey(std::string_view key) {
    return lookup(key).type != 0;
}

bool SettingsStore::deleteKey(std::string_view key) {
    delete_.reset();
    const bool ok = write(key, delete_);
    remember(key, ok, 0, 0, 0.0, {});
    return ok;
}

bool SettingsStore::deleteAll() {
    std::string error;
    forgetAll();
    if (execSql(db_, "DELETE FROM settings", &error)) {
        committed();
        return true;
    }
    log_.errorf("settings store: cannot clear ({})", error);
    return false;
}

std::vector<std::string> SettingsStore::keys() {
    std::vector<std::string> out;
    SqlStatement all(db_, "SELECT key FROM settings ORDER BY key");
    while (all.step() == SqlStatement::Step::Row)
        out.push_back(all.columnText(0));
    return out;
}

}  // namespace platform
