// Analytics sent in batches to a local server: what a batch holds, back-off with jitter, the
// switches, a server that fails and drops connections, and a sender killed while sending.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <set>

#include "platform/net_curl/curl_http_client.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/analytics_sender.hpp"
#include "platform/services/log.hpp"
#include "platform/store/settings_store.hpp"
#include "support/event_collector.hpp"
#include "support/http_wait.hpp"
#include "support/test_http_server.hpp"

using namespace platform;
using testing_support::EventCollector;
using testing_support::ReceivedEvent;
using testing_support::TestHttpReply;
using testing_support::TestHttpRequest;
using testing_support::TestHttpServer;
namespace fs = std::filesystem;

namespace {

// A success status without a body, which is the answer that lets the sender remove a batch from
// the store.
TestHttpReply accepted() {
    TestHttpReply r;
    r.status = 204;
    return r;
}

// The sender works on the client, the analytics and the store, so it is declared after them:
// members are built in this order and destroyed in reverse. The store is opened only in the
// constructor body, after analytics was built on it, which is why analytics is attached to it
// again there.
struct AnalyticsSenderTest : ::testing::Test {
    Log log;
    SettingsStore store{log};
    Analytics analytics{store};
    CurlHttpClient http{log};
    AnalyticsSender sender{http, analytics, store, log};
    AnalyticsSenderTest() {
        log.setEcho(false);
        store.openInMemory();
        analytics.attach(store);
    }
    // Records level starts only. These do not trigger sending by themselves, so in the tests that
    // use it a send comes from start() or from a level end.
    void record(int n) {
        for (int i = 0; i < n; ++i)
            analytics.levelStarted(i + 1);
    }
    /// Frames until the store is empty.
    bool drain(double seconds = 60.0) {
        // Each turn delivers finished replies before updating the sender. An empty store is not
        // enough to stop, since a request may still be open, so both conditions must hold. The
        // result is false when the time runs out, and callers assert on it.
        return testing_support::tickUntil(
            [&] {
                http.deliver();
                sender.update();
            },
            [&] { return analytics.events().empty() && !sender.inFlight(); }, seconds);
    }
    // Retry waits of a few milliseconds keep the tests with failing servers short. The batch size
    // of 50 is what the request counts below are worked out from.
    AnalyticsSender::Options options(const TestHttpServer& s) {
        AnalyticsSender::Options o;
        o.url = s.url("/events");
        o.batchSize = 50;
        o.firstRetrySeconds = 0.001;
        o.maxRetrySeconds = 0.004;
        o.timeoutSeconds = 2.0;
        return o;
    }
};

TEST_F(AnalyticsSenderTest, ABatchIsAJsonArrayOfTheStoredEventsWithTheInstallIdOnly) {
    EventCollector got;
    std::string contentType;
    TestHttpServer server([&](const TestHttpRequest& r) {
        contentType = r.header("content-type");
        got.take(r.body);
        return accepted();
    });
    // A fixed clock makes the time in the expected JSON exact.
    analytics.setClock([] { return int64_t{1767225600000}; });
    analytics.levelStarted(3);
    analytics.levelCompleted(3);
    sender.start(options(server));
    ASSERT_TRUE(drain());
    const auto events = got.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(contentType, "application/json");
    const std::string id = store.getString(AnalyticsSender::kInstallIdKey);
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(events[1].text, R"({"install_id":")" + id +
                                  R"(","sequence":2,"event":"level_completed","level":3,)"
                                  R"("time_ms":1767225600000})");
    // The install id is made once per profile.
    AnalyticsSender again(http, analytics, store, log);
    // A second sender over the same store must find the stored id when it starts and not make a
    // new one.
    again.start(options(server));
    EXPECT_EQ(again.installId(), id);
}

TEST_F(AnalyticsSenderTest, FailuresBackOffExponentiallyWithJitterUpToTheCap) {
    AnalyticsSender::Options o;
    o.firstRetrySeconds = 2.0;
    o.maxRetrySeconds = 300.0;
    o.url = "http://127.0.0.1:1/unused";
    AnalyticsSender s(http, analytics, store, log);
    s.start(o);
    // The index is the number of failures in a row. None gives no wait, then the wait doubles from
    // 2 s: the eighth failure gives 256, and the ninth would give 512 but is held at 300.
    const double expected[] = {0, 2, 4, 8, 16, 32, 64, 128, 256, 300, 300};
    for (int k = 0; k <= 10; ++k)
        EXPECT_DOUBLE_EQ(s.backoffSeconds(k), expected[k]) << k;
    // Doubling thousands of times would leave the range of a double, so a huge count must still
    // end at the cap.
    EXPECT_DOUBLE_EQ(s.backoffSeconds(5000), 300);

    // Against a server that always fails, on a clock of our own: no request before its time,
    // each wait between half and all of its back-off, one request at a time.
    std::atomic<int> open{0}, most{0};
    TestHttpServer failing([&](const TestHttpRequest&) {
        most = std::max(most.load(), ++open);
        TestHttpReply r = TestHttpReply::json("{}", 503);
        --open;
        return r;
    });
    double now = 100.0;
    // Time moves only where the test adds to now, so however long the real requests take, the
    // retry times stay the same. The seed makes the jitter repeatable.
    sender.setClock([&] { return now; });
    sender.seedJitter(7);
    auto opts = options(failing);
    opts.firstRetrySeconds = 2.0;
    opts.maxRetrySeconds = 20.0;
    record(3);
    sender.start(opts);
    for (int failure = 1; failure <= 6; ++failure) {
        const int before = failing.requests();
        // The clock stands still during this loop, so after one failure no retry can come due and
        // exactly one request is seen.
        ASSERT_TRUE(testing_support::tickUntil(
            [&] {
                http.deliver();
                sender.update();
            },
            [&] { return sender.failuresInARow() == failure; }));
        EXPECT_EQ(failing.requests(), before + 1);
        const double wait = sender.retryAt() - now;
        // The full back-off runs 2, 4, 8, 16 and then 20, because 32 is over the cap. The third
        // failure, for example, must wait between 4 and 8 s.
        const double full = std::min(20.0, 2.0 * (1 << (failure - 1)));
        EXPECT_GE(wait, full / 2);
        EXPECT_LE(wait, full);
        // Steps to just before the retry time and then just past it. With a wait of 4 s the sender
        // must be quiet at 3.96 s and may send at 4.04 s, in the next round.
        now += wait * 0.99;
        sender.update();
        EXPECT_FALSE(sender.inFlight());  // not yet
        now += wait * 0.02;
    }
    EXPECT_EQ(most.load(), 1);
    EXPECT_EQ(analytics.events().size(), 3u);  // nothing acknowledged, nothing removed
}

TEST_F(AnalyticsSenderTest, SendsAtStartAndAfterEachLevelUnlessSwitchedOff) {
    EventCollector got;
    TestHttpServer server([&](const TestHttpRequest& r) {
        got.take(r.body);
        return accepted();
    });
    bool enabled = false;
    // The switch is a callback over a local variable, so the test can turn sending on later
    // without restarting the sender.
    sender.setEnabled([&] { return enabled; });
    record(2);
    sender.start(options(server));
    // A fixed number of turns, because the checks that follow expect nothing to happen and there
    // is no event to wait for.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            http.deliver();
            sender.update();
        }
    };
    frames(5);
    EXPECT_EQ(server.requests(), 0);  // switched off: kept, not sent
    enabled = true;
    analytics.levelStarted(3);
    frames(5);
    EXPECT_EQ(server.requests(), 0);  // a level start is no reason to send
    analytics.levelFailed(3);         // a level end is
    ASSERT_TRUE(drain());
    // The two events held back while switched off, the level start and the level end fit in one
    // batch of 50, so a single request carries all four.
    EXPECT_EQ(got.events().size(), 4u);
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(AnalyticsSenderTest, AThousandEventsThroughAFailingServerArriveOnceEachInOrder) {
    // Every third request is refused with a 500; every fifth connection is dropped after the
    // server has read (and kept) the batch, so the sender never hears that it arrived.
    EventCollector got;
    // Request 3 is refused and its batch not kept, while request 5 is kept but never answered, so
    // its batch is sent again and arrives twice. Request 15 matches both rules and is refused,
    // since that check comes first.
    int n = 0;
    TestHttpServer server([&](const TestHttpRequest& r) {
        ++n;
        if (n % 3 == 0) return TestHttpReply::json("{}", 500);
        got.take(r.body);
        if (n % 5 == 0) {
            TestHttpReply drop;
            drop.mode = TestHttpReply::Mode::Raw;  // nothing, then the close
            return drop;
        }
        return accepted();
    });
    record(1000);
    sender.start(options(server));
    ASSERT_TRUE(drain());
    bool copiesMatch = false;
    // Copies of a batch are expected here. What counts is that the copies agree and that one of
    // each event is left, numbered 1 to 1000 without a gap.
    const auto unique = testing_support::deduplicated(got.events(), copiesMatch);
    EXPECT_TRUE(copiesMatch);
    ASSERT_EQ(unique.size(), 1000u);
    for (size_t i = 0; i < unique.size(); ++i) {
        EXPECT_EQ(unique[i].sequence, static_cast<int64_t>(i + 1));
        EXPECT_EQ(unique[i].installId, sender.installId());
    }
    // 1000 events in batches of 50 need at least 20 accepted requests, and the refused ones come
    // on top: 20 + 6 = 26 in whole numbers.
    EXPECT_GE(n, 20 + 20 / 3);
}

// The parent keeps the server and what it received, while forked children send from one profile on
// disk. SIGKILL leaves a child no chance to tidy up, so the next one has only the stored profile
// to go on. Batches may arrive twice, but the copies must be recognisable by their sequence.
TEST(AnalyticsSenderKill, KilledAtRandomPointsWhileSendingLosesNothingAndDuplicatesNothing) {
    const fs::path dir =
        fs::temp_directory_path() / ("tarvok-analytics-kill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    constexpr int kEvents = 1000;
    {
        // The scope closes this store before the first fork, so no child inherits an open one and
        // the events are already on disk.
        Log log;
        log.setEcho(false);
        SettingsStore store(log);
        ASSERT_TRUE(store.openProfile(dir));
        Analytics analytics(store);
        for (int i = 0; i < kEvents; ++i)
            analytics.levelCompleted(i + 1);
    }
    EventCollector got;
    TestHttpServer server([&](const TestHttpRequest& r) {
        got.take(r.body);
        TestHttpReply ok = accepted();
        // 500 batches of two at 8 ms each take at least 4 s, while 100 kills after at most 25 ms
        // each leave about 2.5 s of sending time.
        ok.delayMs = 8;  // so that sending everything takes longer than all the kills
        return ok;
    });
    // One sending process: sends until the store is empty, then exits 0.
    auto child = [&] {
        // Everything that sends is built anew after the fork, as in a real restart. From the
        // parent the child uses only the directory and the server's address.
        Log log;
        log.setEcho(false);
        SettingsStore store(log);
        store.openProfile(dir);
        Analytics analytics(store);
        CurlHttpClient http(log);
        AnalyticsSender sender(http, analytics, store, log);
        AnalyticsSender::Options o;
        o.url = server.url("/events");
        o.batchSize = 2;
        o.firstRetrySeconds = 0.001;
        o.maxRetrySeconds = 0.01;
        sender.start(o);
        const bool done = testing_support::tickUntil(
            [&] {
                http.deliver();
                sender.update();
            },
            [&] { return analytics.events().empty() && !sender.inFlight(); }, 60);
        // _exit skips the exit handlers and destructors copied from the parent, so the child does
        // not run the test program's own shutdown. Status 3 means that the time ran out.
        _exit(done ? 0 : 3);
    };
    // A fixed seed gives the same delays on each run, though where in its work a child is hit
    // still varies.
    std::mt19937 random(35);
    int killed = 0;
    for (int run = 0; run < 100; ++run) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) child();
        usleep(std::uniform_int_distribution<int>(0, 25000)(random));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // Adds one only if the signal ended the child. A child that had already exited by itself
        // would not count, so a total of 100 shows that no run finished early.
        killed += WIFSIGNALED(status);
    }
    // Counts copies as well, so a number below 1000 proves that events were still left for the
    // last run.
    const size_t beforeLast = got.events().size();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) child();
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // Sending really was interrupted, every time, with events still to go.
    EXPECT_EQ(killed, 100);
    EXPECT_GT(beforeLast, 0u);
    EXPECT_LT(beforeLast, static_cast<size_t>(kEvents));
    bool copiesMatch = false;
    // Kept with its copies, because the difference from the unique events is the number of
    // duplicates, limited below to 100 kills times 2 events.
    const auto all = got.events();
    const auto unique = testing_support::deduplicated(all, copiesMatch);
    EXPECT_TRUE(copiesMatch);
    ASSERT_EQ(unique.size(), static_cast<size_t>(kEvents));
    std::set<std::string> ids;
    for (size_t i = 0; i < unique.size(); ++i) {
        EXPECT_EQ(unique[i].sequence, static_cast<int64_t>(i + 1));
        ids.insert(unique[i].installId);
    }
    EXPECT_EQ(ids.size(), 1u);  // one install id across every restart
    // Each kill can cost at most the one batch that was in flight.
    EXPECT_LE(all.size() - unique.size(), static_cast<size_t>(killed) * 2);
    // Recorded in the test report for information; these values decide nothing.
    RecordProperty("duplicates", static_cast<int>(all.size() - unique.size()));
    RecordProperty("received_before_the_last_run", static_cast<int>(beforeLast));
    fs::remove_all(dir);
}

}  // namespace
