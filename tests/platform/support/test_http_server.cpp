/*
 * Answers real HTTP requests over loopback sockets with replies chosen by a test's handler,
 * including late, missing, raw or cut-off ones. One thread accepts connections and gives each its
 * own thread, which reads a single request, calls the handler under a mutex, replies and closes
 * the socket. Waits for input also watch a stop pipe, so the destructor can end them by writing
 * one byte before it joins the threads.
 */
#include "test_http_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <stdexcept>

namespace testing_support {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return std::string(s);
}

const char* reasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 304:
            return "Not Modified";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

bool sendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // send() may take only part of the data, so the loop goes on with the rest. MSG_NOSIGNAL
        // turns a client that hung up into an error return instead of a SIGPIPE, which by default
        // ends the test process.
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

// The match is exact and serve() stores names in lower case, so ask for "content-length". The
// first of repeated headers wins, and a missing one reads the same as an empty one.
std::string TestHttpRequest::header(std::string_view lowerName) const {
    for (const auto& [name, value] : headers)
        if (name == lowerName) return value;
    return {};
}

TestHttpReply TestHttpReply::json(std::string body, int status) {
    TestHttpReply r;
    r.status = status;
    r.headers = {{"Content-Type", "application/json"}};
    r.body = std::move(body);
    return r;
}

TestHttpServer::TestHttpServer(Handler handler) : handler_(std::move(handler)) {
    if (::pipe(stopPipe_) != 0) throw std::runtime_error("test server: no pipe");
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // 127.0.0.1 only
    // Port 0 lets the system pick a free port; getsockname() reads it back for url().
    addr.sin_port = 0;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 64) != 0)
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
    const char c = 'x';
    (void)!::write(stopPipe_[1], &c, 1);  // never read: every wait sees it from now on
    // The acceptor must end first: after that nothing adds or erases connections, so the loop
    // below joins every remaining thread.
    acceptor_.join();
    {
        std::lock_guard lock(connectionsMutex_);
        for (Connection& c : connections_)
            c.thread.join();
    }
    ::close(listenFd_);
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
}

std::string TestHttpServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

// True only if `fd` has something to report within `ms` (-1 waits without limit). Timeout, poll
// error and stopping all give false, and stopping wins even when `fd` is ready.
bool TestHttpServer::waitReadable(int fd, int ms) const {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    const int n = ::poll(fds, 2, ms);
    if (n <= 0) return false;
    if (fds[1].revents) return false;
    return fds[0].revents != 0;
}

void TestHttpServer::acceptLoop() {
    for (;;) {
        if (!waitReadable(listenFd_, -1)) return;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(connectionsMutex_);
        // Threads of connections already closed are joined here, so a long test keeps few.
        std::erase_if(connections_, [](Connection& c) {
            // The flag is set as the thread's last step, so this join hardly delays the next
            // accept.
            if (!c.done->load()) return false;
            c.thread.join();
            return true;
        });
        auto done = std::make_shared<std::atomic<bool>>(false);
        connections_.push_back({std::thread([this, fd, done] {
                                    serve(fd);
                                    ::close(fd);
                                    done->store(true);
                                }),
                                done});
    }
}

void TestHttpServer::serve(int fd) {
    // The request: its head up to the blank line, then Content-Length bytes of body.
    std::string data;
    size_t headEnd = std::string::npos;
    char buf[16384];
    // One recv() may bring part of the head, or the head and some body, so bytes pile up until the
    // blank line. The 10 seconds limit each wait, not the whole request.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (!waitReadable(fd, 10000)) return;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        data.append(buf, static_cast<size_t>(n));
    }
    TestHttpRequest request;
    std::string_view head(data.data(), headEnd);
    const size_t firstEnd = head.find("\r\n");
    std::string_view first = head.substr(0, firstEnd);
    // "GET /a HTTP/1.1" gives sp1 = 3 and sp2 = 6, so the path is the 2 characters from index 4.
    const size_t sp1 = first.find(' ');
    const size_t sp2 = first.find(' ', sp1 + 1);
    request.method = std::string(first.substr(0, sp1));
    request.path = std::string(first.substr(sp1 + 1, sp2 - sp1 - 1));
    size_t pos = firstEnd == std::string_view::npos ? head.size() : firstEnd + 2;
    while (pos < head.size()) {
        size_t end = head.find("\r\n", pos);
        if (end == std::string_view::npos) end = head.size();
        std::string_view line = head.substr(pos, end - pos);
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos)
            request.headers.emplace_back(lower(trim(line.substr(0, colon))),
                                         trim(line.substr(colon + 1)));
        pos = end + 2;
    }
    const std::string lengthText = request.header("content-length");
    const size_t length = lengthText.empty() ? 0 : std::stoul(lengthText);
    // Body bytes that came with the head are kept: with a length of 10 and 4 already here, the
    // loop waits for 6 more.
    request.body = data.substr(headEnd + 4);
    while (request.body.size() < length) {
        if (!waitReadable(fd, 10000)) return;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        request.body.append(buf, static_cast<size_t>(n));
    }
    ++requests_;

    TestHttpReply reply;
    {
        // Connections run in parallel but handler calls take turns. The lock is released before
        // the delay, so a slow reply doesn't hold up the others.
        std::lock_guard lock(handlerMutex_);
        reply = handler_(request);
    }
    pollfd stop{stopPipe_[0], POLLIN, 0};
    // Polling the stop pipe serves as a sleep that stopping can interrupt.
    if (reply.delayMs > 0 && ::poll(&stop, 1, reply.delayMs) > 0) return;  // stopping
    switch (reply.mode) {
        // Keeps the connection open and silent until the server stops or the client gives up
        // waiting.
        case TestHttpReply::Mode::NoAnswer:
            ::poll(&stop, 1, -1);
            return;
        case TestHttpReply::Mode::Raw:
            sendAll(fd, reply.body);
            return;
        case TestHttpReply::Mode::Normal:
        case TestHttpReply::Mode::CloseMidBody:
            break;
    }
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status) +
                      "\r\nConnection: close\r\n";
    for (const auto& [name, value] : reply.headers)
        out += name + ": " + value + "\r\n";
    if (reply.status != 304 && reply.status != 204)
        out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    out += "\r\n";
    // The headers announce the full length but half the body follows: 5 bytes of 10, then the
    // close.
    if (reply.mode == TestHttpReply::Mode::CloseMidBody) {
        out += reply.body.substr(0, reply.body.size() / 2);
        sendAll(fd, out);
        return;
    }
    out += reply.body;
    // Closing with unread input can reset the connection and lose the reply's tail, so only the
    // sending side shuts first.
    sendAll(fd, out);
    ::shutdown(fd, SHUT_WR);
    // Let the client read everything before the close.
    while (waitReadable(fd, 2000) && ::recv(fd, buf, sizeof buf, 0) > 0) {
    }
}

}  // namespace testing_support
