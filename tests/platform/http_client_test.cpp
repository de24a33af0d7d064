// The desktop HTTP client against a local test server: answers, every way a server can fail,
// and requests that are cancelled or left open when the client goes.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/net_curl/curl_http_client.hpp"
#include "platform/services/log.hpp"
#include "support/http_wait.hpp"
#include "support/test_http_server.hpp"

using namespace platform;
using testing_support::fetchOnce;
using testing_support::TestHttpReply;
using testing_support::TestHttpRequest;
using testing_support::TestHttpServer;

namespace {

// Members are built in the order they are declared, so the log must stay above the client that
// receives it.
struct HttpClientTest : ::testing::Test {
    Log log;
    CurlHttpClient client{log};
    HttpClientTest() { log.setEcho(false); }
};

TEST_F(HttpClientTest, GetAndPostCarryHeadersAndBodiesBothWays) {
    TestHttpRequest seen;
    TestHttpServer server([&](const TestHttpRequest& r) {
        // Overwritten by each request, so the checks after a fetch read what that fetch sent.
        seen = r;
        TestHttpReply reply = TestHttpReply::json(R"({"a":1})");
        reply.headers.push_back({"ETag", "\"v7\""});
        return reply;
    });
    HttpRequest get;
    get.url = server.url("/config?x=1");
    get.headers = {{"If-None-Match", "\"v6\""}};
    HttpResponse res = fetchOnce(client, get);
    ASSERT_TRUE(res.answered()) << res.detail;
    EXPECT_EQ(res.status, 200);
    EXPECT_EQ(res.body, R"({"a":1})");
    // Sent as ETag and asked for in lower case: header names are matched without regard to case,
    // as HTTP requires. The request's own headers are checked the same way below.
    EXPECT_EQ(res.header("etag"), "\"v7\"");
    EXPECT_EQ(res.header("content-type"), "application/json");
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.path, "/config?x=1");
    EXPECT_EQ(seen.header("if-none-match"), "\"v6\"");

    HttpRequest post;
    post.method = "POST";
    post.url = server.url("/events");
    post.body = std::string(100000, 'e');  // larger than one socket write
    post.headers = {{"Content-Type", "application/json"}};
    res = fetchOnce(client, post);
    ASSERT_TRUE(res.answered()) << res.detail;
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, post.body);
    EXPECT_EQ(seen.header("content-type"), "application/json");
}

TEST_F(HttpClientTest, EachWayOfFailingIsToldApart) {
    // The status expected is 0 when no status line arrived. A failure after that line keeps the
    // status, so a body cut short reports an error together with 200.
    struct Case {
        const char* name;
        TestHttpReply reply;
        HttpError error;
        int status;
    };
    // Takes the reply by value, so the shared ok reply stays unchanged and can serve several rows.
    auto with = [](TestHttpReply r, TestHttpReply::Mode mode, int delayMs = 0) {
        r.mode = mode;
        r.delayMs = delayMs;
        return r;
    };
    const TestHttpReply ok = TestHttpReply::json("{}");
    // Points at a different address, so a client that followed it would not come back with this
    // 302. The caller gets the status and the location and decides for itself.
    TestHttpReply moved;
    moved.status = 302;
    moved.headers = {{"Location", "http://127.0.0.2:1/elsewhere"}};
    // The two oversized bodies take different paths. The first is 262145 bytes, one over 256 KiB,
    // and announces its length; the second sends 307200 bytes with no length, so the excess shows
    // only while the body is being read. Raw replies carry their own status line inside the text.
    const Case cases[] = {
        {"server error", TestHttpReply::json("{}", 500), HttpError::None, 500},
        {"redirect is not followed", moved, HttpError::None, 302},
        {"slower than the timeout", with(ok, TestHttpReply::Mode::Normal, 3000), HttpError::Timeout,
         0},
        {"never answers", with(ok, TestHttpReply::Mode::NoAnswer), HttpError::Timeout, 0},
        {"not HTTP", with(TestHttpReply::json("\x01\x02garbage\r\n\r\n"), TestHttpReply::Mode::Raw),
         HttpError::Transfer, 0},
        {"closes mid-body",
         with(TestHttpReply::json(std::string(5000, 'x')), TestHttpReply::Mode::CloseMidBody),
         HttpError::Transfer, 200},
        {"body over the limit, with its length",
         TestHttpReply::json(std::string(256 * 1024 + 1, ' ')), HttpError::TooLarge, 200},
        {"body over the limit, without a length",
         with(TestHttpReply::json("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" +
                                  std::string(300 * 1024, ' ')),
              TestHttpReply::Mode::Raw),
         HttpError::TooLarge, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server([&](const TestHttpRequest&) { return c.reply; });
        HttpRequest r;
        r.url = server.url("/x");
        // Half a second is well under the 3000 ms of the slow reply, yet every other row has to
        // complete within it, or it would be reported as a timeout instead.
        r.timeoutSeconds = 0.5;
        const HttpResponse res = fetchOnce(client, r);
        EXPECT_EQ(res.error, c.error) << httpErrorText(res.error) << ": " << res.detail;
        EXPECT_EQ(res.status, c.status);
        if (c.status == 302) {
            EXPECT_EQ(res.header("location"), "http://127.0.0.2:1/elsewhere");
        }
        // Data received before a failure is dropped: the reply that closes mid-body must not hand
        // over a part of its 5000 characters.
        if (c.error != HttpError::None) {
            EXPECT_TRUE(res.body.empty());
        }
    }
}

TEST_F(HttpClientTest, NoServerAndOtherSchemesFailWithoutAnswer) {
    int port = 0;
    {
        TestHttpServer gone([](const TestHttpRequest&) { return TestHttpReply{}; });
        // The port is noted while the server holds it and used after the block has closed the
        // server, so the connection finds nobody listening.
        port = gone.port();
    }
    HttpRequest r;
    r.url = "http://127.0.0.1:" + std::to_string(port) + "/";
    EXPECT_EQ(fetchOnce(client, r).error, HttpError::Connect);
    // Only HTTP may be fetched; a file address must neither count as answered nor bring back the
    // contents of a local file. Which error it gives is left open.
    r.url = "file:///etc/hostname";
    const HttpResponse res = fetchOnce(client, r);
    EXPECT_FALSE(res.answered());
    EXPECT_TRUE(res.body.empty());
}

TEST_F(HttpClientTest, CancelledAndAbandonedRequestsRunNoCallback) {
    TestHttpServer server([](const TestHttpRequest&) {
        TestHttpReply r = TestHttpReply::json("{}");
        // The delay keeps both requests open while the first is cancelled; an immediate answer
        // could arrive before the cancel.
        r.delayMs = 200;
        return r;
    });
    int calls = 0;
    HttpRequest r;
    r.url = server.url("/");
    const HttpRequestId id = client.send(r, [&](const HttpResponse&) { ++calls; });
    bool other = false;
    // The same request again, left alone: its answer shows that the server replied and callbacks
    // were delivered, so the silence of the cancelled one means something.
    client.send(r, [&](const HttpResponse&) { other = true; });
    client.cancel(id);
    // Cancelling takes effect at once, before any delivery: two were sent and one remains.
    EXPECT_EQ(client.pending(), 1u);
    testing_support::tickUntil([&] { client.deliver(); }, [&] { return other; });
    EXPECT_TRUE(other);
    EXPECT_EQ(calls, 0);

    // A client destroyed with a request open to a server that never answers returns at once,
    // without waiting for the request's timeout.
    TestHttpServer silent([](const TestHttpRequest&) {
        TestHttpReply s;
        s.mode = TestHttpReply::Mode::NoAnswer;
        return s;
    });
    const auto start = std::chrono::steady_clock::now();
    {
        CurlHttpClient shortLived(log);
        HttpRequest open;
        open.url = silent.url("/");
        open.timeoutSeconds = 60;
        shortLived.send(open, [&](const HttpResponse&) { ++calls; });
        // Waits for the server to count the request, so the client is destroyed with it truly
        // under way. Nothing is delivered meanwhile, hence the empty tick.
        testing_support::tickUntil([] {}, [&] { return silent.requests() == 1; });
    }
    // The limit is half the request's timeout of 60 seconds, which leaves room for a slow machine
    // while still catching a destructor that waits the request out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(calls, 0);
}

}  // namespace
