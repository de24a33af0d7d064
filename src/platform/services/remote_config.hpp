#pragma once
// Remote configuration: tuning values that can be changed without a new build, read by key
// with a default. The values come from a JSON object in a file (`--remote-config FILE`):
//
//     { "GateVariant": 1, "Debugger": true, "Fire Rate_Prices": "10*20*40" }
//
// No file, or no key, gives the default. A malformed file is reported (file, line and column)
// and every read gives its default. A value of the wrong type under a key gives the default
// and is reported once per key. Values are read at each call; nothing is copied out.
#include <cstdint>
#include <filesystem>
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
    void clear();

    /// Strings only.
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    /// Integral numbers within 32 bits (3 and 3.0; not 3.5, not "3").
    int32_t getInt(std::string_view key, int32_t defaultValue = 0) const;
    /// true or false only.
    bool getBool(std::string_view key, bool defaultValue = false) const;
    bool hasKey(std::string_view key) const;

    /// Where the values came from; empty when none were loaded.
    const std::string& source() const { return source_; }

private:
    const Json* find(std::string_view key) const;
    void reportWrongType(std::string_view key, const char* wanted, const Json& got) const;

    Log& log_;
    Json values_ = Json::object();
    std::string source_;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace platform
