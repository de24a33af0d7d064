/*
 * Makes the system client a CurlHttpClient, handing it the caller's log.
 */
#include "platform/net_curl/curl_http_client.hpp"

namespace platform {

std::unique_ptr<HttpClient> makeSystemHttpClient(Log& log) {
    return std::make_unique<CurlHttpClient>(log);
}

}  // namespace platform
