/*
 * Checks how analytics events are recorded, numbered, read back and removed. Events live in a
 * table inside the settings store, so they survive a restart with the profile and are lost from
 * view when the engine is given another store. Each event takes the next sequence number, which
 * readers use as a bookmark: eventsSince returns what came after it and handOn removes what was
 * dealt with. The tests cover a reopened profile, a replaced or reopened store, and the bound on
 * kept events.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/debug/debug_console.hpp"
#include "platform/engine/engine.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/remote_config.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/store/sql_statement.hpp"
#include "support/quiet_engine.hpp"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Formats the stored events as text, so that one comparison covers sequence, kind, level and order
// together.
std::vector<std::string> report(const Analytics& a) {
    std::vector<std::string> lines;
    for (const auto& e : a.events())
        lines.push_back(Analytics::format(e));
    return lines;
}

}  // namespace

TEST(Analytics, EventsAreKeptInOrderInTheStoreFile) {
    Log log;
    log.setEcho(false);
    // The process id keeps test processes running at the same time out of each other's profile,
    // and the removal clears anything left under the same id.
    fs::path dir = fs::temp_directory_path() / ("tarvok-analytics-" + std::to_string(getpid()));
    fs::remove_all(dir);
    {
        // The inner scope closes this store before the second one opens the same directory, so the
        // later reads come from disk.
        SettingsStore store(log);
        ASSERT_TRUE(store.openProfile(dir));
        Analytics analytics(store);
        int64_t now = 1000;
        // The clock moves on by one at each reading. Four events starting from 1000 end at 1003
        // only if each event reads it once.
        analytics.setClock([&] { return now++; });
        analytics.levelStarted(1);
        analytics.levelCompleted(1);
        analytics.levelStarted(2);
        analytics.levelFailed(2);
        EXPECT_EQ(analytics.events().back().timeMs, 1003);
    }
    // Another run over the same profile sees them and continues the sequence.
    SettingsStore store(log);
    ASSERT_TRUE(store.openProfile(dir));
    Analytics analytics(store);
    analytics.levelStarted(3);
    EXPECT_EQ(report(analytics),
              (std::vector<std::string>{"#1 level_started 1", "#2 level_completed 1",
                                        "#3 level_started 2", "#4 level_failed 2",
                                        "#5 level_started 3"}));
    // The given sequence itself is excluded: 3 returns events 4 and 5.
    auto recent = analytics.eventsSince(3);
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0].kind, AnalyticsEventKind::LevelFailed);
    EXPECT_EQ(recent[1].level, 3);
    // The settings of the same file are untouched by the event table.
    EXPECT_TRUE(store.keys().empty());
    fs::remove_all(dir);
}

TEST(Analytics, EngineServicesStartSafeAndFollowAReplacedStore) {
    Engine engine(testing_support::quietConfig());
    EXPECT_TRUE(engine.store().path().empty());  // in memory
    EXPECT_EQ(engine.store().getInt("LastLevel", 0), 0);
    EXPECT_EQ(engine.remoteConfig().getInt("GateVariant", 0), 0);
    EXPECT_FALSE(engine.debugConsole().isStarted());
    engine.analytics().levelStarted(1);
    EXPECT_EQ(engine.analytics().events().size(), 1u);

    auto replacement = std::make_unique<SettingsStore>(engine.log());
    replacement->setInt("LastLevel", 6);
    engine.setStore(std::move(replacement));
    EXPECT_EQ(engine.store().getInt("LastLevel", 0), 6);
    engine.analytics().levelCompleted(7);
    auto events = engine.analytics().events();
    // The event recorded before the swap stayed with the old store, so only the new one is seen.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, AnalyticsEventKind::LevelCompleted);

    // A store that reopens under analytics gets its table back on the next event.
    engine.store().openInMemory();
    // Reopening leaves an empty database without the event table, and reading must then give an
    // empty list.
    EXPECT_TRUE(engine.analytics().events().empty());
    engine.analytics().levelFailed(2);
    EXPECT_EQ(engine.analytics().events().size(), 1u);
}

TEST(Analytics, KeptUntilHandedOnAndNeverPastTheBound) {
    Log log;
    log.setEcho(false);
    SettingsStore store(log);
    store.openInMemory();
    Analytics analytics(store);
    EXPECT_EQ(analytics.lastSequence(), 0);
    // Counts the rows with SQL, so the bound is checked on the table itself and not through
    // events().
    auto rows = [&] {
        SqlStatement count = store.prepare("SELECT count(*) FROM analytics_events");
        return count.step() == SqlStatement::Step::Row ? count.columnInt(0) : -1;
    };

    // Three thousand levels nobody sends on: the newest events stay, within the bound.
    for (int level = 1; level <= 3000; ++level) {
        analytics.levelStarted(level);
        analytics.levelCompleted(level);
    }
    EXPECT_EQ(rows(), Analytics::kMaxKeptEvents);
    EXPECT_EQ(analytics.lastSequence(), 6000);
    auto kept = analytics.events();
    ASSERT_EQ(static_cast<int64_t>(kept.size()), Analytics::kMaxKeptEvents);
    // 3000 levels with two events each end at sequence 6000. The kept events are the last ones
    // without a gap, so with a bound of 100, for example, the first would be 5901.
    EXPECT_EQ(kept.front().sequence, 6000 - Analytics::kMaxKeptEvents + 1);
    EXPECT_EQ(Analytics::format(kept.back()), "#6000 level_completed 3000");

    // A reader takes only what came after the sequence it last saw, then hands it on.
    const int64_t seen = analytics.lastSequence();
    analytics.levelStarted(3001);
    analytics.levelFailed(3001);
    auto fresh = analytics.eventsSince(seen);
    ASSERT_EQ(fresh.size(), 2u);
    EXPECT_EQ(Analytics::format(fresh[1]), "#6002 level_failed 3001");
    // Handing on 6002 removes everything up to and including it, also the older events that this
    // reader did not fetch.
    EXPECT_TRUE(analytics.handOn(fresh.back().sequence));
    EXPECT_EQ(rows(), 0);
    // Sequences keep counting after everything was handed on.
    analytics.levelStarted(3002);
    // The table is empty here, so the next number cannot be taken from the rows that remain.
    EXPECT_EQ(analytics.lastSequence(), 6003);
    EXPECT_EQ(analytics.events().size(), 1u);
}
