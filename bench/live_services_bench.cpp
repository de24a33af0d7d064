// The live services must never hold a frame: the game started against a configuration server
// and an analytics endpoint that accept the connection and then say nothing, next to the same
// game with no servers at all.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "content/game.hpp"
#include "platform/engine/engine.hpp"
#include "platform/net/http_client.hpp"
#include "platform/services/analytics.hpp"

namespace {

/// Listens on 127.0.0.1 and never accepts: the kernel completes each connection, the request
/// is sent, and no answer ever comes.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 64);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    std::string url(const char* path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// Arg 0: no servers; arg 1: both services pointed at a silent server. Frames are paced at 60 a
// second of real time, so the worker connects, sends and waits while they run; the game is torn
// down with both requests still open.
void BM_FramesWithSilentServers(benchmark::State& state) {
    SilentServer silent;
    double firstFrame = 0.0, maxFrame = 0.0, meanFrame = 0.0, teardown = 0.0, openRequests = 0.0;
    int frames = 0;
    for (auto _ : state) {
        Tarvok::Content::GameOptions o;
        o.assetsDir = TARVOK_SOURCE_DIR "/assets";
        o.profileDir = ":memory:";
        if (state.range(0) == 1) {
            o.remoteConfigUrl = silent.url("/config.json");
            o.analyticsUrl = silent.url("/events");
        }
        const auto start = std::chrono::steady_clock::now();
        auto game = std::make_unique<Tarvok::Content::Game>(o);
        game->engine().analytics().levelStarted(1);  // something to send
        game->loadGameScene();
        game->engine().runFrame(1.0f / 60.0f);
        firstFrame += msSince(start);
        for (int i = 0; i < 90; ++i) {
            const auto t = std::chrono::steady_clock::now();
            game->engine().runFrame(1.0f / 60.0f);
            const double ms = msSince(t);
            maxFrame = std::max(maxFrame, ms);
            meanFrame += ms;
            ++frames;
            std::this_thread::sleep_until(t + std::chrono::microseconds(16667));
        }
        openRequests += static_cast<double>(game->engine().http().pending());
        const auto end = std::chrono::steady_clock::now();
        game.reset();
        teardown += msSince(end);
    }
    state.counters["first_frame_ms"] = firstFrame / static_cast<double>(state.iterations());
    state.counters["max_frame_ms"] = maxFrame;
    state.counters["mean_frame_ms"] = meanFrame / frames;
    state.counters["teardown_ms"] = teardown / static_cast<double>(state.iterations());
    // Requests still waiting for the silent server when the game is torn down (2 with servers).
    state.counters["open_requests"] = openRequests / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FramesWithSilentServers)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
