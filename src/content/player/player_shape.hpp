#pragma once
// What the player's template holds (assets/templates/player.json): its gun slots, the grid
// cells of each, and the layer of a bullet between its creation and its launch.
namespace Tarvok::Content {

inline constexpr int kPlayerMoldCount = 3;
inline constexpr int kGridCellsPerMold = 2;
inline constexpr const char* kHoppingBulletLayer = "Hopping Bullet";

}  // namespace Tarvok::Content
