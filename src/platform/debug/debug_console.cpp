/*
 * Stores debug options in one flat vector, grouped by category, and runs them from text commands.
 * The add functions fill a DebugOption and hand it to add(), which replaces an option of the same
 * category and name or inserts a new one. Options whose owner has died are purged lazily, on the
 * next add, lookup or listing, so the purge in options() and find() must come before reading the
 * vector. apply() splits a command, finds the option, parses the value for its kind and reports
 * the outcome as a message.
 */
#include "platform/debug/debug_console.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace platform {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// from_chars refuses a leading '+', so it is removed first. Comparing the end pointer rejects
// trailing text such as "3x", and the error code rejects numbers outside 32 bits.
bool parseInt(std::string_view text, int32_t& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool parseBool(std::string_view text, bool& out) {
    std::string lower(text);
    // The unsigned char parameter keeps std::tolower defined for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true" || lower == "1" || lower == "on" || lower == "yes") {
        out = true;
        return true;
    }
    if (lower == "false" || lower == "0" || lower == "off" || lower == "no") {
        out = false;
        return true;
    }
    return false;
}

// Tells an option that never had an owner, which stays until removed, from one whose owner is
// gone. Checking alive() alone could not make that distinction.
bool hasOwner(const DebugOption& o) {
    return !o.owner.id.empty();
}

}  // namespace

void DebugConsole::add(DebugOption option) {
    dropOrphans();
    for (auto& o : options_) {
        if (o.category == option.category && o.name == option.name) {
            // Assigning in place keeps the option's position in the listing.
            o = std::move(option);
            return;
        }
    }
    // Keep categories together: a new option goes after the last one of its category.
    auto last = std::find_if(options_.rbegin(), options_.rend(),
                             [&](const DebugOption& o) { return o.category == option.category; });
    // No option of this category exists yet, so the new one starts the category at the end.
    if (last == options_.rend()) {
        options_.push_back(std::move(option));
    } else {
        // base() of a reverse iterator points one past the element found. With A/x, A/y, B/z,
        // adding A/w finds A/y, so base() is B/z and the order becomes A/x, A/y, A/w, B/z.
        options_.insert(last.base(), std::move(option));
    }
}

void DebugConsole::addAction(std::string_view category, std::string_view name,
                             std::function<void()> run, RefBase owner) {
    DebugOption o;
    o.category = category;
    o.name = name;
    o.kind = DebugOptionKind::Action;
    o.run = std::move(run);
    o.owner = owner;
    add(std::move(o));
}

void DebugConsole::addInt(std::string_view category, std::string_view name,
                          std::function<int32_t()> get, std::function<void(int32_t)> set,
                          RefBase owner) {
    DebugOption o;
    o.category = category;
    o.name = name;
    o.kind = DebugOptionKind::Integer;
    o.getInt = std::move(get);
    o.setInt = std::move(set);
    o.owner = owner;
    add(std::move(o));
}

void DebugConsole::addBool(std::string_view category, std::string_view name,
                           std::function<bool()> get, std::function<void(bool)> set,
                           RefBase owner) {
    DebugOption o;
    o.category = category;
    o.name = name;
    o.kind = DebugOptionKind::Boolean;
    o.getBool = std::move(get);
    o.setBool = std::move(set);
    o.owner = owner;
    add(std::move(o));
}

bool DebugConsole::remove(std::string_view category, std::string_view name) {
    return std::erase_if(options_, [&](const DebugOption& o) {
               return o.category == category && o.name == name;
           }) > 0;
}

void DebugConsole::removeCategory(std::string_view category) {
    std::erase_if(options_, [&](const DebugOption& o) { return o.category == category; });
}

void DebugConsole::dropOrphans() {
    std::erase_if(options_, [](const DebugOption& o) { return hasOwner(o) && !o.owner.alive(); });
}

// The reference shows later changes to the vector, and adding or removing options invalidates
// iterators into it.
const std::vector<DebugOption>& DebugConsole::options() {
    dropOrphans();
    return options_;
}

// The pointer refers to an element of the vector, so use it before any call that may add, remove
// or purge options.
DebugOption* DebugConsole::find(std::string_view category, std::string_view name) {
    dropOrphans();
    for (auto& o : options_)
        if (o.category == category && o.name == name) return &o;
    return nullptr;
}

std::vector<std::string> DebugConsole::list() {
    std::vector<std::string> lines;
    // Getters run while the vector is being iterated, so a getter must not add or remove options.
    for (const DebugOption& o : options()) {
        switch (o.kind) {
            case DebugOptionKind::Action:
                lines.push_back(fmt::format("{} (action)", o.path()));
                break;
            case DebugOptionKind::Integer:
                // An integer option without a getter is listed as 0, and a boolean one as false.
                lines.push_back(fmt::format("{} = {}", o.path(), o.getInt ? o.getInt() : 0));
                break;
            case DebugOptionKind::Boolean:
                lines.push_back(
                    fmt::format("{} = {}", o.path(), o.getBool && o.getBool() ? "true" : "false"));
                break;
        }
    }
    return lines;
}

// For "Set Level/LastLevel=3", the target is "Set Level/LastLevel" and the value "3"; the last
// slash then separates category from name. Blanks around each part are trimmed. Every failure
// returns before a callback runs, so a refused command changes nothing through the option.
DebugApplyResult DebugConsole::apply(std::string_view command) {
    std::string_view target = command;
    std::string_view value;
    size_t eq = command.find('=');
    // Kept apart from the value because "A/B=" does have a value, an empty one: an action refuses
    // it, and the integer and boolean parsers fail on it.
    bool hasValue = eq != std::string_view::npos;
    if (hasValue) {
        target = command.substr(0, eq);
        value = trim(command.substr(eq + 1));
    }
    target = trim(target);
    // Searching from the end lets a category contain slashes: "A/B/C" means option C in category
    // "A/B". An option name containing a slash cannot be reached this way.
    size_t slash = target.rfind('/');
    if (slash == std::string_view::npos) {
        return {false, fmt::format("debug option \"{}\": write it as Category/Option or "
                                   "Category/Option=value",
                                   command)};
    }
    std::string_view category = trim(target.substr(0, slash));
    std::string_view name = trim(target.substr(slash + 1));
    DebugOption* option = find(category, name);
    if (!option) return {false, fmt::format("unknown debug option \"{}/{}\"", category, name)};
    // Copy: the call may add or remove options and move the vector's storage.
    DebugOption o = *option;
    switch (o.kind) {
        case DebugOptionKind::Action:
            if (hasValue)
                return {false, fmt::format("debug option \"{}\" is an action and takes no value",
                                           o.path())};
            if (o.run) o.run();
            return {true, fmt::format("{} done", o.path())};
        case DebugOptionKind::Integer: {
            int32_t v = 0;
            if (!hasValue)
                return {false, fmt::format("debug option \"{}\" needs an integer value "
                                           "(\"{}=5\")",
                                           o.path(), o.path())};
            if (!parseInt(value, v))
                return {false, fmt::format("debug option \"{}\": \"{}\" is not a 32-bit integer",
                                           o.path(), value)};
            if (o.setInt) o.setInt(v);
            // Reads the value back through the getter, so the message shows what the setter really
            // kept. An upgrade level set to 7 with three levels is reported as 3. Without a
            // getter, the parsed number is echoed.
            return {true, fmt::format("{} = {}", o.path(), o.getInt ? o.getInt() : v)};
        }
        case DebugOptionKind::Boolean: {
            bool v = false;
            if (!hasValue)
                return {false, fmt::format("debug option \"{}\" needs true or false", o.path())};
            if (!parseBool(value, v))
                return {false, fmt::format("debug option \"{}\": \"{}\" is not true or false",
                                           o.path(), value)};
            if (o.setBool) o.setBool(v);
            // Same read-back as for integers.
            bool now = o.getBool ? o.getBool() : v;
            return {true, fmt::format("{} = {}", o.path(), now ? "true" : "false")};
        }
    }
    // Each enumerator returns inside the switch, so this is reached only if kind holds some other
    // value.
    return {false, "unreachable"};
}

}  // namespace platform
