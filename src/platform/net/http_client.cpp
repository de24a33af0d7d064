/*
 * Gives each HttpError a fixed phrase and looks up response headers by exact name.
 */
#include "platform/net/http_client.hpp"

namespace platform {

const char* httpErrorText(HttpError error) {
    switch (error) {
        case HttpError::None:
            return "answered";
        case HttpError::Timeout:
            return "timed out";
        case HttpError::Connect:
            return "no connection";
        case HttpError::TooLarge:
            return "body too large";
        case HttpError::Transfer:
            return "connection broken";
    }
    return "unknown";
}

std::string HttpResponse::header(const std::string& lowerName) const {
    // Walks backwards so a repeated name yields its last value; case is not folded, so asking for
    // "ETag" misses "etag".
    for (auto it = headers.rbegin(); it != headers.rend(); ++it)
        if (it->first == lowerName) return it->second;
    return {};
}

}  // namespace platform
