#pragma once
// Remote configuration: tuning values that can be changed without a new build, read by key
// with a default. The values are JSON objects of keys:
//
//     { "GateVariant": 1, "Debugger": true, "Fire Rate_Prices": "10*20*40" }
//
// Two layers answer a read, the first that holds the key winning: the values fetched from the
// configuration server (remote_config_fetch.hpp), then the file's (`--remote-config FILE`, for
// development), then the default. Fetched values arrive while the game runs and are only staged:
// they take effect at applyStaged(), which the engine calls as it loads a scene, so a level never
// sees its tuning change half way.
//
// No file, or no key, gives the default. A malformed file is reported (file, line and column)
// and every read gives its default. A value of the wrong type under a key gives the default
// and is reported once per key. Values are read at each call; nothing is copied out.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/json/json_text.hpp"

namespace platform {

class Log;

class RemoteConfig {
public:
    /// Starts empty: every read gives its default.
    explicit RemoteConfig(Log& log);

    /// Replaces the values with the file's. A missing file is not an error (true, no values);
    /// a malformed one logs why and returns false (no values).
    bool loadFile(const std::filesystem::path& file);
    /// Same as loadFile for text already in memory; `source` names it in messages.
    bool loadText(std::string_view text, std::string_view source = "remote configuration");
    /// Drops the file's values (the fetched ones stay).
    void clear();

    /// Stages a JSON object of fetched values, to replace the fetched layer at applyStaged().
    /// `source` names it in messages (the URL).
    void stageFetched(Json values, std::string source);
    /// Puts staged fetched values in place; false when none were staged.
    bool applyStaged();
    /// Whether fetched values wait for applyStaged().
    bool hasStaged() const { return staged_.has_value(); }

    /// Strings only.
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    /// Integral numbers within 32 bits (3 and 3.0; not 3.5, not "3").
    int32_t getInt(std::string_view key, int32_t defaultValue = 0) const;
    /// true or false only.
    bool getBool(std::string_view key, bool defaultValue = false) const;
    bool hasKey(std::string_view key) const;

    /// Where the file's values came from; empty when none were loaded.
    const std::string& source() const { return source_; }
    /// Where the fetched values in place came from; empty when there are none.
    const std::string& fetchedSource() const { return fetchedSource_; }

private:
    const Json* find(std::string_view key, const std::string** source = nullptr) const;
    void reportWrongType(std::string_view key, const char* wanted, const Json& got) const;

    Log& log_;
    Json values_ = Json::object();
    std::string source_;
    Json fetched_ = Json::object();
    std::string fetchedSource_;
    struct Staged {
        Json values;
        std::string source;
    };
    std::optional<Staged> staged_;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace platform
