// Builds without an HTTP library: no network.
#include "platform/net/offline_http_client.hpp"

namespace platform {

std::unique_ptr<HttpClient> makeSystemHttpClient(Log&) {
    return std::make_unique<OfflineHttpClient>();
}

}  // namespace platform
