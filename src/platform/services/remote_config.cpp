/*
 * Answers typed reads from two JSON objects, fetched_ before values_. The loaders replace values_
 * whole, while stageFetched() and applyStaged() bring in the fetched layer in two steps. Each
 * getter looks its key up through find(), checks the JSON type and falls back to the caller's
 * default, with reportWrongType() logging a mismatch. reported_ holds the keys already logged and
 * is emptied when a layer changes.
 */
#include "platform/services/remote_config.hpp"

#include <cmath>
#include <system_error>

#include "platform/io/whole_file.hpp"
#include "platform/services/log.hpp"

namespace platform {

RemoteConfig::RemoteConfig(Log& log) : log_(log) {}

void RemoteConfig::clear() {
    values_ = Json::object();
    source_.clear();
    reported_.clear();
}

bool RemoteConfig::loadFile(const std::filesystem::path& file) {
    clear();
    std::error_code ec;
    // This overload does not throw; a path that cannot be examined counts as missing.
    if (!std::filesystem::exists(file, ec)) {
        log_.infof("remote configuration {} not found; using defaults", file.string());
        return true;
    }
    const std::optional<std::string> text = readWholeFile(file);
    if (!text) {
        log_.errorf("remote configuration {}: cannot be read; using defaults", file.string());
        return false;
    }
    return loadText(*text, file.string());
}

bool RemoteConfig::loadText(std::string_view text, std::string_view source) {
    // Clearing first means that a text which fails to parse leaves no older values behind.
    clear();
    JsonParseResult parsed = parseJson(text);
    if (!parsed.ok) {
        log_.errorf("remote configuration {}: {}; using defaults", source, parsed.message);
        return false;
    }
    if (!parsed.value.is_object()) {
        log_.errorf(
            "remote configuration {}: the top level must be an object of keys; using "
            "defaults",
            source);
        return false;
    }
    values_ = std::move(parsed.value);
    source_ = std::string(source);
    return true;
}

namespace {

const char* kindOf(const Json& j) {
    if (j.is_boolean()) return "a boolean";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a string";
    if (j.is_null()) return "null";
    if (j.is_array()) return "an array";
    return "an object";
}

}  // namespace

void RemoteConfig::stageFetched(Json values, std::string source) {
    // find() needs an object to look keys up in, so anything else is dropped and an earlier staged
    // set stays.
    if (!values.is_object()) return;
    staged_ = Staged{std::move(values), std::move(source)};
}

bool RemoteConfig::applyStaged() {
    if (!staged_) return false;
    // The whole layer is replaced, not merged: a key the new values lack falls through to the
    // file's value or the default.
    fetched_ = std::move(staged_->values);
    fetchedSource_ = std::move(staged_->source);
    staged_.reset();
    reported_.clear();
    return true;
}

const Json* RemoteConfig::find(std::string_view key, const std::string** source) const {
    const std::string k(key);
    // A key present here wins whatever its type: a fetched null hides a good value in the file,
    // and the getter then gives the default. The returned pointer lasts only until the layer is
    // replaced.
    if (auto it = fetched_.find(k); it != fetched_.end()) {
        if (source) *source = &fetchedSource_;
        return &*it;
    }
    auto it = values_.find(k);
    if (it == values_.end()) return nullptr;
    if (source) *source = &source_;
    return &*it;
}

void RemoteConfig::reportWrongType(std::string_view key, const char* wanted,
                                   const Json& got) const {
    if (!reported_.insert(std::string(key)).second) return;
    const std::string* source = &source_;
    // Points source at the layer that held the key, so the message names the right file or URL.
    find(key, &source);
    log_.warningf("remote configuration {}: \"{}\" should be {} but is {}; using the default",
                  *source, key, wanted, kindOf(got));
}

std::string RemoteConfig::getString(std::string_view key, std::string_view defaultValue) const {
    const Json* j = find(key);
    if (!j) return std::string(defaultValue);
    if (!j->is_string()) {
        reportWrongType(key, "a string", *j);
        return std::string(defaultValue);
    }
    return j->get<std::string>();
}

int32_t RemoteConfig::getInt(std::string_view key, int32_t defaultValue) const {
    const Json* j = find(key);
    if (!j) return defaultValue;
    // Tested first because is_number() holds for unsigned values too. 3000000000 fails the limit
    // and drops to the report below; -5 and 3.0 take the other branch, where 3.5 fails the floor
    // test.
    if (j->is_number_unsigned()) {
        if (j->get<uint64_t>() <= INT32_MAX) return static_cast<int32_t>(j->get<uint64_t>());
    } else if (j->is_number()) {
        // Integers, and floats with nothing after the point (3.0), within 32 bits.
        double d = j->get<double>();
        if (d == std::floor(d) && d >= INT32_MIN && d <= INT32_MAX)
            return j->is_number_integer() ? static_cast<int32_t>(j->get<int64_t>())
                                          : static_cast<int32_t>(d);
    }
    reportWrongType(key, "a 32-bit integer", *j);
    return defaultValue;
}

bool RemoteConfig::getBool(std::string_view key, bool defaultValue) const {
    const Json* j = find(key);
    if (!j) return defaultValue;
    if (!j->is_boolean()) {
        reportWrongType(key, "true or false", *j);
        return defaultValue;
    }
    return j->get<bool>();
}

// True for a value of any type, null included, so a getter may still give its default for the key.
bool RemoteConfig::hasKey(std::string_view key) const {
    return find(key) != nullptr;
}

}  // namespace platform
