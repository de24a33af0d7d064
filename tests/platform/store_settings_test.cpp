#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <thread>

#include "platform/services/log.hpp"
#include "platform/store/settings_store.hpp"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.setEcho(false);
        dir = fs::temp_directory_path() /
              ("tarvok-store-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        file = SettingsStore::fileInProfile(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string readAll(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    Log log;
    fs::path dir;
    fs::path file;
};

}  // namespace

TEST_F(SettingsStoreTest, FreshStoreReadsDefaultsAndKeepsWritesAcrossReopen) {
    {
        SettingsStore store(log);
        ASSERT_TRUE(store.open(file));
        EXPECT_EQ(store.getInt("LastLevel", 0), 0);
        EXPECT_EQ(store.getInt("Sound", 1), 1);
        EXPECT_EQ(store.getFloat("Fire Rate", 1.0f), 1.0f);
        EXPECT_EQ(store.getString("Name", "none"), "none");
        EXPECT_FALSE(store.hasKey("LastLevel"));
        EXPECT_TRUE(store.movedAsideTo().empty());

        EXPECT_TRUE(store.setInt("LastLevel", 4));
        EXPECT_TRUE(store.setFloat("HighScore", 0.1f));
        EXPECT_TRUE(store.setString("Name", "ünï"));
        EXPECT_TRUE(store.setInt("Money", 5));
        EXPECT_TRUE(store.setInt("Money", -250));  // overwrite, not a second row
    }
    SettingsStore store(log);
    ASSERT_TRUE(store.open(file));
    EXPECT_EQ(store.getInt("LastLevel", 0), 4);
    EXPECT_EQ(store.getFloat("HighScore", 0), 0.1f);
    EXPECT_EQ(store.getString("Name"), "ünï");
    EXPECT_EQ(store.getInt("Money"), -250);
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"HighScore", "LastLevel", "Money", "Name"}));
    // A key holds one kind: reading it as another gives the default.
    EXPECT_EQ(store.getInt("HighScore", 9), 9);
    EXPECT_EQ(store.getFloat("LastLevel", 9), 9);
    EXPECT_EQ(store.getString("Money", "x"), "x");

    EXPECT_TRUE(store.deleteKey("Money"));
    EXPECT_FALSE(store.hasKey("Money"));
    EXPECT_EQ(store.getInt("Money", 3), 3);
}

TEST_F(SettingsStoreTest, KeysAreDataNotSql) {
    SettingsStore store(log);
    ASSERT_TRUE(store.open(file));
    store.setInt("a", 1);
    const std::string hostile = "x'); DELETE FROM settings; --";
    EXPECT_TRUE(store.setInt(hostile, 2));
    EXPECT_TRUE(store.setString("quote\"and'apostrophe", "'; DROP TABLE settings; --"));
    EXPECT_EQ(store.getInt(hostile), 2);
    EXPECT_EQ(store.getInt("a"), 1);
    EXPECT_EQ(store.getString("quote\"and'apostrophe"), "'; DROP TABLE settings; --");
    EXPECT_EQ(store.keys().size(), 3u);
}

TEST_F(SettingsStoreTest, UnusableFileIsMovedAsideAndTheStoreStartsFromDefaults) {
    struct Case {
        const char* what;
        void (*make)(const fs::path&);
    };
    const Case cases[] = {
        {"not a database", [](const fs::path& f) { std::ofstream(f) << std::string(8192, 'Z'); }},
        {"a database with a damaged page",
         [](const fs::path& f) {
             {
                 Log quiet;
                 quiet.setEcho(false);
                 SettingsStore s(quiet);
                 s.open(f);
                 for (int i = 0; i < 400; ++i)
                     s.setString("key" + std::to_string(i), std::string(100, 'v'));
             }
             // Scribble over every page after the first (the header stays valid).
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekg(0, std::ios::end);
             auto size = static_cast<long>(io.tellg());
             for (long at = 4096 + 100; at < size; at += 4096) {
                 io.seekp(at);
                 io << std::string(64, '\xff');
             }
         }},
        {"a directory", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(file);
        log.clear();

        SettingsStore store(log);
        ASSERT_TRUE(store.open(file));
        ASSERT_FALSE(store.movedAsideTo().empty());
        EXPECT_TRUE(fs::exists(store.movedAsideTo()));
        EXPECT_NE(store.movedAsideTo().string().find("settings.db.corrupt-"), std::string::npos);
        EXPECT_TRUE(log.contains(file.string()));
        EXPECT_TRUE(log.contains(store.movedAsideTo().string()));
        EXPECT_EQ(store.getInt("key1", -1), -1);
        EXPECT_TRUE(store.setInt("LastLevel", 2));
        EXPECT_EQ(store.getInt("LastLevel"), 2);
    }
}

TEST_F(SettingsStoreTest, NoWritablePlaceKeepsValuesInMemory) {
    fs::create_directories(dir);
    std::ofstream(dir / "plain-file") << "x";
    SettingsStore store(log);
    EXPECT_FALSE(store.open(dir / "plain-file" / "settings.db"));
    EXPECT_TRUE(log.contains("kept in memory"));
    EXPECT_TRUE(store.setInt("Money", 3));
    EXPECT_EQ(store.getInt("Money"), 3);
}

TEST_F(SettingsStoreTest, DefaultProfileDirFollowsXdgThenHome) {
    auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto xdg = keep("XDG_DATA_HOME");
    auto home = keep("HOME");
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(SettingsStore::defaultProfileDir(), fs::path("/data/xdg/tarvok"));
    setenv("XDG_DATA_HOME", "relative/not/allowed", 1);
    EXPECT_EQ(SettingsStore::defaultProfileDir(), fs::path("/home/player/.local/share/tarvok"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SettingsStore::defaultProfileDir(), fs::path("/home/player/.local/share/tarvok"));
    if (xdg) setenv("XDG_DATA_HOME", xdg->c_str(), 1);
    if (home) setenv("HOME", home->c_str(), 1);
}

// A child process writes an increasing counter as fast as it can and reports every write that
// returned on a pipe; it is killed at a random moment. Even rounds count the moment from the
// fork (so some kills land while the file is still being opened), odd rounds from the first
// reported write, so that a slow, loaded machine still kills writers in the middle of writing.
// Each time, the reopened store must be intact and hold the last reported value (or the one
// after it, written but killed before the report).
TEST_F(SettingsStoreTest, KilledWriterLosesNoAcknowledgedWrite) {
    std::mt19937 rng(12345);
    int lastStored = 0;
    int roundsWithAcks = 0;
    for (int round = 0; round < 50; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            Log quiet;
            quiet.setEcho(false);
            SettingsStore store(quiet);
            if (!store.open(file)) _exit(2);
            for (int32_t v = store.getInt("counter", 0) + 1;; ++v) {
                if (!store.setInt("counter", v)) _exit(3);
                if (write(fds[1], &v, sizeof v) != sizeof v) _exit(4);
            }
        }
        close(fds[1]);
        int32_t lastAck = -1;
        if (round % 2 == 1) {
            int32_t v;
            ASSERT_EQ(read(fds[0], &v, sizeof v), static_cast<ssize_t>(sizeof v))
                << "round " << round << ": the writer never wrote";
            lastAck = v;
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng)));
        kill(child, SIGKILL);
        for (int32_t v; read(fds[0], &v, sizeof v) == sizeof v;)
            lastAck = v;
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

        SettingsStore store(log);
        ASSERT_TRUE(store.open(file));
        ASSERT_TRUE(store.movedAsideTo().empty()) << "round " << round << ": store was damaged";
        int stored = store.getInt("counter", 0);
        if (lastAck >= 0) {
            ++roundsWithAcks;
            EXPECT_TRUE(stored == lastAck || stored == lastAck + 1)
                << "round " << round << ": acknowledged " << lastAck << ", stored " << stored;
        } else {
            EXPECT_TRUE(stored == lastStored || stored == lastStored + 1) << "round " << round;
        }
        lastStored = stored;
    }
    EXPECT_GE(roundsWithAcks, 25) << "every round that waited for a write must have one";
    EXPECT_GT(lastStored, 50);
}
