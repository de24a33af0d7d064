#pragma once
// Fetches the remote configuration from a server in the background and keeps the last good
// answer in the settings store's file, so the next start has it even without a network.
//
// At start, loadStored() stages the values of the last good fetch; start() then asks the
// server once, with the stored validator (If-None-Match with the ETag, If-Modified-Since with
// the Last-Modified date) when the stored values came from the same URL. Nothing waits for the
// answer. What it does, when it comes:
//   200, application/json, an object of keys, at most maxBodyBytes
//                 the body, its validator and the time are stored (one transaction) and the
//                 values staged: they take effect at the next scene load
//   304           the stored values stay (the time of the check is stored)
//   a redirect    followed within the same scheme, host and port (a few hops at most); to any
//                 other host it is refused
//   anything else (a malformed body, another content type, a body over the limit, a server
//                 error, a timeout, a broken connection) keeps the stored values and logs one
//                 line naming the URL and the cause
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/net/http_client.hpp"

namespace platform {

class Log;
class RemoteConfig;
class SettingsStore;

/// "scheme://host:port" of an absolute http(s) URL, in lower case, with the scheme's port
/// filled in; empty when `url` is not one.
std::string urlOrigin(const std::string& url);
/// `location` (absolute, or a path on `base`'s origin) as an absolute URL.
std::string resolveLocation(const std::string& base, const std::string& location);

class RemoteConfigFetcher {
public:
    struct Options {
        std::string url;
        double timeoutSeconds = 10.0;
        size_t maxBodyBytes = 256 * 1024;
        int maxRedirects = 3;
    };
    enum class Outcome { NotStarted, Waiting, Updated, NotModified, Failed };

    /// Settings-store keys of the last good fetch.
    static constexpr const char* kBodyKey = "RemoteConfig.Body";
    static constexpr const char* kUrlKey = "RemoteConfig.Url";
    static constexpr const char* kETagKey = "RemoteConfig.ETag";
    static constexpr const char* kLastModifiedKey = "RemoteConfig.LastModified";
    /// Milliseconds since the Unix epoch, as decimal text.
    static constexpr const char* kFetchedAtKey = "RemoteConfig.FetchedAt";

    RemoteConfigFetcher(HttpClient& http, SettingsStore& store, RemoteConfig& config, Log& log);
    RemoteConfigFetcher(const RemoteConfigFetcher&) = delete;
    /// Cancels a fetch still open.
    ~RemoteConfigFetcher();

    /// Stages the stored values of the last good fetch; false when there are none (or they no
    /// longer read as an object, which is logged).
    bool loadStored();
    /// Asks the server once (a second call while one is open is ignored).
    void start(const Options& options);
    Outcome outcome() const { return outcome_; }
    /// Why the last fetch failed; empty unless outcome() is Failed.
    const std::string& failure() const { return failure_; }

private:
    void request(const std::string& url, int hopsLeft);
    void answered(const std::string& url, int hopsLeft, const HttpResponse& response);
    void fail(const std::string& cause);

    HttpClient& http_;
    SettingsStore& store_;
    RemoteConfig& config_;
    Log& log_;
    Options options_;
    Outcome outcome_ = Outcome::NotStarted;
    std::string failure_;
    HttpRequestId open_ = 0;
};

}  // namespace platform
