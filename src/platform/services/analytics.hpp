#pragma once
// Analytics: the level events the publisher wants (started, completed, failed, each with the
// 1-based level number). Every event is appended, in order, to its own table in the settings
// store's file, so events survive a crash and can be listed later (headless reports print them).
//
// Events are kept until whoever sends them on says so (handOn: the sender, once the server has
// acknowledged them, analytics_sender.hpp), and never more than
// kMaxKeptEvents of them: past that the oldest go, so a game that is never connected does not
// fill the phone. Sequence numbers keep counting up across removals.
//
// Recording never waits for the file. When the file will not take an event now (another process
// holds it), the event waits in memory with any others, in order, and retryPending(), which the
// engine calls once a frame, writes them all in one transaction a few times a second; a newer
// event never lands before an older one. One error line says when events start to wait and one
// line when they land. Destruction waits a little for a busy file; an event still waiting then
// is lost, and one line says how many.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SettingsStore;

enum class AnalyticsEventKind { LevelStarted, LevelCompleted, LevelFailed };

/// "level_started", "level_completed", "level_failed" (as stored and printed).
std::string_view analyticsEventName(AnalyticsEventKind kind);

struct AnalyticsEvent {
    /// Increases by one per event kept in the file, across runs.
    int64_t sequence = 0;
    AnalyticsEventKind kind = AnalyticsEventKind::LevelStarted;
    /// 1-based level number.
    int32_t level = 0;
    /// When it happened, from the clock (milliseconds since the Unix epoch by default).
    int64_t timeMs = 0;
};

class Analytics {
public:
    /// Keeps its events in `store`'s file (the table is created when missing).
    explicit Analytics(SettingsStore& store);

    /// Writes the events still waiting, waiting up to kCloseWaitMs for a busy file.
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    /// Moves to another store (the engine calls this when the game replaces the store); events
    /// still waiting go to the new one.
    void attach(SettingsStore& store);

    void levelStarted(int32_t level) { record(AnalyticsEventKind::LevelStarted, level); }
    void levelCompleted(int32_t level) { record(AnalyticsEventKind::LevelCompleted, level); }
    void levelFailed(int32_t level) { record(AnalyticsEventKind::LevelFailed, level); }
    /// Appends one event: into the file now when it takes it, else kept waiting (see the top).
    /// True when it is in the file.
    bool record(AnalyticsEventKind kind, int32_t level);

    /// Events taken but not yet in the file, oldest first (their sequence is 0 until written).
    size_t pendingEvents() const { return pending_.size(); }
    /// Writes the waiting events when there are some and the last try is a moment ago; no query
    /// at all otherwise.
    void retryPending();
    /// Tries to write the waiting events now, waiting up to `waitMs` for a busy file. True when
    /// none is left waiting.
    bool writePending(int waitMs = 0);

    /// Every event in the store, oldest first.
    std::vector<AnalyticsEvent> events() const { return eventsSince(0); }
    /// Events whose sequence is above `sequence`, oldest first; at most `limit` of them when
    /// `limit` is positive.
    std::vector<AnalyticsEvent> eventsSince(int64_t sequence, int64_t limit = 0) const;
    /// Events this object recorded (in this run) whose sequence is above `sequence`, oldest
    /// first, whether or not they are still stored: what a report of the run lists, also while
    /// the sender removes what the server acknowledged. The newest kMaxKeptEvents are kept.
    std::vector<AnalyticsEvent> recordedSince(int64_t sequence) const;
    /// The sequence of the newest event (0 when none was ever kept): read this, then
    /// eventsSince() or recordedSince() it later, to get only what came after.
    int64_t lastSequence() const;
    /// Drops the events up to `sequence`: they were sent on and need not be kept.
    bool handOn(int64_t sequence);
    /// Removes every stored event.
    bool clear();

    /// Most events kept; recording one more drops the oldest (also of those waiting).
    static constexpr int64_t kMaxKeptEvents = 1000;
    /// How often waiting events knock on a busy file, and how long destruction waits for it.
    static constexpr int64_t kRetryEveryMs = 250;
    static constexpr int kCloseWaitMs = 1000;

    /// One line per event: "#3 level_completed 2".
    static std::string format(const AnalyticsEvent& event);

    /// The time source of new events; replace it for runs that must print the same each time.
    void setClock(std::function<int64_t()> nowMs) { clock_ = std::move(nowMs); }
    /// Called after each event is kept (the sender sends after each level with it).
    void setOnRecorded(std::function<void(AnalyticsEventKind)> onRecorded) {
        onRecorded_ = std::move(onRecorded);
    }

private:
    bool ensureTable() const;
    bool dropUpTo(int64_t sequence);
    /// Inserts every waiting event in one transaction (or in the store's open one); on success
    /// they move, with their sequence, to recorded_.
    bool insertPending(std::string& why);

    std::deque<AnalyticsEvent> pending_;
    bool waiting_ = false;
    int64_t lastTryMs_ = 0;

    SettingsStore* store_;
    std::function<int64_t()> clock_;
    std::function<void(AnalyticsEventKind)> onRecorded_;
    std::deque<AnalyticsEvent> recorded_;
};

}  // namespace platform
