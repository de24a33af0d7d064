#pragma once
// Frame timing of the window loop, from the real clock: the frame time handed to the engine
// (clamped, so a stall such as a dragged window does not throw the game forward) and the wait
// that paces the frames at the display's refresh. No display needed.
namespace platform {

/// Longest frame time given to the engine, seconds.
inline constexpr double kMaxFrameSeconds = 0.1;

/// `elapsed` real seconds as a frame time: within [0, kMaxFrameSeconds].
inline float clampFrameSeconds(double elapsed) {
    if (!(elapsed > 0.0)) return 0.0f;
    return static_cast<float>(elapsed < kMaxFrameSeconds ? elapsed : kMaxFrameSeconds);
}

/// How the window paces its frames.
struct FramePacing {
    /// Present at the display's refresh; false: uncapped, as fast as it can (for measuring).
    bool vsync = true;
    /// The display's refresh rate in Hz; 0 where the driver cannot tell (60 is assumed).
    int refreshRate = 0;
    /// The driver took the swap interval, so a swap itself waits for the display.
    bool swapWaits = false;
};

/// Frames per second a paced window presents at.
inline double pacedFrameRate(const FramePacing& p) {
    return p.refreshRate > 0 ? p.refreshRate : 60.0;
}

/// Seconds to wait after a frame whose work and swap took `busy` seconds: none when uncapped;
/// else what is left of a refresh interval (or of 1 / `targetFrameRate` when that is lower).
/// Where the swap waits for the display a little slack stays, so the timer never makes it
/// miss the next refresh; where it does not (drivers that ignore the interval), the timer
/// keeps the pace alone.
inline double pacingWaitSeconds(const FramePacing& p, int targetFrameRate, double busy) {
    if (!p.vsync) return 0.0;
    double interval = 1.0 / pacedFrameRate(p);
    if (targetFrameRate > 0 && 1.0 / targetFrameRate > interval) interval = 1.0 / targetFrameRate;
    const double slack = p.swapWaits ? 0.002 : 0.0;
    const double wait = interval - busy - slack;
    return wait > 0.0 ? wait : 0.0;
}

}  // namespace platform
