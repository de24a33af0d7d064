#pragma once
// The enemy's object templates:
//   "Enemy"               a figure (head with eyes, body, arms, legs) facing the player, with
//                         its health above the head. The capsule trigger on the root takes
//                         the contacts; the limbs are a rag doll (kinematic bodies, colliders
//                         off) until the enemy dies. A child "Path" runs 16 units toward the
//                         player, followed at 3 units per second once it runs.
//   "Enemy Money Effect"  coins and a "$" that rise and spin above a killed enemy.
// Rag-doll limbs sit on the layer "Ragdoll", which meets only itself and the ground.
namespace platform {
class Engine;
}

namespace Tarvok::Content {

void RegisterEnemyTemplates(platform::Engine& engine);

}  // namespace Tarvok::Content
