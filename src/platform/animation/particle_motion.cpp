#include "platform/animation/particle_motion.hpp"

#include <algorithm>

#include "platform/engine/engine.hpp"
#include "platform/scene/node.hpp"
#include "platform/scene/object.hpp"

namespace platform {

void ParticleMotion::start() {
    startScale_ = node().localScale();
}

void ParticleMotion::update() {
    const float dt = engine().time().deltaTime;
    age_ += dt;
    velocity.y -= gravity * dt;
    Node& n = node();
    if (object().parent() == nullptr) {
        // A burst's particles are roots: their world position is the local one, read without
        // working out the world matrix. Adding zero gives what reading it from the matrix
        // gives (a negative zero comes back as zero).
        n.setLocalPosition(n.localPosition() + Vec3(0.0f) + velocity * dt);
    } else {
        n.setPosition(n.position() + velocity * dt);
    }
    if (spin != Vec3(0.0f)) {
        // The same turn frame after frame at a steady frame time: worked out once.
        const Vec3 turn = spin * dt;
        if (turn != lastTurn_) {
            lastTurn_ = turn;
            turnStep_ = fromEuler(turn);
        }
        n.setLocalRotation(n.localRotation() * turnStep_);
    }
    // Full size for the first half of its life, then down to nothing.
    const float left =
        lifetime > 0.0f ? std::clamp(2.0f * (1.0f - age_ / lifetime), 0.0f, 1.0f) : 0.0f;
    n.setLocalScale(startScale_ * left);
}

}  // namespace platform
