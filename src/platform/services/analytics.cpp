/*
 * Queues game events in memory and writes them in batches to a table in the settings store.
 * record() adds an event and tries to write the whole queue at once; after a failure the queue
 * stays, and further attempts from record() or retryPending() are spaced by kRetryEveryMs. The
 * destructor makes a last attempt, so the attached store must outlive this object. Events that
 * land get their sequence number from the table and are also kept in a bounded list in memory.
 */
#include "platform/services/analytics.hpp"

#include <fmt/format.h>

#include <chrono>

#include "platform/services/log.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/store/sql_statement.hpp"

namespace platform {

namespace {

// AUTOINCREMENT keeps SQLite from reusing the numbers of deleted rows and gives the table its
// entry in sqlite_sequence, which lastSequence() reads.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS analytics_events ("
    " sequence INTEGER PRIMARY KEY AUTOINCREMENT,"
    " kind TEXT NOT NULL,"
    " level INTEGER NOT NULL,"
    " time_ms INTEGER NOT NULL)";

// Used to space retries, because the wall clock can jump when it is set.
int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t wallClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Leaves `kind` untouched when the name is unknown. A new kind must be added to this list as well
// as to analyticsEventName(), or its rows are skipped on reading.
bool kindFromName(std::string_view name, AnalyticsEventKind& kind) {
    for (auto k : {AnalyticsEventKind::LevelStarted, AnalyticsEventKind::LevelCompleted,
                   AnalyticsEventKind::LevelFailed}) {
        if (analyticsEventName(k) == name) {
            kind = k;
            return true;
        }
    }
    return false;
}

}  // namespace

// These names are stored in the table, so changing one makes eventsSince() skip the rows already
// written under the old name.
std::string_view analyticsEventName(AnalyticsEventKind kind) {
    switch (kind) {
        case AnalyticsEventKind::LevelStarted:
            return "level_started";
        case AnalyticsEventKind::LevelCompleted:
            return "level_completed";
        case AnalyticsEventKind::LevelFailed:
            return "level_failed";
    }
    return "unknown";
}

Analytics::Analytics(SettingsStore& store) : store_(&store), clock_(wallClockMs) {
    ensureTable();
}

// Waiting events are kept and go to the new store at the next write.
void Analytics::attach(SettingsStore& store) {
    store_ = &store;
    ensureTable();
}

// Statements are prepared per call rather than kept: events are a handful per level, and the
// store may reopen its connection at any time (which would leave a kept statement dangling).
bool Analytics::ensureTable() const {
    std::string error;
    if (store_->exec(kSchema, &error)) return true;
    store_->log().errorf("analytics: cannot create the event table ({})", error);
    return false;
}

// False means that the event is not in the table yet, but it still waits in memory.
bool Analytics::record(AnalyticsEventKind kind, int32_t level) {
    AnalyticsEvent event;
    event.kind = kind;
    event.level = level;
    event.timeMs = clock_ ? clock_() : 0;
    pending_.push_back(event);
    // When the queue is over its bound, the oldest waiting event gives way to the new one.
    if (static_cast<int64_t>(pending_.size()) > kMaxKeptEvents) pending_.pop_front();
    // While the file refuses, each event does not knock again: retryPending() does.
    if (waiting_ && steadyMs() - lastTryMs_ < kRetryEveryMs) return false;
    return writePending(0);
}

Analytics::~Analytics() {
    if (pending_.empty()) return;
    const size_t count = pending_.size();
    if (!writePending(kCloseWaitMs))
        store_->log().errorf("analytics: {} events could not be written and are lost", count);
}

void Analytics::retryPending() {
    if (pending_.empty() || steadyMs() - lastTryMs_ < kRetryEveryMs) return;
    writePending(0);
}

bool Analytics::writePending(int waitMs) {
    if (pending_.empty()) return true;
    std::string why;
    const size_t count = pending_.size();
    const bool ok = store_->withBusyWait(waitMs, [&] {
        // The table may be missing when the store reopened a fresh file since we attached.
        if (insertPending(why)) return true;
        // Only a missing table is worth a second try, and only once it has been created; other
        // errors end the attempt.
        return why.find("no such table") != std::string::npos && ensureTable() &&
               insertPending(why);
    });
    // Taken after the attempt, so time spent waiting for the file does not shorten the pause
    // before the next one.
    lastTryMs_ = steadyMs();
    if (!ok) {
        // Logged once per run of failures, not at each retry.
        if (!waiting_) {
            store_->log().errorf(
                "analytics: cannot record events now ({}); they wait in memory and are written "
                "when the store's file takes them",
                why);
        }
        waiting_ = true;
        return false;
    }
    if (waiting_) store_->log().infof("analytics: {} waiting events are recorded", count);
    waiting_ = false;
    return true;
}

// The queue must not be empty, since the last sequence number is read below; writePending() checks
// this. On failure the queue is left as it was.
bool Analytics::insertPending(std::string& why) {
    // A savepoint: its own transaction outside the store's, and a part of the store's inside
    // one (as a single insert always was); either way all the waiting events land or none.
    if (!store_->exec("SAVEPOINT analytics_events", &why)) return false;
    std::vector<int64_t> sequences;
    sequences.reserve(pending_.size());
    bool ok = true;
    for (const AnalyticsEvent& e : pending_) {
        SqlStatement s = store_->prepare(
            "INSERT INTO analytics_events (kind, level, time_ms) VALUES (?1, ?2, ?3)");
        s.bind(1, analyticsEventName(e.kind));
        s.bind(2, static_cast<int64_t>(e.level));
        s.bind(3, e.timeMs);
        if (!s.run()) {
            why = s.error();
            ok = false;
            break;
        }
        sequences.push_back(store_->lastInsertRowId());
    }
    // Releasing an outermost savepoint commits, which can fail too, so it is handled like a failed
    // insert.
    if (ok) ok = store_->exec("RELEASE analytics_events", &why);
    if (!ok) {
        // ROLLBACK TO undoes the inserts but leaves the savepoint open; the RELEASE then removes
        // it. Neither call touches `why`, which keeps the first error.
        store_->exec("ROLLBACK TO analytics_events");
        store_->exec("RELEASE analytics_events");
        return false;
    }
    // Keeps the table within its bound: the oldest events past it go.
    const int64_t newest = sequences.back();
    // With a bound of 100 and newest at 130, rows up to 30 go and 31 to 130 remain.
    if (newest > kMaxKeptEvents) dropUpTo(newest - kMaxKeptEvents);
    std::deque<AnalyticsEvent> landed;
    // Empties the queue before the callbacks run, so an event recorded from a callback joins a new
    // queue instead of changing the one being walked.
    landed.swap(pending_);
    for (size_t i = 0; i < landed.size(); ++i) {
        landed[i].sequence = sequences[i];
        recorded_.push_back(landed[i]);
        if (static_cast<int64_t>(recorded_.size()) > kMaxKeptEvents) recorded_.pop_front();
    }
    if (onRecorded_)
        for (const AnalyticsEvent& e : landed)
            onRecorded_(e.kind);
    return true;
}

// Returns events after `sequence`, not including it, so a caller can pass the last number it has
// seen. Events still waiting in memory are not included.
std::vector<AnalyticsEvent> Analytics::eventsSince(int64_t sequence, int64_t limit) const {
    std::vector<AnalyticsEvent> out;
    SqlStatement s = store_->prepare(
        "SELECT sequence, kind, level, time_ms FROM analytics_events "
        "WHERE sequence > ?1 ORDER BY sequence LIMIT ?2");
    s.bind(1, sequence);
    s.bind(2, limit > 0 ? limit : int64_t{-1});  // a negative LIMIT is none
    while (s.step() == SqlStatement::Step::Row) {
        AnalyticsEvent e;
        e.sequence = s.columnInt(0);
        // Skipped rows still count towards the limit: with a limit of 10 and 2 unknown kinds, 8
        // events come back.
        if (!kindFromName(s.columnText(1), e.kind)) continue;  // written by a newer build
        e.level = static_cast<int32_t>(s.columnInt(2));
        e.timeMs = s.columnInt(3);
        out.push_back(e);
    }
    return out;
}

// Answers from memory, so it still finds events whose rows have been deleted, but only those
// written through this object.
std::vector<AnalyticsEvent> Analytics::recordedSince(int64_t sequence) const {
    std::vector<AnalyticsEvent> out;
    for (const AnalyticsEvent& e : recorded_)
        if (e.sequence > sequence) out.push_back(e);
    return out;
}

int64_t Analytics::lastSequence() const {
    // The table's own counter: it keeps counting when events are handed on or dropped.
    SqlStatement s =
        store_->prepare("SELECT seq FROM sqlite_sequence WHERE name = 'analytics_events'");
    // No row exists until the first insert, which gives 0.
    return s.step() == SqlStatement::Step::Row ? s.columnInt(0) : 0;
}

// The bound is inclusive, and the copies in recorded_ stay.
bool Analytics::dropUpTo(int64_t sequence) {
    SqlStatement s = store_->prepare("DELETE FROM analytics_events WHERE sequence <= ?1");
    s.bind(1, sequence);
    if (s.run()) return true;
    store_->log().errorf("analytics: cannot drop the events up to #{} ({})", sequence, s.error());
    return false;
}

bool Analytics::handOn(int64_t sequence) {
    return dropUpTo(sequence);
}

// Waiting events are not cleared and will still be written; numbering goes on from where it was.
bool Analytics::clear() {
    std::string error;
    if (store_->exec("DELETE FROM analytics_events", &error)) return true;
    store_->log().errorf("analytics: cannot clear the events ({})", error);
    return false;
}

// For example "#12 level_failed 3" for event 12, a failure of level 3.
std::string Analytics::format(const AnalyticsEvent& event) {
    return fmt::format("#{} {} {}", event.sequence, analyticsEventName(event.kind), event.level);
}

}  // namespace platform
