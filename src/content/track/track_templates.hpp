#pragma once
// The track's object templates, by the names the level files use:
//   "MultiplierGate", "Obstacle", "Money", "SpeedModifier", "Finish", "Enemy"
// and their parts: "Gate Variant 0", "Gate Variant 1" (listed by the data asset
// "Items/GateVariants"), "Finish Capsule", "Finish Gun", "Weapon Showcase", "Money Effect",
// "Capsule Burst", "Obstacle Burst", and the enemy's (enemy_templates.hpp). Gates, capsules
// and enemies carry the ricochet marker.
#include <string>

namespace platform {
class Engine;
}

namespace Tarvok::Content {

/// The track's own templates (without the ball's, the second area's and the enemy's); the
/// "Items" loader must be registered first.
void BuildTrackTemplates(platform::Engine& engine);
/// Registers the templates, and the loader of the "Items" data assets, read from
/// `<assetsDir>/items/<name>.json`.
void RegisterTrackTemplates(platform::Engine& engine, const std::string& assetsDir);
/// The same with the assets in "assets".
void RegisterTrackTemplates(platform::Engine& engine);

}  // namespace Tarvok::Content
