/*
 * Fetches the remote configuration over HTTP and keeps the last good copy in the settings store.
 * loadStored() stages that copy without the network; start() sends a request whose callback runs
 * answered(), which follows redirects within one origin, then checks, stores and stages the body.
 * Each way out of answered() other than a further request sets outcome_, with fail() covering the
 * failures. Nothing here applies the values: they wait in RemoteConfig until applyStaged().
 */
#include "platform/services/remote_config_fetch.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "platform/json/json_text.hpp"
#include "platform/services/log.hpp"
#include "platform/services/remote_config.hpp"
#include "platform/store/settings_store.hpp"

namespace platform {

namespace {

std::string lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, hence the detour through
    // unsigned char.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool isJsonContentType(const std::string& value) {
    // "application/json", with parameters ("; charset=utf-8") allowed.
    std::string type = lower(value.substr(0, value.find(';')));
    // The cut at the semicolon can leave a blank behind, as in "application/json ; charset=utf-8".
    while (!type.empty() && std::isspace(static_cast<unsigned char>(type.back())))
        type.pop_back();
    return type == "application/json";
}

int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string kb(size_t bytes) {
    return bytes % 1024 == 0 ? std::to_string(bytes / 1024) + " KB"
                             : std::to_string(bytes) + " bytes";
}

}  // namespace

std::string urlOrigin(const std::string& url) {
    const std::string u = lower(url);
    const bool secure = u.starts_with("https://");
    if (!secure && !u.starts_with("http://")) return {};
    // Made at once, not assigned: GCC 12 at -O3 takes an assigned literal for uninitialised.
    const std::string scheme = secure ? "https" : "http";
    const std::string defaultPort = secure ? "443" : "80";
    const size_t hostStart = scheme.size() + 3;
    const size_t hostEnd = u.find_first_of("/?#", hostStart);
    std::string authority = u.substr(hostStart, hostEnd - hostStart);
    if (const size_t at = authority.rfind('@'); at != std::string::npos)
        authority = authority.substr(at + 1);
    if (authority.empty()) return {};
    // A port after the last colon, unless that colon is inside an IPv6 literal.
    const size_t colon = authority.rfind(':');
    const size_t bracket = authority.rfind(']');
    // In "[::1]" the last colon lies before the bracket, so the default port is added; in
    // "[::1]:8080" it lies after, and the port stands.
    if (colon == std::string::npos || (bracket != std::string::npos && colon < bracket))
        authority += ":" + defaultPort;
    return scheme + "://" + authority;
}

std::string resolveLocation(const std::string& base, const std::string& location) {
    if (!urlOrigin(location).empty()) return location;
    const std::string origin = urlOrigin(base);
    if (origin.empty()) return location;
    if (location.starts_with("/")) return origin + location;
    // A path relative to the base's folder.
    const size_t pathStart = base.find('/', base.find("://") + 3);
    std::string folder = pathStart == std::string::npos ? "/" : base.substr(pathStart);
    // The query goes first, since a slash inside it would be taken for the end of the folder.
    // "/cfg/v1.json?x=a/b" ends up as "/cfg/".
    folder = folder.substr(0, folder.find_first_of("?#"));
    folder = folder.substr(0, folder.rfind('/') + 1);
    return origin + folder + location;
}

RemoteConfigFetcher::RemoteConfigFetcher(HttpClient& http, SettingsStore& store,
                                         RemoteConfig& config, Log& log)
    : http_(http), store_(store), config_(config), log_(log) {}

RemoteConfigFetcher::~RemoteConfigFetcher() {
    if (open_) http_.cancel(open_);
}

bool RemoteConfigFetcher::loadStored() {
    const std::string body = store_.getString(kBodyKey);
    if (body.empty()) return false;
    const std::string url = store_.getString(kUrlKey);
    JsonParseResult parsed = parseJson(body);
    if (!parsed.ok || !parsed.value.is_object()) {
        log_.warningf("remote configuration stored from {}: {}; not used", url,
                      parsed.ok ? "not an object of keys" : parsed.message);
        return false;
    }
    config_.stageFetched(std::move(parsed.value), url);
    return true;
}

void RemoteConfigFetcher::start(const Options& options) {
    // open_ holds a single id, so a second request started now would leave one that the destructor
    // could not cancel.
    if (outcome_ == Outcome::Waiting) return;
    options_ = options;
    failure_.clear();
    outcome_ = Outcome::Waiting;
    request(options_.url, options_.maxRedirects);
}

void RemoteConfigFetcher::request(const std::string& url, int hopsLeft) {
    HttpRequest r;
    r.url = url;
    r.timeoutSeconds = options_.timeoutSeconds;
    r.maxBodyBytes = options_.maxBodyBytes;
    r.headers.push_back({"Accept", "application/json"});
    // The validator only means something to the server that gave it.
    if (store_.getString(kUrlKey) == options_.url && !store_.getString(kBodyKey).empty()) {
        if (std::string etag = store_.getString(kETagKey); !etag.empty())
            r.headers.push_back({"If-None-Match", etag});
        if (std::string date = store_.getString(kLastModifiedKey); !date.empty())
            r.headers.push_back({"If-Modified-Since", date});
    }
    open_ = http_.send(std::move(r), [this, url, hopsLeft](const HttpResponse& response) {
        // Cleared before answered(), which may follow a redirect and put a new id here; clearing
        // afterwards would lose that id.
        open_ = 0;
        answered(url, hopsLeft, response);
    });
}

void RemoteConfigFetcher::fail(const std::string& cause) {
    outcome_ = Outcome::Failed;
    failure_ = cause;
    log_.warningf("remote configuration {}: {}; keeping the stored values", options_.url, cause);
}

void RemoteConfigFetcher::answered(const std::string& url, int hopsLeft,
                                   const HttpResponse& response) {
    if (!response.answered()) {
        if (response.error == HttpError::TooLarge)
            return fail("body over " + kb(options_.maxBodyBytes));
        std::string cause = httpErrorText(response.error);
        if (!response.detail.empty()) cause += " (" + response.detail + ")";
        return fail(cause);
    }
    const int status = response.status;
    // Nothing is staged, as the stored body is still current and loadStored() is what brings it
    // in; only the fetch time is renewed.
    if (status == 304) {
        outcome_ = Outcome::NotModified;
        store_.setString(kFetchedAtKey, std::to_string(nowMs()));
        return;
    }
    if (status >= 300 && status < 400) {
        const std::string location = response.header("location");
        if (location.empty())
            return fail("status " + std::to_string(status) + " without a Location");
        // Resolved against the hop that answered, not the first URL, since a relative Location
        // refers to that hop.
        const std::string next = resolveLocation(url, location);
        // The origin includes scheme and port, so a step from https to http on the same host is
        // refused as well.
        if (urlOrigin(next).empty() || urlOrigin(next) != urlOrigin(url))
            return fail("redirected to another host (" + next + ")");
        // With maxRedirects at 2, two redirects are followed and a third fails.
        if (hopsLeft <= 0) return fail("too many redirects");
        return request(next, hopsLeft - 1);
    }
    if (status != 200) return fail("status " + std::to_string(status));
    const std::string type = response.header("content-type");
    if (!isJsonContentType(type))
        return fail("content type \"" + type + "\", not application/json");
    JsonParseResult parsed = parseJson(response.body);
    if (!parsed.ok) return fail("malformed body: " + parsed.message);
    if (!parsed.value.is_object()) return fail("the body is not an object of keys");

    const std::string etag = response.header("etag");
    const std::string lastModified = response.header("last-modified");
    // Body, URL and validators belong together: a new ETag beside an old body would bring a 304
    // for a body that was never stored. The URL kept is the one asked for, not the end of the
    // redirects, because request() compares it with options_.url before it sends the validators.
    const bool stored = store_.atomically([&] {
        return store_.setString(kBodyKey, response.body) &&
               store_.setString(kUrlKey, options_.url) && store_.setString(kETagKey, etag) &&
               store_.setString(kLastModifiedKey, lastModified) &&
               store_.setString(kFetchedAtKey, std::to_string(nowMs()));
    });
    if (!stored)
        log_.warningf(
            "remote configuration {}: fetched, but could not be stored; used this run only",
            options_.url);
    // Counted here because the move on the next line gives the value away.
    const size_t keys = parsed.value.size();
    config_.stageFetched(std::move(parsed.value), options_.url);
    outcome_ = Outcome::Updated;
    log_.infof("remote configuration {}: {} keys fetched; they apply at the next scene load",
               options_.url, keys);
}

}  // namespace platform
