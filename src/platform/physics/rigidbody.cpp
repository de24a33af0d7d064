/*
 * Passes calls on a body to the engine's physics world along with the body itself, so motion and
 * sleep state live there while the component holds only settings and its record id. Enabling adds
 * the body to that world and disabling removes it. Only the explosion push is worked out here, and
 * it ends in an ordinary addForce.
 */
#include "platform/physics/rigidbody.hpp"

#include <algorithm>

#include "platform/engine/engine.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/scene/object.hpp"

namespace platform {

// bodyId_ is left out and stays -1, so a copy never shares the original's record in the physics
// world.
Rigidbody::Rigidbody(const Rigidbody& o)
    : ComponentOf<Rigidbody>(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic),
      freezeRotation(o.freezeRotation) {}

void Rigidbody::onEnable() {
    engine().physics().addBody(*this);
}
void Rigidbody::onDisable() {
    engine().physics().removeBody(*this);
}

Vec3 Rigidbody::velocity() const {
    return engine().physics().velocity(*this);
}
void Rigidbody::setVelocity(const Vec3& v) {
    engine().physics().setVelocity(*this, v);
}
Vec3 Rigidbody::angularVelocity() const {
    return engine().physics().angularVelocity(*this);
}
void Rigidbody::setAngularVelocity(const Vec3& v) {
    engine().physics().setAngularVelocity(*this, v);
}
void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    engine().physics().addForce(*this, force, mode);
}
void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    engine().physics().addTorque(*this, torque, mode);
}
bool Rigidbody::isSleeping() const {
    return engine().physics().isSleeping(*this);
}
void Rigidbody::wakeUp() {
    engine().physics().wakeUp(*this);
}

void Rigidbody::addExplosionForce(float force, const Vec3& centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
    Vec3 position = node().position();
    Vec3 from = centre - Vec3(0.0f, upwardsModifier, 0.0f);
    // Measured from the true centre, so upwardsModifier tilts the push without changing its reach
    // or strength.
    float distance = glm::length(position - centre);
    if (radius > 0.0f && distance > radius) return;
    Vec3 offset = position - from;
    float length = glm::length(offset);
    // A body at the centre is pushed straight up.
    Vec3 direction = length > 1e-6f ? offset / length : kUp;
    // With force 100, radius 10 and distance 4 the falloff is 0.6, a push of 60. A radius of zero
    // or less means no limit and full force at any distance.
    float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    addForce(direction * (force * std::clamp(falloff, 0.0f, 1.0f)), mode);
}

}  // namespace platform
