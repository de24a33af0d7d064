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
    std::vector<std::string> debug;  // "Category/Option=value" applied as each level starts
    /// "game" (the runner) or "kit" (the movement kit's scene).
    std::string scene = "game";
    /// Input script file (platform/input/input_script.hpp); empty for none.
    std::string inputScript;
};

/// Plays levels headless and prints one JSON line per level. Returns the exit code.
int RunHeadless(const HeadlessOptions& options);

}  // namespace tarvok_app
