#pragma once
// A client with no network: every request fails with HttpError::Connect at the next deliver().
// The engine's default, so services behave as they would on a phone with no signal.
#include <deque>
#include <utility>

#include "platform/net/http_client.hpp"

namespace platform {

class OfflineHttpClient : public HttpClient {
public:
    HttpRequestId send(HttpRequest request, Done done) override;
    void cancel(HttpRequestId id) override;
    void deliver() override;
    size_t pending() const override { return waiting_.size(); }

private:
    std::deque<std::pair<HttpRequestId, Done>> waiting_;
    HttpRequestId nextId_ = 1;
};

}  // namespace platform
