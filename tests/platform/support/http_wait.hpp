#pragma once
// Drives an HTTP client's deliver() the way the frame loop does, until a condition holds.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/net/http_client.hpp"

namespace testing_support {

/// Calls `tick` (which should deliver the client's results) about once a millisecond until
/// `done` holds or `seconds` pass; returns whether `done` held.
inline bool tickUntil(const std::function<void()>& tick, const std::function<bool()>& done,
                      double seconds = 20.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// Sends one request and waits for its answer.
inline platform::HttpResponse fetchOnce(platform::HttpClient& client, platform::HttpRequest r) {
    platform::HttpResponse out;
    bool got = false;
    client.send(std::move(r), [&](const platform::HttpResponse& res) {
        out = res;
        got = true;
    });
    tickUntil([&] { client.deliver(); }, [&] { return got; });
    return out;
}

}  // namespace testing_support
