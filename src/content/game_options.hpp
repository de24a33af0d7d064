#pragma once
// What the executable tells the game at start-up.
#include <cstdint>
#include <string>
#include <vector>

namespace Tarvok::Content {

struct GameOptions {
    /// The assets folder (levels/, game.json, data assets).
    std::string assetsDir = "assets";
    /// Settings store folder; empty means the user's data directory.
    std::string profileDir;
    /// Remote configuration file; empty or missing gives the defaults.
    std::string remoteConfigFile;
    /// Configuration server; empty takes game.json's (remoteConfig.url).
    std::string remoteConfigUrl;
    /// Analytics endpoint; empty takes game.json's (analytics.url).
    std::string analyticsUrl;
    uint64_t seed = 1;
    bool headless = true;
    /// The autopilot steers through the same finger input a user has.
    bool autopilot = true;
    /// How well the autopilot plays, 0 to 1.
    float skill = 1.0f;
    /// False: the autopilot steers but leaves the cards at a placement stop alone.
    bool autopilotPlacesCards = true;
    /// False in replays, which feed the recorded input instead.
    bool autopilotFeedsInput = true;
    /// The HUD's buttons hear the engine's input (its fingers and mouse), as a window's UI
    /// hears the window's pointer: for headless runs played from an input script.
    bool uiFromInput = false;
};

}  // namespace Tarvok::Content
