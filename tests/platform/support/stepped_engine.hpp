#pragma once
// A quiet engine whose physics steps once per 60 fps frame, for tests that drive frames by hand.
#include "platform/engine/engine.hpp"
#include "quiet_engine.hpp"

namespace testing_support {

inline constexpr float kFrame = 1.0f / 60.0f;

inline platform::Engine makeEngine() {
    return platform::Engine(quietConfig(kFrame));  // one physics step per frame
}

}  // namespace testing_support
