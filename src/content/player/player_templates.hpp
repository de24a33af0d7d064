#pragma once
// The player and its weapon as stored templates, the bullets and hit effects of every weapon
// tier, and the tier and evolve table assets.
//
// Templates:  "Player", "Bullet <tier>", "Hit <tier>" (one pair per tier of tiers.json).
// Assets:     "Weapon/<tier>" (MoldData) and "Weapon/EvolveTable".
// Layers:     the player's objects are on "Player", launched bullets on "Bullet"; bullets make
//             no contacts with "Player" nor with each other. A bullet still hopping across its
//             mold is on "Hopping Bullet", which meets "Player" only (the cards on the cells).
#include <memory>
#include <string>
#include <vector>

#include "weapon/mold_data.hpp"

namespace platform {
class Engine;
}

namespace Tarvok::Content {

/// Player layout numbers the templates are built with.
inline constexpr int kPlayerMoldCount = 3;
inline constexpr int kGridCellsPerMold = 2;
inline constexpr int kTierModelCount = 4;
/// The layer of a bullet from its creation to its launch.
inline constexpr const char* kHoppingBulletLayer = "Hopping Bullet";

/// The bullet and hit templates of the tiers that have none yet, and the player.
void BuildPlayerTemplates(platform::Engine& engine,
                          const std::vector<std::shared_ptr<Runner::MoldData>>& tiers);

/// Reads assets/weapon/ under `assetsDir` and registers the templates and assets above.
void RegisterPlayerTemplates(platform::Engine& engine, const std::string& assetsDir = "assets");

}  // namespace Tarvok::Content
