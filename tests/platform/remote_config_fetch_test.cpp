// The remote configuration fetched from a local server: applied at the next scene load, kept
// across a restart, revalidated with its ETag, and left alone by every bad answer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/engine/engine.hpp"
#include "platform/io/whole_file.hpp"
#include "platform/json/json_text.hpp"
#include "platform/net_curl/curl_http_client.hpp"
#include "platform/services/log.hpp"
#include "platform/services/remote_config.hpp"
#include "platform/services/remote_config_fetch.hpp"
#include "platform/store/settings_store.hpp"
#include "support/http_wait.hpp"
#include "support/quiet_engine.hpp"
#include "support/scripted_http_client.hpp"
#include "support/test_http_server.hpp"

using namespace platform;
using testing_support::TestHttpReply;
using testing_support::TestHttpRequest;
using testing_support::TestHttpServer;
namespace fs = std::filesystem;

namespace {

// Runs a RemoteConfigFetcher against answers a test controls and checks what reaches the scene
// builder, the settings store and the log. The fixture's engines share one profile directory, so
// destroying an engine and making another acts as a restart. A test starts a fetch, runs frames
// until it has an outcome, then loads scene 1, whose builder copies the configured value into
// builtWith. Fetched values show up only after such a load. The last test needs no engine or
// socket: it feeds a JSON suite through a scripted client.
struct RemoteConfigFetchTest : ::testing::Test {
    // The process id keeps test processes running at the same time out of each other's profile.
    // TearDown deletes the directory, so nothing stored by one test reaches the next.
    fs::path dir = fs::temp_directory_path() / ("tarvok-fetch-" + std::to_string(getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    /// An engine on the profile's store with the desktop client, and a scene that notes the
    /// "GateVariant" it is built with.
    std::unique_ptr<Engine> makeEngine() {
        // The engine comes first because the store and the client are built on its log. That also
        // puts their messages among the lines warnings() counts.
        auto e = std::make_unique<Engine>(testing_support::quietConfig());
        auto store = std::make_unique<SettingsStore>(e->log());
        store->openProfile(dir);
        e->setStore(std::move(store));
        e->setHttpClient(std::make_unique<CurlHttpClient>(e->log()));
        // The default of 0 tells a scene built without the value from one never built, which
        // leaves builtWith at -1.
        e->registerScene(
            1, [this](Engine& en) { builtWith = en.remoteConfig().getInt("GateVariant", 0); });
        return e;
    }
    /// Runs frames until the fetch has an outcome.
    static void runUntilAnswered(Engine& e) {
        // A failed ASSERT returns from this helper only and the calling test goes on, so callers
        // check the outcome or the built value afterwards. Failure counts as an answer too.
        ASSERT_TRUE(testing_support::tickUntil([&] { e.runFrame(1.0f / 60.0f); },
                                               [&] {
                                                   return e.remoteConfigFetcher().outcome() !=
                                                          RemoteConfigFetcher::Outcome::Waiting;
                                               }));
    }
    // Counts every line that is not Info, so errors are included.
    static size_t warnings(Engine& e) {
        size_t n = 0;
        for (const auto& l : e.log().lines())
            n += l.level != LogLevel::Info;
        return n;
    }
    // The one second limit is what the "timed out" cases run into; their delayed reply takes 3000
    // ms.
    RemoteConfigFetcher::Options options(const TestHttpServer& s) const {
        RemoteConfigFetcher::Options o;
        o.url = s.url("/config.json");
        o.timeoutSeconds = 1.0;
        return o;
    }

    int builtWith = -1;
};

TEST_F(RemoteConfigFetchTest, FetchedValuesApplyAtTheNextLoadAndComeBackAfterARestart) {
    // Holds the If-None-Match header of the latest request, empty when the request carried none.
    std::string seenValidator;
    TestHttpServer server([&](const TestHttpRequest& r) {
        seenValidator = r.header("if-none-match");
        // The quotes belong to the ETag, so the stored tag has to come back character for
        // character to get the 304. That reply has no body, and the values must then come from the
        // store.
        if (seenValidator == "\"v1\"") return TestHttpReply::json("", 304);
        TestHttpReply reply = TestHttpReply::json(R"({"GateVariant": 2, "Debugger": true})");
        reply.headers.push_back({"ETag", "\"v1\""});
        return reply;
    });
    // The file disagrees with the server on GateVariant and alone holds FileOnly, so one load
    // shows both which source wins and that the two are merged.
    const fs::path file = dir / "remote.json";
    std::ofstream(file) << R"({"GateVariant": 9, "FileOnly": 4})";
    {
        // The block destroys this engine before the next one opens the same profile.
        auto e = makeEngine();
        e->remoteConfig().loadFile(file);
        e->loadSceneNow(1);
        EXPECT_EQ(builtWith, 9);  // nothing stored yet: the file's
        e->remoteConfigFetcher().loadStored();
        e->remoteConfigFetcher().start(options(server));
        runUntilAnswered(*e);
        EXPECT_EQ(e->remoteConfigFetcher().outcome(), RemoteConfigFetcher::Outcome::Updated);
        EXPECT_EQ(seenValidator, "");
        // Fetched, but the running level keeps what it was built with.
        EXPECT_EQ(e->remoteConfig().getInt("GateVariant", 0), 9);
        // Only this second load takes the fetched values in: GateVariant goes from the file's 9 to
        // the server's 2.
        e->loadSceneNow(1);
        EXPECT_EQ(builtWith, 2);
        EXPECT_EQ(e->remoteConfig().getInt("FileOnly", 0), 4);  // the file fills the gaps
        EXPECT_TRUE(e->remoteConfig().getBool("Debugger", false));
        EXPECT_EQ(e->store().getString(RemoteConfigFetcher::kETagKey), "\"v1\"");
        EXPECT_FALSE(e->store().getString(RemoteConfigFetcher::kFetchedAtKey).empty());
    }
    {
        // A restart: the stored values apply from the first load; the server says they are
        // still current.
        auto e = makeEngine();
        // This engine never reads remote.json, so a 2 can only come from what the first run
        // stored.
        EXPECT_TRUE(e->remoteConfigFetcher().loadStored());
        e->remoteConfigFetcher().start(options(server));
        // Loads before any frame has run since the start, so the scene is built from stored values
        // without waiting for the server.
        e->loadSceneNow(1);
        EXPECT_EQ(builtWith, 2);
        runUntilAnswered(*e);
        EXPECT_EQ(seenValidator, "\"v1\"");
        EXPECT_EQ(e->remoteConfigFetcher().outcome(), RemoteConfigFetcher::Outcome::NotModified);
        // A 304 must not clear the values in use, so one more load still builds with 2.
        e->loadSceneNow(1);
        EXPECT_EQ(builtWith, 2);
        EXPECT_EQ(warnings(*e), 0u);
    }
}

TEST_F(RemoteConfigFetchTest, EveryBadAnswerKeepsTheStoredValuesAndLogsOneLine) {
    auto with = [](TestHttpReply r, TestHttpReply::Mode mode, int delayMs = 0) {
        r.mode = mode;
        r.delayMs = delayMs;
        return r;
    };
    // The body is valid JSON with a usable value, so the content type alone can be the reason for
    // refusing it.
    TestHttpReply html = TestHttpReply::json(R"({"GateVariant": 3})");
    html.headers = {{"Content-Type", "text/html"}};
    TestHttpReply away;
    away.status = 302;
    // Another loopback address counts as another host, and the log line has to name the refused
    // target.
    away.headers = {{"Location", "http://127.0.0.2:9/config.json"}};
    struct Case {
        const char* cause;  // what the log line must say
        TestHttpReply reply;
    };
    // Most refused bodies carry 3 where the store holds 2, so a value that slipped through would
    // show. The oversized one is well-formed: 262144 letters plus 9 characters of wrapping put it
    // just over 256 KB, leaving size as the only cause.
    const Case cases[] = {
        {"malformed body", TestHttpReply::json(R"({"GateVariant": 3)")},
        {"not an object", TestHttpReply::json("[1, 2]")},
        {"content type \"text/html\"", html},
        {"body over 256 KB",
         TestHttpReply::json(R"({"k": ")" + std::string(256 * 1024, 'x') + R"("})")},
        {"redirected to another host (http://127.0.0.2:9/config.json)", away},
        {"status 500", TestHttpReply::json(R"({"GateVariant": 3})", 500)},
        {"status 404", TestHttpReply::json("{}", 404)},
        {"connection broken",
         with(TestHttpReply::json(R"({"GateVariant": 3})"), TestHttpReply::Mode::CloseMidBody)},
        {"connection broken",
         with(TestHttpReply::json("\x16\x03garbage\r\n\r\n"), TestHttpReply::Mode::Raw)},
        {"timed out",
         with(TestHttpReply::json(R"({"GateVariant": 3})"), TestHttpReply::Mode::Normal, 3000)},
        {"timed out", with(TestHttpReply{}, TestHttpReply::Mode::NoAnswer)},
    };
    {
        // Something good stored first.
        TestHttpServer good(
            [](const TestHttpRequest&) { return TestHttpReply::json(R"({"GateVariant": 2})"); });
        // Stores the 2 that each case below must preserve. The block ends this engine first, so
        // the later ones read it back from the profile.
        auto e = makeEngine();
        e->remoteConfigFetcher().start(options(good));
        runUntilAnswered(*e);
    }
    // All cases use the same profile in turn, so a body wrongly stored by one would also show in
    // those after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        TestHttpServer server([&](const TestHttpRequest&) { return c.reply; });
        // Declared after the server, so the engine and its client are destroyed while the server
        // still exists.
        auto e = makeEngine();
        e->remoteConfigFetcher().loadStored();
        e->remoteConfigFetcher().start(options(server));
        runUntilAnswered(*e);
        EXPECT_EQ(e->remoteConfigFetcher().outcome(), RemoteConfigFetcher::Outcome::Failed);
        e->loadSceneNow(1);
        EXPECT_EQ(builtWith, 2);
        // Fatal, because the next line takes the last log entry and needs one to be there.
        ASSERT_EQ(warnings(*e), 1u);
        const std::string& line = e->log().lines().back().text;
        EXPECT_NE(line.find(options(server).url), std::string::npos) << line;
        EXPECT_NE(line.find(c.cause), std::string::npos) << line;
        EXPECT_EQ(e->store().getString(RemoteConfigFetcher::kBodyKey), R"({"GateVariant": 2})");
    }
}

TEST_F(RemoteConfigFetchTest, RedirectsAreFollowedOnTheSameHostOnly) {
    // The relative Location replaces the last path segment of /config.json, giving
    // /v2/config.json. Any other resolution gets a 404 and never delivers the 7.
    TestHttpServer server([](const TestHttpRequest& r) {
        if (r.path == "/config.json") {
            TestHttpReply moved;
            moved.status = 301;
            moved.headers = {{"Location", "v2/config.json"}};
            return moved;
        }
        if (r.path == "/v2/config.json") return TestHttpReply::json(R"({"GateVariant": 7})");
        return TestHttpReply::json("{}", 404);
    });
    auto e = makeEngine();
    e->remoteConfigFetcher().start(options(server));
    runUntilAnswered(*e);
    e->loadSceneNow(1);
    EXPECT_EQ(builtWith, 7);
    // One request for the original address and one for the redirect target.
    EXPECT_EQ(server.requests(), 2);

    // Each row resolves a Location against the address that sent it. In the second, c.json
    // replaces b.json, the query is dropped and port 80 is written out; absolute locations stay as
    // they were given.
    const struct {
        const char* base;
        const char* location;
        const char* resolved;
        bool sameOrigin;
    } urls[] = {
        {"http://127.0.0.1:80/a/b.json", "/c.json", "http://127.0.0.1:80/c.json", true},
        {"http://127.0.0.1/a/b.json?x=1", "c.json", "http://127.0.0.1:80/a/c.json", true},
        {"http://127.0.0.1:8080/a", "http://127.0.0.1:8081/a", "http://127.0.0.1:8081/a", false},
        {"http://127.0.0.1/a", "https://127.0.0.1/a", "https://127.0.0.1/a", false},
        {"http://127.0.0.1/a", "http://user@127.0.0.2/a", "http://user@127.0.0.2/a", false},
        {"http://127.0.0.1/a", "HTTP://127.0.0.1:80/b", "HTTP://127.0.0.1:80/b", true},
    };
    for (const auto& u : urls) {
        SCOPED_TRACE(u.location);
        const std::string next = resolveLocation(u.base, u.location);
        EXPECT_EQ(next, u.resolved);
        // Scheme, host and port must all match. The scheme's case does not matter and a missing
        // http port equals 80, so the last row is the same origin although its text differs.
        EXPECT_EQ(urlOrigin(next) == urlOrigin(u.base), u.sameOrigin);
    }
    EXPECT_EQ(urlOrigin("file:///etc/passwd"), "");
}

TEST(RemoteConfigFetchBodies, EveryConformanceCaseIsTakenAsAnObjectOrRefusedInOneLine) {
    const fs::path suite = fs::path(TARVOK_SHARED_DIR) / "testdata/json-test-suite/test_parsing";
    // The suite is optional, so a checkout lacking it skips the test instead of failing.
    if (!fs::is_directory(suite)) GTEST_SKIP() << "no JSON conformance suite at " << suite;
    Log log;
    log.setEcho(false);
    SettingsStore store(log);
    store.openInMemory();
    RemoteConfig config(log);
    testing_support::ScriptedHttpClient http;
    RemoteConfigFetcher fetcher(http, store, config, log);
    // Gives the first refused body something to leave untouched.
    store.setString(RemoteConfigFetcher::kBodyKey, R"({"GateVariant": 2})");
    http.answer.status = 200;
    http.answer.headers = {{"content-type", "application/json"}};
    int files = 0;
    for (const auto& entry : fs::directory_iterator(suite)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        // A file that cannot be read is tried as an empty body.
        http.answer.body = readWholeFile(entry.path()).value_or(std::string());
        // Read anew for each file, since an accepted body replaces the stored one.
        const std::string before = store.getString(RemoteConfigFetcher::kBodyKey);
        // Emptied so that the count below covers this file alone.
        log.clear();
        RemoteConfigFetcher::Options o;
        o.url = "http://127.0.0.1:1/config.json";
        fetcher.start(o);
        http.deliver();
        const bool object = parseJson(http.answer.body).value.is_object();
        if (fetcher.outcome() == RemoteConfigFetcher::Outcome::Updated) {
            // The suite marks input a parser must reject with a leading n. Valid arrays and
            // scalars are refused here as well, because a configuration has to be an object.
            EXPECT_NE(name[0], 'n');
            EXPECT_TRUE(object);
            EXPECT_EQ(store.getString(RemoteConfigFetcher::kBodyKey), http.answer.body);
        } else {
            EXPECT_EQ(fetcher.outcome(), RemoteConfigFetcher::Outcome::Failed);
            EXPECT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(store.getString(RemoteConfigFetcher::kBodyKey), before);
        }
        ++files;
    }
    // Keeps an empty or cut-down suite directory from passing without testing much.
    EXPECT_GT(files, 300);
}

}  // namespace
