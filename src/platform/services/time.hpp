#pragma once
#include <cstdint>

namespace platform {

/// Frame time of the engine. Set by the frame loop; read by everyone.
struct Time {
    /// Scaled seconds of this frame (the fixed step while inside a physics step).
    float deltaTime = 0.0f;
    /// Real seconds of this frame, unaffected by timeScale.
    float unscaledDeltaTime = 0.0f;
    /// Multiplies the frame time; 0 pauses scaled time (and so physics steps).
    float timeScale = 1.0f;
    /// Seconds of scaled time per physics step; 0 or less runs no physics step.
    float fixedDeltaTime = 0.02f;
    /// Physics steps allowed in one frame before the rest of the backlog is dropped.
    int maxStepsPerFrame = 8;
    /// Frames per second the window loop aims for; -1 means as fast as possible.
    int targetFrameRate = -1;

    double time = 0.0;          // scaled seconds since start
    double unscaledTime = 0.0;  // real seconds since start
    double fixedTime = 0.0;     // scaled seconds simulated by physics steps
    uint64_t frameCount = 0;    // frames begun
    uint64_t physicsStepCount = 0;
    bool inFixedStep = false;
};

}  // namespace platform
