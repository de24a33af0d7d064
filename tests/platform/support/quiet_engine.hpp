#pragma once
// Engine settings for tests: the log keeps its lines for the test to read and prints nothing.
#include "platform/engine/engine.hpp"

namespace testing_support {

inline platform::EngineConfig quietConfig() {
    platform::EngineConfig config;
    config.echoLog = false;
    return config;
}

/// The same with a physics step of `fixedDeltaTime` seconds.
inline platform::EngineConfig quietConfig(float fixedDeltaTime) {
    platform::EngineConfig config = quietConfig();
    config.fixedDeltaTime = fixedDeltaTime;
    return config;
}

}  // namespace testing_support
