// The settings store meeting files it did not make, or cannot have for itself: another
// process holding a write lock, a settings table of another layout, numbers outside the range
// of the kind they are read as.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cfloat>
#include <chrono>
#include <climits>
#include <filesystem>
#include <thread>

#include "platform/services/analytics.hpp"
#include "platform/services/log.hpp"
#include "platform/store/settings_store.hpp"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class StoreFileFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.setEcho(false);
        dir = fs::temp_directory_path() /
              ("tarvok-store-faults-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = SettingsStore::fileInProfile(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// A second connection to the file, as another process or a tool has.
    sqlite3* other() {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        return db;
    }
    static void exec(sqlite3* db, const char* sql) {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK)
            << sql << ": " << (message ? message : "");
        sqlite3_free(message);
    }
    size_t errorLines() const {
        size_t n = 0;
        for (const LogLine& line : log.lines())
            n += line.level == LogLevel::Error ? 1 : 0;
        return n;
    }

    Log log;
    fs::path dir;
    fs::path file;
};

}  // namespace

// The level events share the file: while another process holds it they wait in memory, in
// order, without a frame waiting, and land once it lets go, before any newer event; what still
// waits when the game ends is written as soon as the file is free.
TEST_F(StoreFileFaultsTest, LockedFileKeepsAnalyticsEventsInOrderUntilItLetsGo) {
    SettingsStore store(log);
    ASSERT_TRUE(store.open(file));
    std::vector<std::string> lines;
    sqlite3* holder = other();
    std::thread release;
    {
        Analytics analytics(store);
        analytics.levelStarted(5);
        exec(holder, "BEGIN EXCLUSIVE");
        exec(holder, "INSERT OR REPLACE INTO settings VALUES ('Theirs', 1)");
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_FALSE(analytics.record(AnalyticsEventKind::LevelCompleted, 5));
        EXPECT_FALSE(analytics.record(AnalyticsEventKind::LevelStarted, 6));
        for (int frame = 0; frame < 30; ++frame)
            analytics.retryPending();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        EXPECT_LT(ms, 1000.0) << "recording waited for the lock";
        EXPECT_EQ(analytics.pendingEvents(), 2u);
        EXPECT_EQ(errorLines(), 1u);

        exec(holder, "COMMIT");
        std::this_thread::sleep_for(std::chrono::milliseconds(Analytics::kRetryEveryMs + 50));
        analytics.retryPending();
        EXPECT_EQ(analytics.pendingEvents(), 0u);
        EXPECT_TRUE(log.contains("waiting events are recorded"));

        // Held again as the run ends: the last event waits out the lock at destruction.
        exec(holder, "BEGIN EXCLUSIVE");
        analytics.levelCompleted(6);
        EXPECT_EQ(analytics.pendingEvents(), 1u);
        release = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            exec(holder, "COMMIT");
        });
        for (const AnalyticsEvent& e : analytics.recordedSince(0))
            lines.push_back(Analytics::format(e));
    }
    release.join();
    sqlite3_close(holder);
    Analytics reread(store);
    std::vector<std::string> stored;
    for (const AnalyticsEvent& e : reread.events())
        stored.push_back(Analytics::format(e));
    EXPECT_EQ(lines, (std::vector<std::string>{"#1 level_started 5", "#2 level_completed 5",
                                               "#3 level_started 6"}));
    EXPECT_EQ(stored, (std::vector<std::string>{"#1 level_started 5", "#2 level_completed 5",
                                                "#3 level_started 6", "#4 level_completed 6"}));
    EXPECT_EQ(errorLines(), 2u);  // one for each time the file was held
}

// Another process holds a write transaction: no write waits for it, every change reads back at
// once, and when the lock goes the kept changes land in one go, the last of each key.
TEST_F(StoreFileFaultsTest, LockedFileKeepsWritesWithoutWaitingAndWritesThemWhenFree) {
    SettingsStore store(log);
    ASSERT_TRUE(store.open(file));
    store.setInt("Money", 10);
    store.setInt("Gone", 1);
    sqlite3* holder = other();
    exec(holder, "BEGIN EXCLUSIVE");
    exec(holder, "INSERT OR REPLACE INTO settings VALUES ('Theirs', 1)");

    const auto t0 = std::chrono::steady_clock::now();
    for (int32_t money = 11; money <= 40; ++money)
        EXPECT_TRUE(store.setInt("Money", money));
    EXPECT_TRUE(store.atomically([&] {
        return store.setInt("LastLevel", 6) && store.setFloat("Bullet", 5.0f) &&
               store.setString("Name", "held");
    }));
    EXPECT_TRUE(store.deleteKey("Gone"));
    for (int frame = 0; frame < 60; ++frame)
        store.retryKeptWrites();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // A write that waited would have waited out a busy timeout of seconds; the store's own
    // work here is well under a millisecond a write.
    EXPECT_LT(ms, 1500.0) << "writes waited for the lock";
    EXPECT_EQ(store.getInt("Money"), 40);
    EXPECT_EQ(store.getInt("LastLevel"), 6);
    EXPECT_FALSE(store.hasKey("Gone"));
    EXPECT_EQ(store.keptChanges(), 5u);  // Money, LastLevel, Bullet, Name, Gone: coalesced
    EXPECT_EQ(errorLines(), 1u);

    exec(holder, "COMMIT");
    sqlite3_close(holder);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    store.retryKeptWrites();
    EXPECT_EQ(store.keptChanges(), 0u);
    EXPECT_TRUE(log.contains("kept changes are written"));
    EXPECT_EQ(errorLines(), 1u);

    SettingsStore reread(log);
    ASSERT_TRUE(reread.open(file));
    EXPECT_EQ(reread.getInt("Money"), 40);
    EXPECT_EQ(reread.getInt("LastLevel"), 6);
    EXPECT_EQ(reread.getFloat("Bullet"), 5.0f);
    EXPECT_EQ(reread.getString("Name"), "held");
    EXPECT_FALSE(reread.hasKey("Gone"));
    EXPECT_EQ(reread.getInt("Theirs"), 1);  // the other writer's own change stays
}

// A store closed while the lock is still held waits a moment for it, so that a lock released
// soon after loses nothing; a lock that outlasts the wait leaves the changes in a file beside
// the store, which the next open applies (also while the lock still holds) and removes once
// they are written.
TEST_F(StoreFileFaultsTest, ChangesKeptAtCloseLandOnceTheLockGoes) {
    sqlite3* holder = nullptr;
    {
        auto store = std::make_unique<SettingsStore>(log);
        ASSERT_TRUE(store->open(file));
        store->setInt("Money", 5);
        holder = other();
        exec(holder, "BEGIN EXCLUSIVE");
        store->setInt("LastLevel", 7);
        EXPECT_EQ(store->keptChanges(), 1u);
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            exec(holder, "COMMIT");
        });
        store.reset();  // waits for the lock
        release.join();
        SettingsStore reread(log);
        ASSERT_TRUE(reread.open(file));
        EXPECT_EQ(reread.getInt("LastLevel"), 7);
    }
    const fs::path side = file.string() + "-kept";
    exec(holder, "BEGIN EXCLUSIVE");
    {
        SettingsStore store(log);
        store.setCloseWaitMs(50);
        ASSERT_TRUE(store.open(file));
        store.setInt("LastLevel", 8);
        store.setString("Name", "late");
        store.deleteKey("Money");
    }
    EXPECT_TRUE(fs::exists(side));
    EXPECT_TRUE(log.contains("written at the next start"));
    {
        SettingsStore whileHeld(log);
        whileHeld.setCloseWaitMs(50);
        ASSERT_TRUE(whileHeld.open(file));
        EXPECT_EQ(whileHeld.getInt("LastLevel"), 8);
        EXPECT_EQ(whileHeld.getString("Name"), "late");
        EXPECT_FALSE(whileHeld.hasKey("Money"));
    }
    EXPECT_TRUE(fs::exists(side)) << "still to be written";
    exec(holder, "COMMIT");
    sqlite3_close(holder);
    {
        SettingsStore store(log);
        ASSERT_TRUE(store.open(file));
        EXPECT_EQ(store.keptChanges(), 0u);
        EXPECT_FALSE(fs::exists(side));
    }
    sqlite3* check = other();
    sqlite3_stmt* row = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(check,
                                 "SELECT group_concat(key || '=' || value, ' ') FROM (SELECT * "
                                 "FROM settings ORDER BY key)",
                                 -1, &row, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                 "LastLevel=8 Name=late");
    sqlite3_finalize(row);
    sqlite3_close(check);
}

// A settings table someone else made: the values under its key and value columns are the
// player's and are kept (with the old table beside them); only a table with no such columns
// cannot be read, and the file is moved aside with the real cause named.
TEST_F(StoreFileFaultsTest, SettingsTableOfAnotherLayoutKeepsWhatCanBeRead) {
    struct Case {
        const char* what;
        const char* schema;
        const char* rows;
        bool kept;
        const char* message;
    };
    const Case cases[] = {
        {"no primary key", "CREATE TABLE settings (key TEXT, value)",
         "INSERT INTO settings VALUES ('LastLevel', 5), ('Money', 250), ('Money', 300)", true,
         "another layout"},
        {"an extra column, columns in another order",
         "CREATE TABLE settings (note TEXT NOT NULL, value, key TEXT UNIQUE)",
         "INSERT INTO settings VALUES ('n', 5, 'LastLevel'), ('n', 300, 'Money')", true,
         "another layout"},
        {"no key column", "CREATE TABLE settings (name TEXT, val)",
         "INSERT INTO settings VALUES ('LastLevel', 5)", false, "no key and value columns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.clear();
        {
            sqlite3* db = other();
            exec(db, c.schema);
            exec(db, c.rows);
            sqlite3_close(db);
        }
        SettingsStore store(log);
        ASSERT_TRUE(store.open(file));
        EXPECT_TRUE(log.contains(c.message));
        EXPECT_FALSE(log.contains("not an error"));
        EXPECT_EQ(store.movedAsideTo().empty(), c.kept);
        EXPECT_EQ(store.getInt("LastLevel"), c.kept ? 5 : 0);
        EXPECT_EQ(store.getInt("Money"), c.kept ? 300 : 0);
        EXPECT_TRUE(store.setInt("LastLevel", 6));
        EXPECT_EQ(store.keptChanges(), 0u);
        store.close();

        log.clear();
        ASSERT_TRUE(store.open(file));
        EXPECT_EQ(store.getInt("LastLevel"), 6);
        EXPECT_EQ(errorLines(), 0u) << "the table is ours after the first open";
        if (c.kept) {
            sqlite3* db = other();
            sqlite3_stmt* old = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(db,
                                         "SELECT count(*) FROM sqlite_master WHERE name LIKE "
                                         "'settings_unused_%'",
                                         -1, &old, nullptr),
                      SQLITE_OK);
            ASSERT_EQ(sqlite3_step(old), SQLITE_ROW);
            EXPECT_EQ(sqlite3_column_int(old, 0), 1) << "the old table is kept";
            sqlite3_finalize(old);
            sqlite3_close(db);
        }
    }
}

// Numbers stored by a tool or an older build read as the nearest value of the kind asked for.
TEST_F(StoreFileFaultsTest, NumbersOutsideTheirKindReadAsTheNearestValue) {
    {
        SettingsStore make(log);
        ASSERT_TRUE(make.open(file));
    }
    {
        sqlite3* db = other();
        exec(db,
             "INSERT INTO settings VALUES ('big', 5000000000), ('just over', 2147483648), "
             "('wraps to 5', 4294967301), ('very negative', -5000000000), ('real', 150.7), "
             "('real half', -2.5), ('whole real', 5.0), ('huge real', 1e300), ('inf', 9e999), "
             "('minus inf', -9e999), ('text', '12')");
        sqlite3_close(db);
    }
    SettingsStore store(log);
    ASSERT_TRUE(store.open(file));
    struct Case {
        const char* key;
        int32_t asInt;
        float asFloat;
    };
    const Case cases[] = {
        {"big", INT32_MAX, 5e9f},
        {"just over", INT32_MAX, 2147483648.0f},
        {"wraps to 5", INT32_MAX, 4294967301.0f},
        {"very negative", INT32_MIN, -5e9f},
        {"real", 151, 150.7f},
        {"real half", -3, -2.5f},
        {"whole real", 5, 5.0f},
        {"huge real", INT32_MAX, FLT_MAX},
        {"inf", INT32_MAX, FLT_MAX},
        {"minus inf", INT32_MIN, -FLT_MAX},
        {"text", -1, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.getInt(c.key, -1), c.asInt);
        EXPECT_EQ(store.getFloat(c.key, -1.0f), c.asFloat);
    }
}
