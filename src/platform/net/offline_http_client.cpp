#include "platform/net/offline_http_client.hpp"

#include <algorithm>

namespace platform {

HttpRequestId OfflineHttpClient::send(HttpRequest, Done done) {
    const HttpRequestId id = nextId_++;
    waiting_.emplace_back(id, std::move(done));
    return id;
}

void OfflineHttpClient::cancel(HttpRequestId id) {
    std::erase_if(waiting_, [id](const auto& w) { return w.first == id; });
}

void OfflineHttpClient::deliver() {
    if (waiting_.empty()) return;  // every frame: no work, no allocation
    // Callbacks may send again: those wait for the next call.
    auto due = std::move(waiting_);
    waiting_.clear();
    HttpResponse failed;
    failed.error = HttpError::Connect;
    failed.detail = "this build has no network";
    for (auto& [id, done] : due)
        if (done) done(failed);
}

}  // namespace platform
