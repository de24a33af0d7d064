/*
 * Stores waiting settings changes in a SQLite file of their own and reads them back in the same
 * order. Saving builds a complete database beside the target, closes it and renames it into place.
 * Each change is one row, and an emptied table is a marker row of type -1 ahead of them. Failures
 * come back as false with the reason in `why`.
 */
#include "platform/store/kept_changes_file.hpp"

#include <sqlite3.h>

#include <system_error>

#include "platform/store/sql_statement.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

struct Connection {
    sqlite3* db = nullptr;
    // SQLite can hand back a handle even when opening fails, so this also covers the early
    // returns.
    ~Connection() {
        if (db) sqlite3_close_v2(db);
    }
};

// The row that says the table was emptied first: a key no setting can clash with, as it is
// kept apart by its type (-1).
constexpr int kClearRow = -1;

}  // namespace

fs::path keptChangesFile(const fs::path& storeFile) {
    return storeFile.string() + "-kept";
}

bool saveKeptChanges(const fs::path& file, const KeptChanges& kept, std::string& why) {
    // Written beside, then renamed over the old one: a reader sees the old file or the new.
    const fs::path part = file.string() + ".part";
    std::error_code ec;
    // A part file from an interrupted save could already hold the table, which would make CREATE
    // TABLE fail.
    fs::remove(part, ec);
    {
        Connection c;
        if (sqlite3_open_v2(part.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            why = c.db ? sqlite3_errmsg(c.db) : "cannot open";
            return false;
        }
        // With FULL, COMMIT syncs the data to disk before the rename puts this file in place of
        // the old one.
        bool ok = execSql(c.db, "PRAGMA synchronous=FULL", &why) && execSql(c.db, "BEGIN", &why) &&
                  execSql(c.db,
                          "CREATE TABLE kept (position INTEGER PRIMARY KEY, key TEXT, "
                          "type INTEGER, value)",
                          &why);
        SqlStatement insert(c.db, "INSERT INTO kept (key, type, value) VALUES (?1, ?2, ?3)");
        // Leaving out position lets SQLite number the rows in insertion order. reset() clears the
        // bindings, so a delete (type 0) or a null `v` stores NULL as its value.
        auto add = [&](const std::string& key, int type, const SettingsStore::Value* v) {
            insert.reset();
            insert.bind(1, key);
            insert.bind(2, static_cast<int64_t>(type));
            if (v && v->type == SQLITE_INTEGER) insert.bind(3, v->integer);
            if (v && v->type == SQLITE_FLOAT) insert.bind(3, v->real);
            if (v && v->type == SQLITE_TEXT) insert.bind(3, v->text);
            if (insert.run()) return true;
            why = insert.error();
            return false;
        };
        if (ok && kept.clear) ok = add("", kClearRow, nullptr);
        for (const auto& [key, v] : kept.changes)
            if (ok) ok = add(key, v.type, &v);
        if (!ok || !execSql(c.db, "COMMIT", &why)) {
            fs::remove(part, ec);
            return false;
        }
    }
    fs::rename(part, file, ec);
    if (ec) {
        why = ec.message();
        fs::remove(part, ec);
        return false;
    }
    return true;
}

bool loadKeptChanges(const fs::path& file, KeptChanges& kept, std::string& why) {
    // After an error part way, `kept` holds the rows read so far; it is complete only when the
    // result is true.
    kept = {};
    Connection c;
    if (sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        why = c.db ? sqlite3_errmsg(c.db) : "cannot open";
        return false;
    }
    SqlStatement rows(c.db, "SELECT key, type, value FROM kept ORDER BY position");
    if (!rows.valid()) {
        why = rows.error();
        return false;
    }
    for (SqlStatement::Step step; (step = rows.step()) != SqlStatement::Step::Done;) {
        if (step == SqlStatement::Step::Error) {
            why = rows.error();
            return false;
        }
        const auto type = static_cast<int>(rows.columnInt(1));
        if (type == kClearRow) {
            kept.clear = true;
            continue;
        }
        SettingsStore::Value v;
        v.type = type == SQLITE_INTEGER || type == SQLITE_FLOAT || type == SQLITE_TEXT ? type : 0;
        if (v.type == SQLITE_INTEGER) v.integer = rows.columnInt(2);
        // An integer fills `real` too, because getFloat() reads that field for both kinds of
        // number.
        if (v.type == SQLITE_INTEGER || v.type == SQLITE_FLOAT) v.real = rows.columnDouble(2);
        if (v.type == SQLITE_TEXT) v.text = rows.columnText(2);
        kept.changes.emplace_back(rows.columnText(0), std::move(v));
    }
    return true;
}

}  // namespace platform
