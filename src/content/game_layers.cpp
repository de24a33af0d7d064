#include "content/game_layers.hpp"

#include "cards/drag_drop.hpp"
#include "content/player/player_shape.hpp"
#include "platform/physics/physics_world.hpp"

namespace Tarvok::Content {

void SetUpGameLayers(platform::PhysicsWorld& physics) {
    for (const char* layer :
         {"Ground", "Bullet", "Player", kHoppingBulletLayer, Tools::DragDrop::kSnapAreaLayer,
          "Track", Tools::DragDrop::kHeldCardLayer, "Ragdoll"})
        physics.layerIndex(layer);

    // Bullets hit track objects, not the player that fires them nor each other.
    const int bullet = physics.layerIndex("Bullet");
    const int player = physics.layerIndex("Player");
    physics.setLayersCollide(bullet, player, false);
    physics.setLayersCollide(bullet, bullet, false);
    // Before its launch a bullet meets only the cards lying on its mold's grid cells, which
    // sit in the player's tree, on the player's layer: no track object sees it yet.
    const int hop = physics.layerIndex(kHoppingBulletLayer);
    for (int layer = 0; layer < platform::kLayerCount; ++layer)
        physics.setLayersCollide(hop, layer, layer == player);
    // A held card meets only the drop targets, and they meet nothing else.
    const int held = physics.layerIndex(Tools::DragDrop::kHeldCardLayer);
    const int snap = physics.layerIndex(Tools::DragDrop::kSnapAreaLayer);
    for (int layer = 0; layer < platform::kLayerCount; ++layer) {
        physics.setLayersCollide(held, layer, layer == snap);
        physics.setLayersCollide(snap, layer, layer == held);
    }
    // Rag dolls tumble against each other and land on the ground; they touch nothing else.
    const int ragdoll = physics.layerIndex("Ragdoll");
    const int ground = physics.layerIndex("Ground");
    for (int i = 0; i < platform::kLayerCount; ++i) {
        physics.setLayersCollide(ragdoll, i, i == ragdoll || i == ground);
        if (i != ragdoll) physics.setLayersCollide(ground, i, false);
    }
}

}  // namespace Tarvok::Content
