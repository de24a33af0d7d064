#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "content/game_options.hpp"

namespace tarvok_app {

struct HeadlessOptions {
    Tarvok::Content::GameOptions game;
    int levels = 1;
    float fps = 60.0f;
    float maxSeconds = 300.0f;
    /// Frames in the whole run; 0 for no limit.
    int64_t frames = 0;
    bool dump = false;
    /// The window presents frames as fast as it can instead of at the display's refresh.
    bool uncapped = false;
    /// Window width and height in pixels (empty: the phone-shaped default).
    std::vector<int> windowSize;
    std::vector<std::string> debug;  // "Category/Option=value" applied as each level starts
};

/// Plays levels headless and prints one JSON line per level. Returns the exit code.
int RunHeadless(const HeadlessOptions& options);

}  // namespace tarvok_app
