/*
 * Answers reads from a map in memory and carries changes to the SQLite table behind it. A set or
 * delete updates the map and the kept list together, then tries to write the whole list in one
 * transaction; the list is emptied only after COMMIT, so a refused write stays queued for a later
 * try. atomically() holds that write back until its callback ends and can restore both the map and
 * the list. When another connection has changed the file, the table is read again and the kept
 * list is laid over it.
 */
#include "platform/store/settings_store.hpp"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "platform/services/log.hpp"
#include "platform/store/kept_changes_file.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

// How often kept changes are offered to a file that refused them.
constexpr int64_t kRetryEveryMs = 250;

// The steady clock keeps the retry interval right when the system time is changed.
int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void SettingsStore::close() {
    // The last try may block for closeWaitMs_. It has to come before the fields are cleared, as
    // the fallback needs path_, kept_ and keptClear_.
    if (db_ && keptChanges() > 0 && !writeKept(closeWaitMs_)) {
        std::string why;
        const fs::path side = path_.empty() ? fs::path() : keptChangesFile(path_);
        if (!side.empty() && saveKeptChanges(side, KeptChanges{keptClear_, kept_}, why)) {
            log_.errorf(
                "settings store {} still cannot be written ({}); its {} kept changes are in {} "
                "and are written at the next start",
                name(), waitingWhy_, keptChanges(), side.string());
        } else {
            log_.errorf("settings store {}: {} changes could not be written ({}) and are lost",
                        name(), keptChanges(), why.empty() ? waitingWhy_ : why);
        }
    }
    // Only the flag is dropped here. writeKept() removes the side file after a commit, so one
    // whose changes are still waiting stays on disk.
    keptFileApplied_ = false;
    kept_.clear();
    keptClear_ = false;
    waiting_ = false;
    set_ = {};
    delete_ = {};
    dataVersion_ = {};
    values_.clear();
    // close_v2 also releases a connection whose statements are still being finalized.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
}

std::string SettingsStore::name() const {
    return path_.empty() ? std::string("in memory") : path_.string();
}

// An absent key gives a shared value of type 0, so callers need no null check. A reference to a
// stored value ends when its key is erased or the map is cleared.
const SettingsStore::Value& SettingsStore::valueOf(std::string_view key) const {
    static const Value kAbsent;
    auto it = values_.find(key);
    return it == values_.end() ? kAbsent : it->second;
}

int32_t SettingsStore::getInt(std::string_view key, int32_t defaultValue) const {
    const Value& v = valueOf(key);
    constexpr int32_t lo = std::numeric_limits<int32_t>::min();
    constexpr int32_t hi = std::numeric_limits<int32_t>::max();
    if (v.type == SQLITE_INTEGER)
        return static_cast<int32_t>(std::clamp<int64_t>(v.integer, lo, hi));
    if (v.type == SQLITE_FLOAT && !std::isnan(v.real)) {
        const double r = std::round(v.real);
        // The range is checked before the cast, because casting a double outside int32_t is
        // undefined. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
        if (r >= static_cast<double>(hi)) return hi;
        if (r <= static_cast<double>(lo)) return lo;
        return static_cast<int32_t>(r);
    }
    return defaultValue;
}

float SettingsStore::getFloat(std::string_view key, float defaultValue) const {
    // A whole number written by hand (or by an older tool) is stored as an integer; it is
    // still the number meant.
    const Value& v = valueOf(key);
    // `real` is read for integers as well, so whoever fills a Value of integer type must set both
    // fields. NaN is refused here because clamp would let it through.
    if ((v.type != SQLITE_FLOAT && v.type != SQLITE_INTEGER) || std::isnan(v.real))
        return defaultValue;
    constexpr double top = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(v.real, -top, top));
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
    const Value& v = valueOf(key);
    return v.type == SQLITE_TEXT ? v.text : std::string(defaultValue);
}

bool SettingsStore::hasKey(std::string_view key) const {
    return valueOf(key).type != 0;
}

std::vector<std::string> SettingsStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& [key, v] : values_)
        if (v.type != 0) out.push_back(key);
    // The hash map has no order of its own.
    std::sort(out.begin(), out.end());
    return out;
}

void SettingsStore::change(std::string_view key, Value value) {
    // Only the first change of a key in a transaction is recorded: going from 1 to 2 to 3 keeps 1
    // for the undo. A key that was absent is recorded with type 0. This must run before values_ is
    // changed.
    if (inTransaction_ && !undoValues_.contains(key)) undoValues_.emplace(key, valueOf(key));
    // Each key has at most one entry, replaced in place, so the file gets only its latest value.
    auto kept = std::find_if(kept_.begin(), kept_.end(),
                             [&](const auto& entry) { return entry.first == key; });
    if (kept != kept_.end())
        kept->second = value;
    else
        kept_.emplace_back(std::string(key), value);
    values_.insert_or_assign(std::string(key), std::move(value));
    writeIfFree();
}

bool SettingsStore::setInt(std::string_view key, int32_t value) {
    change(key, Value{SQLITE_INTEGER, value, static_cast<double>(value), {}});
    return true;
}

bool SettingsStore::setFloat(std::string_view key, float value) {
    change(key, Value{SQLITE_FLOAT, 0, static_cast<double>(value), {}});  // every float is a double
    return true;
}

bool SettingsStore::setString(std::string_view key, std::string_view value) {
    change(key, Value{SQLITE_TEXT, 0, 0.0, std::string(value)});
    return true;
}

bool SettingsStore::deleteKey(std::string_view key) {
    // A key found neither in memory nor in the kept list needs no write.
    if (!hasKey(key) && std::none_of(kept_.begin(), kept_.end(),
                                     [&](const auto& entry) { return entry.first == key; }))
        return true;
    if (inTransaction_ && !undoValues_.contains(key)) undoValues_.emplace(key, valueOf(key));
    auto kept = std::find_if(kept_.begin(), kept_.end(),
                             [&](const auto& entry) { return entry.first == key; });
    // A kept value becomes a delete instead of leaving the list, since the file may still hold an
    // older value of the key.
    if (kept != kept_.end())
        kept->second = Value{};
    else
        kept_.emplace_back(std::string(key), Value{});
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    writeIfFree();
    return true;
}

bool SettingsStore::deleteAll() {
    if (inTransaction_) {
        for (const auto& [key, v] : values_)
            if (!undoValues_.contains(key)) undoValues_.emplace(key, v);
    }
    values_.clear();
    // Earlier kept changes are overruled by the clear, which is written first. Setting a, deleting
    // everything and then setting b leaves just the clear and b to write.
    kept_.clear();
    keptClear_ = true;
    writeIfFree();
    return true;
}

bool SettingsStore::atomically(const std::function<bool()>& writes) {
    // A nested call that returns false undoes nothing by itself; its changes go only if the outer
    // callback gives up too.
    if (inTransaction_) return writes();
    inTransaction_ = true;
    undoValues_.clear();
    undoKept_ = kept_;
    undoKeptClear_ = keptClear_;
    const bool wanted = writes();
    // Must be false before writeIfFree() below, which does nothing inside a transaction.
    inTransaction_ = false;
    if (!wanted) {
        // Every change the writes made is taken back, in memory and in what waits for the file.
        for (auto& [key, v] : undoValues_) {
            // Type 0 means the key did not exist before the transaction, so it is erased rather
            // than stored.
            if (v.type == 0)
                values_.erase(key);
            else
                values_.insert_or_assign(key, std::move(v));
        }
        // Changes that were already waiting before the call are still in this copy and go on
        // waiting.
        kept_ = std::move(undoKept_);
        keptClear_ = undoKeptClear_;
        undoValues_.clear();
        return false;
    }
    undoValues_.clear();
    undoKept_.clear();
    writeIfFree();
    return true;
}

void SettingsStore::writeIfFree() {
    if (inTransaction_ || db_ == nullptr) return;
    // While the file refuses, each write does not knock again: retryKeptWrites() does, a few
    // times a second.
    if (waiting_ && nowMs() - lastTryMs_ < kRetryEveryMs) return;
    // After a refusal at 1000 ms, a set at 1100 ms stays in memory and one at 1250 ms tries again.
    writeKept(0);
}

void SettingsStore::retryKeptWrites() {
    if (keptChanges() == 0 || db_ == nullptr || nowMs() - lastTryMs_ < kRetryEveryMs) return;
    writeKept(0);
}

bool SettingsStore::writeKept(int waitMs) {
    if (keptChanges() == 0) return true;
    if (db_ == nullptr || inTransaction_) return false;
    // The wait applies to this try alone; the timeout goes back to 0 so that later statements fail
    // at once instead of stalling a frame.
    if (waitMs > 0) sqlite3_busy_timeout(db_, waitMs);
    std::string why;
    // Counted first, because a successful write empties the list.
    const size_t count = keptChanges();
    const bool ok = writeKeptNow(why);
    if (waitMs > 0) sqlite3_busy_timeout(db_, 0);
    lastTryMs_ = nowMs();
    if (!ok) {
        waitingWhy_ = why;
        if (!waiting_) {
            log_.errorf(
                "settings store {} cannot be written now ({}); the changes are kept in memory "
                "and written when it can be",
                name(), why);
        }
        waiting_ = true;
        return false;
    }
    if (waiting_) log_.infof("settings store {}: {} kept changes are written", name(), count);
    waiting_ = false;
    // The side file goes only after its changes are committed; removing it earlier could lose them
    // in a crash.
    if (keptFileApplied_) {
        keptFileApplied_ = false;
        std::error_code ec;
        fs::remove(keptChangesFile(path_), ec);
    }
    if (onCommitted && !path_.empty()) onCommitted();
    return true;
}

bool SettingsStore::writeKeptNow(std::string& why) {
    ++queries_.writes;
    // IMMEDIATE takes the write lock at the start, so a busy file is refused before any change is
    // run.
    if (!execSql(db_, "BEGIN IMMEDIATE", &why)) return false;
    bool ok = !keptClear_ || execSql(db_, "DELETE FROM settings", &why);
    for (auto it = kept_.begin(); ok && it != kept_.end(); ++it) {
        const auto& [key, v] = *it;
        SqlStatement& s = v.type == 0 ? delete_ : set_;
        s.reset();
        s.bind(1, key);
        if (v.type == SQLITE_INTEGER)
            s.bind(2, v.integer);
        else if (v.type == SQLITE_FLOAT)
            s.bind(2, v.real);
        else if (v.type == SQLITE_TEXT)
            s.bind(2, v.text);
        ok = s.run();
        // Read before the reset and the ROLLBACK, which could replace the connection's last
        // message.
        if (!ok) why = fmt::format("\"{}\": {}", key, s.error());
        s.reset();
    }
    if (ok && !execSql(db_, "COMMIT", &why)) ok = false;
    if (!ok) {
        // Ends the transaction so that the next BEGIN can work. It gets no error string, which
        // leaves the first reason in `why`, and kept_ is untouched for the next try.
        execSql(db_, "ROLLBACK", nullptr);
        return false;
    }
    kept_.clear();
    keptClear_ = false;
    return true;
}

void SettingsStore::checkForOtherWriters() {
    // In memory no other connection can reach the data; inside a transaction the store is
    // in the middle of its own changes.
    if (path_.empty() || !dataVersion_.valid() || inTransaction_) return;
    ++queries_.reads;
    dataVersion_.reset();
    // Starting from the last version makes a failed query count as no change.
    int64_t version = lastDataVersion_;
    if (dataVersion_.step() == SqlStatement::Step::Row) version = dataVersion_.columnInt(0);
    dataVersion_.reset();
    if (version == lastDataVersion_) return;
    lastDataVersion_ = version;
    if (!loadAll()) return;  // a failed read keeps what was known; the next check reads again
    // What still waits for the file is newer than what the file holds.
    if (keptClear_) values_.clear();
    // If the file holds 1 for a key and 2 is waiting, memory shows 2; a waiting delete hides the
    // value just read.
    for (const auto& [key, v] : kept_) {
        if (v.type == 0)
            values_.erase(key);
        else
            values_.insert_or_assign(key, v);
    }
}

}  // namespace platform
