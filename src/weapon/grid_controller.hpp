#pragma once
// A grid cell of a mold: a small platform that opens (its object becomes active) during play
// and on which a card can lie. A collider under a grid cell counts as the player for track
// objects (see FindPlayer in player/player_sm.hpp).
#include "platform/physics/collider.hpp"
#include "platform/scene/component.hpp"

namespace Tarvok::Runner {

class GridController : public platform::ComponentOf<GridController> {
public:
    /// The cell's drop target; a card placed on the cell sits under this collider's node.
    platform::Ref<platform::BoxCollider> snapAreaCollider;

    void visitFields(platform::FieldVisitor& v) override {
        v.field("snapAreaCollider", snapAreaCollider);
    }
};

}  // namespace Tarvok::Runner
