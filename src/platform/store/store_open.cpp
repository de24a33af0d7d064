// Opening the settings store's file: what is kept, what is read into memory, what is moved
// aside (see the top of settings_store.hpp).
#include <fmt/format.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "platform/services/log.hpp"
#include "platform/store/kept_changes_file.hpp"
#include "platform/store/settings_store.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
// Opening may wait this long for another process that holds the file; play never waits.
constexpr int kOpenWaitMs = 2000;

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

/// True when a failed open says nothing about the file itself: missing permissions, a
/// read-only file system.
bool refusedByTheSystem(sqlite3* db) {
    if (!db) return false;
    int err = sqlite3_system_errno(db);
    return err == EACCES || err == EPERM || err == EROFS;
}

/// Another process holding the file, a full disk, an I/O error or missing permissions say
/// nothing about the file: it stays where it is, with the player's progress in it.
bool saysNothingAboutTheFile(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_NOMEM:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

bool sameName(const std::string& a, const char* b) {
    return sqlite3_stricmp(a.c_str(), b) == 0;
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
        applyKeptChangesFile();
        return true;
    }
    if (failure == OpenFailure::KeepFile && fs::is_regular_file(file, ec)) {
        // Not writable (a read-only file or profile folder, someone else's file, another
        // process holding it): the progress in it is still the player's, so read it and keep
        // this run's changes in memory.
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
            applyKeptChangesFile();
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

void SettingsStore::applyKeptChangesFile() {
    const fs::path side = keptChangesFile(path_);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(side, ec))) return;
    KeptChanges kept;
    std::string why;
    if (!loadKeptChanges(side, kept, why)) {
        log_.errorf(
            "settings store {}: the changes kept in {} cannot be read ({}); it is left "
            "as it is",
            path_.string(), side.string(), why);
        return;
    }
    atomically([&] {
        if (kept.clear) deleteAll();
        for (auto& [key, v] : kept.changes) {
            if (v.type == 0)
                deleteKey(key);
            else
                change(key, std::move(v));
        }
        return true;
    });
    log_.infof("settings store {}: {} changes a run before could not write are applied from {}",
               path_.string(), kept.changes.size() + (kept.clear ? 1 : 0), side.string());
    if (keptChanges() == 0)
        fs::remove(side, ec);
    else
        keptFileApplied_ = true;  // removed once they are written
}

SettingsStore::OpenFailure SettingsStore::tryOpen(const std::string& target, std::string& why) {
    auto fail = [&](int rc, std::string message) {
        why = std::move(message);
        bool refused = refusedByTheSystem(db_);
        close();
        // Only a file that is not a store, or a damaged one, is moved aside.
        if (refused || saysNothingAboutTheFile(rc)) return OpenFailure::KeepFile;
        return OpenFailure::Bad;
    };
    int rc =
        sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return fail(rc, message);
    }
    // A file the process may not write is opened read-only without a word; asked before
    // anything reads it, so that no journal file is made beside it.
    if (sqlite3_db_readonly(db_, "main") == 1)
        return fail(SQLITE_READONLY, "the file is read-only for this user");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kOpenWaitMs);

    {
        // Reading the whole file once at start-up is cheap for a store this size and catches
        // damage now rather than at some later write.
        SqlStatement check(db_, "PRAGMA quick_check");
        ++queries_.reads;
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
        !execSql(db_, "PRAGMA synchronous=NORMAL", &error)) {
        return fail(sqlite3_errcode(db_), error);
    }
    OpenFailure table = useSettingsTable(target, error);
    if (table != OpenFailure::None) {
        const int code = sqlite3_errcode(db_);
        why = error;
        close();
        return table == OpenFailure::Bad && saysNothingAboutTheFile(code) ? OpenFailure::KeepFile
                                                                          : table;
    }
    // From here on nothing waits: a busy file keeps the writes for later (see retryKeptWrites).
    sqlite3_busy_timeout(db_, 0);
    return OpenFailure::None;
}

SettingsStore::OpenFailure SettingsStore::useSettingsTable(const std::string& name,
                                                           std::string& why) {
    std::vector<std::string> columns;
    bool ours = false;
    {
        SqlStatement info(db_, "PRAGMA table_info(settings)");
        ++queries_.reads;
        bool keyIsTheKey = false;
        while (info.step() == SqlStatement::Step::Row) {
            columns.push_back(info.columnText(1));
            if (sameName(columns.back(), "key") && info.columnInt(5) == 1) keyIsTheKey = true;
        }
        ours = columns.size() == 2 && keyIsTheKey && sameName(columns[1], "value");
    }
    std::string error;
    if (columns.empty() && !execSql(db_, kSchema, &error)) {
        why = error;
        return OpenFailure::Bad;
    }
    if (!columns.empty() && !ours) {
        // Another layout: keep what its key and value columns hold, in a table of ours, and
        // the old table beside it under another name.
        std::vector<std::pair<std::string, Value>> kept;
        {
            // Brackets: a double-quoted name that is no column would read as a string.
            SqlStatement read(db_, "SELECT [key], [value] FROM settings");
            if (!read.valid()) {
                why = fmt::format(
                    "its settings table has no key and value columns to read ({}; "
                    "columns: {})",
                    read.error(), fmt::join(columns, ", "));
                return OpenFailure::Bad;
            }
            for (SqlStatement::Step step; (step = read.step()) != SqlStatement::Step::Done;) {
                if (step == SqlStatement::Step::Error) {
                    why = "its settings table cannot be read: " + read.error();
                    return OpenFailure::Bad;
                }
                if (read.columnType(0) == SQLITE_NULL) continue;
                Value v;
                v.type = read.columnType(1);
                if (v.type == SQLITE_INTEGER) v.integer = read.columnInt(1);
                if (v.type == SQLITE_INTEGER || v.type == SQLITE_FLOAT)
                    v.real = read.columnDouble(1);
                if (v.type == SQLITE_TEXT) v.text = read.columnText(1);
                if (v.type == SQLITE_NULL) v.type = 0;
                kept.emplace_back(read.columnText(0), std::move(v));
            }
        }
        std::string oldName = "settings_unused_" + timestamp();
        for (int n = 2;; ++n) {
            SqlStatement exists(db_, "SELECT 1 FROM sqlite_master WHERE name = ?1");
            exists.bind(1, oldName);
            if (exists.step() != SqlStatement::Step::Row) break;
            oldName = fmt::format("settings_unused_{}_{}", timestamp(), n);
        }
        bool ok =
            execSql(db_, "BEGIN IMMEDIATE", &error) &&
            execSql(db_, fmt::format("ALTER TABLE settings RENAME TO \"{}\"", oldName).c_str(),
                    &error) &&
            execSql(db_, kSchema, &error);
        if (ok) {
            SqlStatement insert(db_,
                                "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)");
            for (const auto& [key, v] : kept) {
                if (v.type == 0) continue;
                insert.reset();
                insert.bind(1, key);
                if (v.type == SQLITE_INTEGER)
                    insert.bind(2, v.integer);
                else if (v.type == SQLITE_FLOAT)
                    insert.bind(2, v.real);
                else
                    insert.bind(2, v.text);
                if (!insert.run()) {
                    error = insert.error();
                    ok = false;
                    break;
                }
            }
        }
        if (!ok || !execSql(db_, "COMMIT", &error)) {
            execSql(db_, "ROLLBACK", nullptr);
            why = "its settings table has another layout and cannot be rebuilt: " + error;
            return OpenFailure::Bad;
        }
        log_.errorf(
            "settings store {}: its settings table had another layout (columns: {}); its {} "
            "values were kept, and the old table is kept as {}",
            name, fmt::join(columns, ", "), kept.size(), oldName);
    }
    if (!prepare(why)) return OpenFailure::Bad;
    if (!loadAll()) {
        why = "its settings table cannot be read: " + std::string(sqlite3_errmsg(db_));
        return OpenFailure::Bad;
    }
    dataVersion_.reset();
    if (dataVersion_.step() == SqlStatement::Step::Row)
        lastDataVersion_ = dataVersion_.columnInt(0);
    dataVersion_.reset();
    return OpenFailure::None;
}

bool SettingsStore::prepare(std::string& why) {
    // Each statement's error is read as it fails: a later statement that succeeds would
    // overwrite the connection's message.
    struct Wanted {
        SqlStatement& statement;
        const char* sql;
    };
    const Wanted wanted[] = {
        {set_,
         "INSERT INTO settings (key, value) VALUES (?1, ?2) "
         "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {delete_, "DELETE FROM settings WHERE key = ?1"},
        {dataVersion_, "PRAGMA data_version"},
    };
    for (const Wanted& w : wanted) {
        w.statement = SqlStatement(db_, w.sql);
        if (!w.statement.valid()) {
            why = fmt::format("cannot prepare \"{}\": {}", w.sql, sqlite3_errmsg(db_));
            return false;
        }
    }
    return true;
}

bool SettingsStore::loadAll() {
    ValueMap read;
    SqlStatement all(db_, "SELECT key, value FROM settings");
    ++queries_.reads;
    for (SqlStatement::Step step; (step = all.step()) != SqlStatement::Step::Done;) {
        if (step == SqlStatement::Step::Error) return false;
        Value v;
        v.type = all.columnType(1);
        if (v.type == SQLITE_INTEGER) v.integer = all.columnInt(1);
        if (v.type == SQLITE_INTEGER || v.type == SQLITE_FLOAT) v.real = all.columnDouble(1);
        if (v.type == SQLITE_TEXT) v.text = all.columnText(1);
        if (v.type == SQLITE_NULL) v.type = 0;
        read.insert_or_assign(all.columnText(0), std::move(v));
    }
    values_ = std::move(read);
    return true;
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
    // Without a WAL beside it the file alone is the whole store: read as it is on disk, which
    // makes no companion file. With one, first as a reader beside other connections (the WAL
    // is read too); when its companion files cannot be made (a read-only folder), the file
    // alone.
    std::error_code ec;
    const bool hasWal = fs::exists(fs::symlink_status(file.string() + "-wal", ec));
    std::vector<const char*> queries{"?mode=ro&immutable=1"};
    if (hasWal) queries.insert(queries.begin(), "?mode=ro");
    for (const char* query : queries) {
        if (source) sqlite3_close_v2(source);
        source = nullptr;
        int rc = sqlite3_open_v2((uri + query).c_str(), &source,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(source, 1);
            SqlStatement check(source, "PRAGMA quick_check");
            ++queries_.reads;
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
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            // An in-memory copy takes the pages only at the source's page size.
            execSql(db_, fmt::format("PRAGMA page_size={}", pageSize).c_str());
            sqlite3_backup* backup = sqlite3_backup_init(db_, "main", source, "main");
            rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(db_);
            if (backup) sqlite3_backup_finish(backup);
        }
        if (rc != SQLITE_DONE) {
            why = sqlite3_errstr(rc);
            result = OpenFailure::KeepFile;
        } else {
            std::string error;
            result = useSettingsTable(file.string(), error);
            if (result != OpenFailure::None) why = error;
        }
    }
    sqlite3_close_v2(source);
    if (result != OpenFailure::None) close();
    return result;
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

}  // namespace platform
