// The store's connection lent to services that keep their own tables in the store's file.
#include <sqlite3.h>

#include "platform/store/settings_store.hpp"

namespace platform {

bool SettingsStore::exec(const char* sql, std::string* error) {
    return execSql(db_, sql, error);
}

SqlStatement SettingsStore::prepare(std::string_view sql) {
    return SqlStatement(db_, sql);
}

int64_t SettingsStore::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(db_);
}

bool SettingsStore::withBusyWait(int waitMs, const std::function<bool()>& work) {
    if (waitMs <= 0) return work();
    sqlite3_busy_timeout(db_, waitMs);
    const bool ok = work();
    sqlite3_busy_timeout(db_, 0);
    return ok;
}

}  // namespace platform
