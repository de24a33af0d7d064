// Builds without an HTTP library (the web build until its fetch client lands): no network.
#include "platform/net/offline_http_client.hpp"

namespace platform {

std::unique_ptr<HttpClient> makeSystemHttpClient(Log&) {
    return std::make_unique<OfflineHttpClient>();
}

}  // namespace platform
