#pragma once
// Sends the stored analytics events to a server, in batches, and removes them from the store
// only once the server has acknowledged them (a 2xx status, even if the connection breaks in
// the body after it). So a crash or a kill at any point loses
// no event; at worst a batch the server took but whose acknowledgement never arrived, or was
// not yet written down, goes again, which the server recognises by install id and sequence.
//
// A batch is a JSON array, oldest event first, posted as application/json:
//
//     [{"install_id": "3f9c...", "sequence": 41, "event": "level_completed", "level": 3,
//       "time_ms": 1767225600000}, ...]
//
// The install id is random, made once per profile (the settings store's "InstallId"); nothing
// else about the player or the device is sent. At most one request is in flight. Sending starts
// with start() and again after each level ends (a level completed or failed event); it goes on
// batch after batch until the store is empty. A failed request (no answer, or a status other
// than 2xx) is retried after an exponential back-off with jitter: the k-th failure in a row
// waits a random time between half and all of min(maxRetrySeconds, firstRetrySeconds * 2^(k-1)).
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "platform/net/http_client.hpp"

namespace platform {

class Analytics;
class Log;
class SettingsStore;

class AnalyticsSender {
public:
    struct Options {
        /// The endpoint; empty sends nothing.
        std::string url;
        /// Most events in one request.
        int batchSize = 100;
        double firstRetrySeconds = 2.0;
        double maxRetrySeconds = 300.0;
        double timeoutSeconds = 15.0;
    };

    /// Settings-store key of the install id.
    static constexpr const char* kInstallIdKey = "InstallId";

    AnalyticsSender(HttpClient& http, Analytics& analytics, SettingsStore& store, Log& log);
    AnalyticsSender(const AnalyticsSender&) = delete;
    /// Cancels a request still open (its events stay stored).
    ~AnalyticsSender();

    /// Starts sending to `options.url` (nothing when empty) and sends what is stored.
    void start(const Options& options);
    bool running() const { return running_; }
    /// Sends what is stored, batch after batch (after each level; also at start()).
    void flush() { wanted_ = true; }
    /// Sends the next batch when one is wanted, none is in flight and the back-off has passed.
    /// The engine calls it once a frame, after delivering the network's results.
    void update();

    /// Asked before each request: false keeps the events stored and sends nothing (the player's
    /// setting, the remote switch). Sending resumes at the next flush once it is true again.
    void setEnabled(std::function<bool()> enabled) { enabled_ = std::move(enabled); }
    /// Seconds on a steady clock (the real one unless a test replaces it).
    void setClock(std::function<double()> nowSeconds) { clock_ = std::move(nowSeconds); }
    /// Seeds the jitter (it is seeded from the system otherwise).
    void seedJitter(uint64_t seed) { jitter_.seed(seed); }

    const std::string& installId() const { return installId_; }
    bool inFlight() const { return open_ != 0; }
    /// Failed requests since the last acknowledged one.
    int failuresInARow() const { return failures_; }
    /// When the next try may go (on the clock); 0 when it need not wait.
    double retryAt() const { return retryAt_; }
    /// The wait after the `failures`-th failure in a row, before jitter.
    double backoffSeconds(int failures) const;

private:
    void sendBatch();
    void failed(const std::string& cause);
    double now() const;

    HttpClient& http_;
    Analytics& analytics_;
    SettingsStore& store_;
    Log& log_;
    Options options_;
    std::string installId_;
    bool running_ = false;
    bool wanted_ = false;
    HttpRequestId open_ = 0;
    int failures_ = 0;
    double retryAt_ = 0.0;
    std::function<bool()> enabled_;
    std::function<double()> clock_;
    std::mt19937_64 jitter_;
};

}  // namespace platform
