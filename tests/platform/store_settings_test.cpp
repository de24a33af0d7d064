#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <thread>

#include "platform/io/whole_file.hpp"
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
        return readWholeFile(p).value_or(std::string());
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
    // A number reads as the nearest number of the kind asked for; text is not a number.
    EXPECT_EQ(store.getInt("HighScore", 9), 0);
    EXPECT_EQ(store.getFloat("LastLevel", 9), 4.0f);
    EXPECT_EQ(store.getFloat("Money", 9), -250.0f);
    EXPECT_EQ(store.getString("Money", "x"), "x");
    EXPECT_EQ(store.getInt("Name", 9), 9);
    EXPECT_EQ(store.getFloat("Name", 9), 9.0f);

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

// Runs `body` in a child process that cannot override file modes (root drops to nobody), so
// the store meets the permissions a player's files can have; returns what the child wrote.
std::string inPlainUserProcess(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        std::string out = body();
        ssize_t written = write(fds[1], out.data(), out.size());
        _exit(written == static_cast<ssize_t>(out.size()) ? 0 : 3);
    }
    close(fds[1]);
    std::string out;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " [child failed]";
    return out;
}

// A store that cannot be written is not damaged: it stays where it is. One that can be read gives
// its values and keeps this run's changes in memory; one that cannot be read starts from defaults.
TEST_F(SettingsStoreTest, StoreWithoutWriteOrReadPermissionIsLeftInPlace) {
    struct Case {
        const char* what;
        fs::perms fileMode;
        fs::perms dirMode;
        const char* expected;
    };
    using P = fs::perms;
    const Case cases[] = {
        // The file belongs to someone else (root's when the tests run as root), in a folder
        // the player may write.
        {"unreadable store", P::owner_read | P::owner_write, P::all,
         "opened=0 level=0 money=300 kept=1 aside=0 message=cannot be read errors=1"},
        {"read-only profile folder", P::owner_read | P::group_read | P::others_read,
         P::owner_read | P::owner_exec | P::group_read | P::group_exec | P::others_read |
             P::others_exec,
         "opened=0 level=4 money=300 kept=1 aside=0 message=kept in memory errors=1"},
        // The file opens (read-only, without a word from SQLite) and nothing beside it may
        // be made: no journal files with the file's mode left behind.
        {"read-only store in a writable folder", P::owner_read | P::group_read | P::others_read,
         P::all, "opened=0 level=4 money=300 kept=1 aside=0 message=kept in memory errors=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        {
            SettingsStore store(log);
            ASSERT_TRUE(store.open(file));
            store.setInt("LastLevel", 4);
            store.setInt("Money", 250);
        }
        std::string before = readAll(file);
        if (geteuid() != 0 && c.fileMode == (P::owner_read | P::owner_write))
            fs::permissions(file, P::none);  // the same user: take the read permission too
        else
            fs::permissions(file, c.fileMode);
        fs::permissions(dir, c.dirMode);

        fs::path storeFile = file;
        std::string seen = inPlainUserProcess([&] {
            Log childLog;
            childLog.setEcho(false);
            SettingsStore store(childLog);
            bool opened = store.open(storeFile);
            int level = store.getInt("LastLevel", 0);
            bool kept = store.setInt("Money", 300) && store.getInt("Money") == 300;
            for (int i = 0; i < 20; ++i)  // a run's worth of writes: still one error line
                store.setInt("LastLevel", level + i % 2);
            store.setInt("LastLevel", level);
            size_t errors = 0;
            for (const LogLine& line : childLog.lines())
                errors += line.level == LogLevel::Error ? 1 : 0;
            std::string message = childLog.contains("cannot be read")   ? "cannot be read"
                                  : childLog.contains("kept in memory") ? "kept in memory"
                                                                        : "none";
            return fmt::format("opened={} level={} money={} kept={} aside={} message={} errors={}",
                               opened ? 1 : 0, level, kept ? store.getInt("Money") : -1,
                               kept ? 1 : 0, store.movedAsideTo().empty() ? 0 : 1, message, errors);
        });
        fs::permissions(dir, P::owner_all);
        fs::permissions(file, P::owner_read | P::owner_write);
        EXPECT_EQ(seen, c.expected);
        EXPECT_TRUE(readAll(file) == before) << "the store file was changed or moved";
        int entries = 0;
        for (const auto& e : fs::directory_iterator(dir))
            entries += e.is_regular_file() ? 1 : 0;
        EXPECT_EQ(entries, 1) << "nothing beside the store";

        SettingsStore store(log);
        ASSERT_TRUE(store.open(file));
        EXPECT_EQ(store.getInt("Money"), 250);
    }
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

TEST_F(SettingsStoreTest, AtomicWritesLandTogetherOrNotAtAllEvenUnderAKill) {
    {
        SettingsStore store(log);
        ASSERT_TRUE(store.open(file));
        store.setInt("Money", 100);
        EXPECT_FALSE(store.atomically([&] {
            store.setInt("Money", 0);
            store.setInt("Level", 1);
            return false;  // given up half way
        }));
        EXPECT_EQ(store.getInt("Money", -1), 100);
        EXPECT_FALSE(store.hasKey("Level"));
        EXPECT_TRUE(
            store.atomically([&] { return store.setInt("Money", 0) && store.setInt("Level", 1); }));
        EXPECT_EQ(store.getInt("Money", -1), 0);
        EXPECT_EQ(store.getInt("Level", -1), 1);
        store.deleteAll();
    }
    // A buyer pays 3 a level from 1,000,000 and is killed at a random moment: the money and the
    // level always belong together.
    std::mt19937 rng(777);
    int roundsWithWrites = 0;
    for (int round = 0; round < 20; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Log quiet;
            quiet.setEcho(false);
            SettingsStore store(quiet);
            if (!store.open(file)) _exit(2);
            for (;;) {
                const int32_t level = store.getInt("Level", 0);
                const int32_t money = store.getInt("Money", 1000000);
                if (!store.atomically([&] {
                        return store.setInt("Money", money - 3) && store.setInt("Level", level + 1);
                    }))
                    _exit(3);
            }
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(1000, 20000)(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        SettingsStore store(log);
        ASSERT_TRUE(store.open(file));
        const int32_t level = store.getInt("Level", 0);
        EXPECT_EQ(store.getInt("Money", 1000000), 1000000 - 3 * level) << "round " << round;
        if (level > 0) ++roundsWithWrites;
    }
    EXPECT_GT(roundsWithWrites, 10);
}

// Reads come from memory once a key has been read: every change must still show, whoever makes
// it. This store's own writes, deletes and transactions that are given up, and a second
// connection to the same file (another process, a tool) once the store checks for it.
TEST_F(SettingsStoreTest, ReadsFollowEveryWriteWhoeverMakesIt) {
    SettingsStore store(log);
    ASSERT_TRUE(store.open(file));
    SettingsStore other(log);
    ASSERT_TRUE(other.open(file));

    struct Step {
        const char* what;
        std::function<void()> change;
        int32_t money;     // what "Money" reads as afterwards (default -1)
        float fireRate;    // "Fire Rate" (default 1)
        const char* name;  // "Name" (default "none")
    };
    const Step steps[] = {
        {"nothing stored", [] {}, -1, 1.0f, "none"},
        {"own writes",
         [&] {
             store.setInt("Money", 40);
             store.setFloat("Fire Rate", 2.5f);
             store.setString("Name", "first");
         },
         40, 2.5f, "first"},
        {"overwritten with another kind", [&] { store.setString("Money", "lots"); }, -1, 2.5f,
         "first"},
        {"written back", [&] { store.setInt("Money", 41); }, 41, 2.5f, "first"},
        {"deleted", [&] { store.deleteKey("Fire Rate"); }, 41, 1.0f, "first"},
        {"a transaction given up",
         [&] {
             store.atomically([&] {
                 store.setInt("Money", 0);
                 store.setFloat("Fire Rate", 9.0f);
                 return false;
             });
         },
         41, 1.0f, "first"},
        {"a transaction that lands",
         [&] {
             store.atomically(
                 [&] { return store.setInt("Money", 42) && store.setString("Name", "second"); });
         },
         42, 1.0f, "second"},
        {"another connection, then a check",
         [&] {
             other.setInt("Money", 7);
             other.setFloat("Fire Rate", 3.0f);
             store.checkForOtherWriters();
         },
         7, 3.0f, "second"},
        {"another connection deletes everything, then a check",
         [&] {
             other.deleteAll();
             store.checkForOtherWriters();
         },
         -1, 1.0f, "none"},
        {"own writes after that", [&] { store.setString("Name", "third"); }, -1, 1.0f, "third"},
        {"everything deleted", [&] { store.deleteAll(); }, -1, 1.0f, "none"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        for (int pass = 0; pass < 2;
             ++pass) {  // the first read may fill the copy, the second uses it
            EXPECT_EQ(store.getInt("Money", -1), s.money);
            EXPECT_EQ(store.getFloat("Fire Rate", 1.0f), s.fireRate);
            EXPECT_EQ(store.getString("Name", "none"), s.name);
            EXPECT_EQ(store.hasKey("Name"), std::string(s.name) != "none");
        }
        // What this store reads is what the file holds.
        other.checkForOtherWriters();
        EXPECT_EQ(other.getInt("Money", -1), s.money);
        EXPECT_EQ(other.getString("Name", "none"), s.name);
    }
}

// The hook a host uses to copy the file out (the web page's storage): it fires once for every
// write that has landed in the file, with the file already holding it, and never for writes
// that did not land or for a store in memory.
TEST_F(SettingsStoreTest, CommittedHookFiresOncePerLandedWriteWithTheFileHoldingIt) {
    SettingsStore store(log);
    ASSERT_TRUE(store.open(file));
    int calls = 0;
    int32_t seenOnDisk = -1;
    store.onCommitted = [&] {
        ++calls;
        SettingsStore reader(log);
        reader.open(file);
        seenOnDisk = reader.getInt("Money", -1);
    };
    struct Case {
        const char* what;
        std::function<bool()> write;
        int calls;
        int32_t onDisk;
    };
    const std::vector<Case> cases = {
        {"setInt", [&] { return store.setInt("Money", 5); }, 1, 5},
        {"setFloat", [&] { return store.setFloat("Fire Rate", 1.5f); }, 1, 5},
        {"setString", [&] { return store.setString("Name", "x"); }, 1, 5},
        {"deleteKey", [&] { return store.deleteKey("Name"); }, 1, 5},
        {"atomically, two writes and a nested block",
         [&] {
             return store.atomically([&] {
                 return store.setInt("Money", 7) &&
                        store.atomically([&] { return store.setInt("LastLevel", 2); });
             });
         },
         1, 7},
        {"atomically, given up",
         [&] {
             return !store.atomically([&] {
                 store.setInt("Money", 9);
                 return false;
             });
         },
         0, 7},
        {"deleteAll", [&] { return store.deleteAll(); }, 1, -1},
    };
    for (const Case& c : cases) {
        calls = 0;
        seenOnDisk = -2;
        EXPECT_TRUE(c.write()) << c.what;
        EXPECT_EQ(calls, c.calls) << c.what;
        if (c.calls > 0) {
            EXPECT_EQ(seenOnDisk, c.onDisk) << c.what;
        }
    }

    SettingsStore memory(log);
    memory.openInMemory();
    memory.onCommitted = [&] { ++calls; };
    calls = 0;
    memory.setInt("Money", 1);
    EXPECT_EQ(calls, 0) << "a store in memory has no file to copy";
}
