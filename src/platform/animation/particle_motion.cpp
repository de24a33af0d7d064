#include "platform/animation/particle_motion.hpp"

#include <algorithm>
#include <cstring>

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
    if (spin != Vec3(0.0f)) {
        // The turn of a frame repeats while the spin and the frame time do: kept, not worked
        // out again (compared bit for bit, so that the kept turn is the very one it would be).
        const Vec3 step = spin * dt;
        if (!hasTurn_ || std::memcmp(&step, &turnStep_, sizeof step) != 0) {
            turnStep_ = step;
            turn_ = fromEuler(step);
            hasTurn_ = true;
        }
        n.setLocalRotation(n.localRotation() * turn_);
    }
    // Full size for the first half of its life, then down to nothing.
    const float left =
        lifetime > 0.0f ? std::clamp(2.0f * (1.0f - age_ / lifetime), 0.0f, 1.0f) : 0.0f;
    n.setLocalScale(startScale_ * left);
}

}  // namespace platform
