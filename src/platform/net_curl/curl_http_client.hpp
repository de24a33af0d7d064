#pragma once
// The desktop's HTTP client: libcurl on one worker thread of its own, started by the first
// request. send() and cancel() only queue work for that thread and wake it; the worker runs every
// open transfer at once (curl's multi interface) and queues each result for deliver(). TLS
// certificates and host names are verified as libcurl does by default; only http and https are
// spoken.
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/net/http_client.hpp"

namespace platform {

class CurlHttpClient : public HttpClient {
public:
    explicit CurlHttpClient(Log& log);
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;
    /// Stops the worker at once; open transfers are dropped without a callback.
    ~CurlHttpClient() override;

    HttpRequestId send(HttpRequest request, Done done) override;
    void cancel(HttpRequestId id) override;
    void deliver() override;
    size_t pending() const override { return callbacks_.size(); }

private:
    struct Job {
        HttpRequestId id = 0;
        HttpRequest request;
    };
    struct Finished {
        HttpRequestId id = 0;
        HttpResponse response;
    };
    void run();
    void wake();

    Log& log_;
    void* multi_ = nullptr;  // CURLM*, used by the worker only (but for its wakeup)
    std::thread worker_;

    std::mutex mutex_;  // guards the four below
    std::deque<Job> incoming_;
    std::vector<HttpRequestId> cancelled_;
    std::deque<Finished> finished_;
    bool stop_ = false;

    // Main thread only.
    std::unordered_map<HttpRequestId, Done> callbacks_;
    HttpRequestId nextId_ = 1;
};

}  // namespace platform
