#pragma once
// A quiet engine whose physics steps once per 60 fps frame, for tests that drive frames by hand.
#include "platform/engine/engine.hpp"

namespace testing_support {

inline constexpr float kFrame = 1.0f / 60.0f;

inline platform::Engine makeEngine() {
    platform::EngineConfig cfg;
    cfg.echoLog = false;
    cfg.fixedDeltaTime = kFrame;  // one physics step per frame
    return platform::Engine(cfg);
}

}  // namespace testing_support
