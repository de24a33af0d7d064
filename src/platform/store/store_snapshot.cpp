/*
 * Copies a settings store into a plain list of typed values and writes such a list back. The
 * SQLite type of a value picks its kind on the way out, and that kind picks the setter on the way
 * in, so numbers do not return as text.
 */
#include "platform/store/store_snapshot.hpp"

#include <sqlite3.h>

#include "platform/store/settings_store.hpp"

namespace platform {

std::vector<StoredValue> snapshotStore(SettingsStore& store) {
    std::vector<StoredValue> out;
    for (const std::string& key : store.keys()) {
        const SettingsStore::Value& stored = store.valueOf(key);
        StoredValue v;
        v.key = key;
        switch (stored.type) {
            case SQLITE_INTEGER:
                v.kind = StoredValue::Kind::Int;
                v.intValue = store.getInt(key);
                break;
            case SQLITE_FLOAT:
                v.kind = StoredValue::Kind::Float;
                v.floatValue = store.getFloat(key);
                break;
            // Whatever is neither an integer nor a float is carried as its text and is restored as
            // a string.
            default:
                v.kind = StoredValue::Kind::String;
                v.stringValue = stored.text;
                break;
        }
        out.push_back(std::move(v));
    }
    return out;
}

void restoreStore(SettingsStore& store, const std::vector<StoredValue>& values) {
    store.atomically([&] {
        // Deleting first drops keys added since the snapshot: with a=1 saved and a=5, b=2 stored
        // now, only a=1 remains. An empty list leaves no settings.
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
        return true;
    });
}

}  // namespace platform
