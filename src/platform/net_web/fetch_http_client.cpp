/*
 * Passes requests to JavaScript functions of the page and collects their results by polling.
 * send() hands over the request under a numeric id and keeps the callback here; deliver() asks for
 * finished ids until it gets 0, rebuilds each response and runs the callback stored for it. The
 * token from the constructor goes with every call to the page and is closed by the destructor.
 */
#include "platform/net_web/fetch_http_client.hpp"

#include <string_view>

namespace platform {

namespace {

// The page's side (fetch_http_client.js).
extern "C" {
int tarvok_http_open();
void tarvok_http_close(int token);
void tarvok_http_cancel(int token, double id);
void tarvok_http_send(int token, double id, const char* method, const char* url,
                      const char* headers, const char* body, int bodyLength, double timeoutMs,
                      double maxBodyBytes);
double tarvok_http_next(int token);
int tarvok_http_number(int token, int which);
int tarvok_http_length(int token, int which);
void tarvok_http_copy(int token, int which, char* into);
}

std::string part(int token, int which) {
    // The length is asked for first so the page can write straight into a buffer of the right
    // size.
    std::string out(static_cast<size_t>(tarvok_http_length(token, which)), '\0');
    if (!out.empty()) tarvok_http_copy(token, which, out.data());
    return out;
}

HttpError errorOf(int code) {
    switch (code) {
        case 0:
            return HttpError::None;
        case 1:
            return HttpError::Timeout;
        case 2:
            return HttpError::Connect;
        case 3:
            return HttpError::TooLarge;
        // Any code not listed above counts as a broken transfer.
        default:
            return HttpError::Transfer;
    }
}

}  // namespace

FetchHttpClient::FetchHttpClient() : token_(tarvok_http_open()) {}

FetchHttpClient::~FetchHttpClient() {
    tarvok_http_close(token_);
}

HttpRequestId FetchHttpClient::send(HttpRequest request, Done done) {
    const HttpRequestId id = nextId_++;
    // Headers travel as one string of alternating names and values, each ended by a newline.
    std::string headers;
    for (const auto& [name, value] : request.headers)
        headers += name + "\n" + value + "\n";
    // Ids cross as doubles, which hold whole numbers exactly up to 2^53. The body goes with its
    // length, so it may contain zero bytes; the timeout is turned into milliseconds, 10 s becoming
    // 10000.
    tarvok_http_send(token_, static_cast<double>(id), request.method.c_str(), request.url.c_str(),
                     headers.c_str(), request.body.data(), static_cast<int>(request.body.size()),
                     request.timeoutSeconds * 1000.0, static_cast<double>(request.maxBodyBytes));
    callbacks_.emplace(id, std::move(done));
    return id;
}

void FetchHttpClient::cancel(HttpRequestId id) {
    // The page hears only of requests whose callback was still waiting, so unknown and delivered
    // ids stop here.
    if (callbacks_.erase(id) == 0) return;
    tarvok_http_cancel(token_, static_cast<double>(id));
}

void FetchHttpClient::deliver() {
    for (double next = tarvok_http_next(token_); next != 0.0; next = tarvok_http_next(token_)) {
        const auto id = static_cast<HttpRequestId>(next);
        HttpResponse response;
        // These reads carry no id and refer to the result just announced, so the whole response is
        // copied before the callback runs or the next id is asked for.
        response.error = errorOf(tarvok_http_number(token_, 0));
        response.status = tarvok_http_number(token_, 1);
        const std::string headers = part(token_, 0);
        for (size_t at = 0; at < headers.size();) {
            const size_t nameEnd = headers.find('\n', at);
            const size_t valueEnd = headers.find('\n', nameEnd + 1);
            // An incomplete last pair ends the parsing. For "etag\nv3\n" the newlines are at 4 and
            // 7, giving "etag" and "v3", and at becomes 8, the end.
            if (nameEnd == std::string::npos || valueEnd == std::string::npos) break;
            response.headers.emplace_back(headers.substr(at, nameEnd - at),
                                          headers.substr(nameEnd + 1, valueEnd - nameEnd - 1));
            at = valueEnd + 1;
        }
        response.body = part(token_, 1);
        response.detail = part(token_, 2);
        auto it = callbacks_.find(id);
        if (it == callbacks_.end()) continue;  // cancelled
        // Taken out of the map before the call, so the callback can send or cancel without
        // disturbing an iterator in use.
        Done callback = std::move(it->second);
        callbacks_.erase(it);
        if (callback) callback(response);
    }
}

}  // namespace platform
