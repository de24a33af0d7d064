#pragma once
// A small HTTP/1.1 server for tests, on 127.0.0.1 and a port the system picks. Each request is
// answered by the test's handler (one call at a time), and the reply says how to misbehave:
// answer slowly, close half way through the body, send bytes that are not HTTP, or never
// answer at all. Every connection is closed after its one answer.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

struct TestHttpRequest {
    std::string method;
    std::string path;
    /// Names in lower case.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string header(std::string_view lowerName) const;
};

struct TestHttpReply {
    enum class Mode {
        Normal,        // status line, headers, Content-Length, body
        CloseMidBody,  // as Normal, but the connection closes after half the body
        Raw,           // `body` as it is, nothing before it, then close
        NoAnswer,      // keep the connection open and say nothing until the server stops
    };
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    Mode mode = Mode::Normal;
    /// Wait this long before answering.
    int delayMs = 0;

    static TestHttpReply json(std::string body, int status = 200);
};

class TestHttpServer {
public:
    using Handler = std::function<TestHttpReply(const TestHttpRequest&)>;
    explicit TestHttpServer(Handler handler);
    TestHttpServer(const TestHttpServer&) = delete;
    /// Closes every connection, also those left waiting, and returns once they are gone.
    ~TestHttpServer();

    int port() const { return port_; }
    /// "http://127.0.0.1:<port><path>".
    std::string url(std::string_view path = "/") const;
    /// Requests read so far (answered or not).
    int requests() const { return requests_.load(); }

private:
    void acceptLoop();
    void serve(int fd);
    /// Waits up to `ms` (forever when negative) for `fd` to be readable; false when the server
    /// is stopping or the time ran out.
    bool waitReadable(int fd, int ms) const;

    Handler handler_;
    std::mutex handlerMutex_;
    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::thread acceptor_;
    std::mutex connectionsMutex_;
    struct Connection {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Connection> connections_;
};

}  // namespace testing_support
