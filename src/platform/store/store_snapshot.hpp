#pragma once
// Every value of a settings store, copied out and written back: replays start from the
// progress the recorded run started from, whatever has been stored since.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class SettingsStore;

struct StoredValue {
    enum class Kind : uint8_t { Int, Float, String };
    std::string key;
    Kind kind = Kind::Int;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

/// The store's values in key order.
std::vector<StoredValue> snapshotStore(SettingsStore& store);

/// Clears the store, then writes every value back with its own kind.
void restoreStore(SettingsStore& store, const std::vector<StoredValue>& values);

}  // namespace platform
