#pragma once
// The settings store's changes that its file could not take before the game closed (another
// process still held it), kept in a small file beside it (`settings.db-kept`) until the next
// open writes them. A SQLite file of its own, written in one transaction: a crash while writing
// it leaves the old one or none.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/settings_store.hpp"

namespace platform {

struct KeptChanges {
    /// The table was emptied before the changes (a delete of everything).
    bool clear = false;
    /// The changes by key, in order; a value of type 0 is a delete.
    std::vector<std::pair<std::string, SettingsStore::Value>> changes;
};

/// The kept-changes file of a store file.
std::filesystem::path keptChangesFile(const std::filesystem::path& storeFile);

/// Replaces `file` with `kept`; false with `why` when it cannot be written.
bool saveKeptChanges(const std::filesystem::path& file, const KeptChanges& kept, std::string& why);

/// Reads `file`; false with `why` when it cannot be read.
bool loadKeptChanges(const std::filesystem::path& file, KeptChanges& kept, std::string& why);

}  // namespace platform
