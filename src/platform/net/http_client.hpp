#pragma once
// HTTP for the services that talk to a server (remote configuration, analytics). A request goes
// in, and its one result comes back later on the main thread: the frame loop calls deliver()
// once a frame, which runs the callbacks of the requests that finished since. No network work
// happens on the main thread, and nothing here waits for the network.
//
// An implementation fills this for one platform (libcurl on a worker thread on the desktop; the
// browser's fetch where there is one). Redirects are never followed: a 3xx comes back as it is,
// so the caller decides where it is willing to go.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Log;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    /// Extra header lines, name and value ("If-None-Match", "\"v3\"").
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    /// The whole exchange (connecting, waiting, reading) must end within this.
    double timeoutSeconds = 10.0;
    /// A longer body ends the request with HttpError::TooLarge.
    size_t maxBodyBytes = 256 * 1024;
};

enum class HttpError {
    None,      // an answer came (whatever its status)
    Timeout,   // no complete answer within the request's time
    Connect,   // no connection (refused, no route, name unknown)
    TooLarge,  // the body went past maxBodyBytes
    Transfer,  // the connection broke, or the answer was not HTTP
};

/// "timed out", "body too large", ... (for log lines).
const char* httpErrorText(HttpError error);

struct HttpResponse {
    HttpError error = HttpError::None;
    /// The library's own words on a failure; empty on success.
    std::string detail;
    /// The server's status when it sent one, also when the transfer failed after it (a body cut
    /// short or too large); 0 when no status came.
    int status = 0;
    /// Header names in lower case, values trimmed; the last one wins when a name repeats.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    bool answered() const { return error == HttpError::None; }
    /// The value of a header (name in lower case), empty when absent.
    std::string header(const std::string& lowerName) const;
};

using HttpRequestId = uint64_t;

class HttpClient {
public:
    using Done = std::function<void(const HttpResponse&)>;
    virtual ~HttpClient() = default;

    /// Starts a request and returns at once; `done` runs exactly once, inside a later
    /// deliver(), unless the request is cancelled first or the client is destroyed (a request
    /// still open then is dropped without a callback).
    virtual HttpRequestId send(HttpRequest request, Done done) = 0;
    /// Forgets a request: its callback will not run. Unknown or finished ids are ignored.
    virtual void cancel(HttpRequestId id) = 0;
    /// Runs the callbacks of every request that finished since the last call, in the order
    /// they finished. Called by the frame loop on the main thread.
    virtual void deliver() = 0;
    /// Requests sent whose callback has not run yet (and that were not cancelled).
    virtual size_t pending() const = 0;
};

/// The platform's own client (libcurl on the desktop); an offline one where the build has none.
std::unique_ptr<HttpClient> makeSystemHttpClient(Log& log);

}  // namespace platform
