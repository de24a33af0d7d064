#pragma once
// The page's HTTP client: the browser's fetch. send() starts a fetch and returns; the browser
// runs it and keeps its result on the page's side until deliver(), which the frame loop calls at
// the start of a frame, copies the finished ones in and runs their callbacks. Nothing calls into
// the program from the browser's callbacks.
//
// As the desktop's client: a body past maxBodyBytes ends the request (TooLarge, with its status);
// the whole exchange has timeoutSeconds (Timeout); no answer at all is Connect. Unlike it, a
// browser follows redirects itself and shows none of them: the answer at the end of the hops
// comes back when it is from the request's own scheme, host and port, and one from anywhere else
// is refused (Transfer, "redirected to another host (<url>)"), its body unread. A server of
// another origin than the page's must allow the page by CORS, as browsers require.
#include <unordered_map>

#include "platform/net/http_client.hpp"

namespace platform {

class FetchHttpClient : public HttpClient {
public:
    FetchHttpClient();
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;
    /// Aborts the open fetches; their callbacks never run.
    ~FetchHttpClient() override;

    HttpRequestId send(HttpRequest request, Done done) override;
    void cancel(HttpRequestId id) override;
    void deliver() override;
    size_t pending() const override { return callbacks_.size(); }

private:
    /// This client's fetches on the page's side.
    int token_ = 0;
    std::unordered_map<HttpRequestId, Done> callbacks_;
    HttpRequestId nextId_ = 1;
};

}  // namespace platform
