/*
 * Copies the settings table into a list of typed values and writes such a list back through the
 * store's setters. SQLite's storage class of a value picks its kind on the way out, and that kind
 * picks the setter on the way in. A store without a connection and a failed prepare both give an
 * empty list.
 */
#include "platform/store/store_snapshot.hpp"

#include <sqlite3.h>

#include "platform/store/settings_store.hpp"
#include "platform/store/sql_statement.hpp"

namespace platform {

std::vector<StoredValue> snapshotStore(SettingsStore& store) {
    std::vector<StoredValue> out;
    if (store.connection() == nullptr) return out;
    SqlStatement all(store.connection(), "SELECT key, value FROM settings ORDER BY key");
    if (!all.valid()) return out;
    while (all.step() == SqlStatement::Step::Row) {
        StoredValue v;
        v.key = all.columnText(0);
        switch (all.columnType(1)) {
            case SQLITE_INTEGER:
                v.kind = StoredValue::Kind::Int;
                v.intValue = static_cast<int32_t>(all.columnInt(1));
                break;
            case SQLITE_FLOAT:
                v.kind = StoredValue::Kind::Float;
                v.floatValue = static_cast<float>(all.columnDouble(1));
                break;
            // Text lands here, and so do NULL and blobs; NULL becomes an empty string.
            default:
                v.kind = StoredValue::Kind::String;
                v.stringValue = all.columnText(1);
                break;
        }
        out.push_back(std::move(v));
    }
    return out;
}

void restoreStore(SettingsStore& store, const std::vector<StoredValue>& values) {
    // Cleared first, so that keys missing from the list do not survive.
    store.deleteAll();
    for (const StoredValue& v : values) {
        switch (v.kind) {
            case StoredValue::Kind::Int:
                store.setInt(v.key, v.intValue);
                break;
            case StoredValue::Kind::Float:
                store.setFloat(v.key, v.floatValue);
                break;
            case StoredValue::Kind::String:
                store.setString(v.key, v.stringValue);
                break;
        }
    }
}

}  // namespace platform
