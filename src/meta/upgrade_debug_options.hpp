#pragma once
// Debug console options of the upgrades, for trying the start screen by hand:
//
//     "Upgrades/Money"            the balance (in the store, and in memory and on screen once
//                                 the game scene runs; money given during a level is no
//                                 earnings)
//     "Upgrades/<name> Level"     levels bought of an upgrade, clamped to [0, its levels]
//
// They exist before the first scene, so values given at start-up are in the store before the
// start screen reads it, and they refresh every upgrade button of the scene.
#include <memory>
#include <vector>

namespace platform {
class Engine;
}

namespace Tarvok::Tools::UpgradeSystem {

class UpgradeData;

void RegisterUpgradeDebugOptions(platform::Engine& engine,
                                 const std::vector<std::shared_ptr<const UpgradeData>>& upgrades);

}  // namespace Tarvok::Tools::UpgradeSystem
