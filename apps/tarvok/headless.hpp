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
    /// Debug console commands: "Category/Option=value" written once before the game scene
    /// starts, "Category/Action" run in each level once it is in play.
    std::vector<std::string> debug;
};

/// Plays levels headless and prints one JSON line per level. Returns the exit code.
int RunHeadless(const HeadlessOptions& options);

}  // namespace tarvok_app
