#include "platform/physics/collider.hpp"

#include "platform/engine/engine.hpp"
#include "platform/physics/physics_world.hpp"

namespace platform {

Rigidbody* Collider::attachedRigidbody() const {
    return engine().physics().bodyOf(*this);
}
void Collider::onEnable() {
    engine().physics().addCollider(*this);
}
void Collider::onDisable() {
    engine().physics().removeCollider(*this);
}
void Collider::changed() {
    // Out of the world nothing is kept: it is read afresh when the collider enters.
    if (colliderId_ >= 0) engine().physics().colliderChanged(*this);
}

}  // namespace platform
