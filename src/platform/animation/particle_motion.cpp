#include "platform/animation/particle_motion.hpp"

#include <algorithm>

#include "platform/engine/engine.hpp"
#include "platform/scene/node.hpp"

namespace platform {

void ParticleMotion::start() {
    startScale_ = node().localScale();
}

void ParticleMotion::update() {
    const float dt = engine().time().deltaTime;
    age_ += dt;
    velocity.y -= gravity * dt;
    Node& n = node();
    n.setPosition(n.position() + velocity * dt);
    if (spin != Vec3(0.0f)) n.setLocalRotation(n.localRotation() * fromEuler(spin * dt));
    // Full size for the first half of its life, then down to nothing.
    const float left =
        lifetime > 0.0f ? std::clamp(2.0f * (1.0f - age_ / lifetime), 0.0f, 1.0f) : 0.0f;
    n.setLocalScale(startScale_ * left);
}

}  // namespace platform
