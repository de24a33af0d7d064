/*
 * Gives callers a fetch-backed client as the plain HttpClient; the log goes unused.
 */
#include "platform/net_web/fetch_http_client.hpp"

namespace platform {

std::unique_ptr<HttpClient> makeSystemHttpClient(Log&) {
    return std::make_unique<FetchHttpClient>();
}

}  // namespace platform
