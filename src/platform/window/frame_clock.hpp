#pragma once
// Frame timing of the window loop, from the real clock: the frame time handed to the engine
// (clamped, so a stall such as a dragged window does not throw the game forward) and the wait
// that keeps a target frame rate. No display needed.
namespace platform {

/// Longest frame time given to the engine, seconds.
inline constexpr double kMaxFrameSeconds = 0.1;

/// `elapsed` real seconds as a frame time: within [0, kMaxFrameSeconds].
inline float clampFrameSeconds(double elapsed) {
    if (!(elapsed > 0.0)) return 0.0f;
    return static_cast<float>(elapsed < kMaxFrameSeconds ? elapsed : kMaxFrameSeconds);
}

/// Seconds to wait after a frame that took `busy` seconds so that frames come at
/// `targetFrameRate` per second; 0 when the rate is not positive (as fast as possible) or the
/// frame already took long enough.
inline double frameWaitSeconds(int targetFrameRate, double busy) {
    if (targetFrameRate <= 0) return 0.0;
    const double wait = 1.0 / targetFrameRate - busy;
    return wait > 0.0 ? wait : 0.0;
}

}  // namespace platform
