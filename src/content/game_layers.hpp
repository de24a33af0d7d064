#pragma once
// The game's physics layers and which of them meet, set up before any template names them:
// their numbers then do not depend on which template file is read first.
//
//   "Ground"          the road's solid floor; it meets only "Ragdoll"
//   "Bullet"          launched bullets; they meet neither "Player" nor each other
//   "Player"          the player's objects
//   "Hopping Bullet"  a bullet before its launch; it meets only "Player" (the cards on the cells)
//   "Snap Area"       drop targets; they meet only "Held Card"
//   "Track"           track objects' triggers
//   "Held Card"       a card being dragged; it meets only "Snap Area"
//   "Ragdoll"         rag-doll limbs; they meet each other and "Ground"
namespace platform {
class PhysicsWorld;
}

namespace Tarvok::Content {

void SetUpGameLayers(platform::PhysicsWorld& physics);

}  // namespace Tarvok::Content
