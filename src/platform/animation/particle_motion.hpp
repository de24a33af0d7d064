#pragma once
// One particle of a burst (a spark, a bit of confetti): flies with `velocity` under `gravity`,
// spins, and shrinks to nothing over `lifetime` seconds (scaled time). Whoever spawns it also
// destroys it after its lifetime.
#include "platform/math/types.hpp"
#include "platform/scene/component.hpp"

namespace platform {

class ParticleMotion : public ComponentOf<ParticleMotion> {
public:
    /// World units per second.
    Vec3 velocity{0.0f};
    /// Downward acceleration, world units per second squared.
    float gravity = 9.8f;
    /// Degrees per second about each axis.
    Vec3 spin{0.0f};
    float lifetime = 0.5f;

    void start() override;
    void update() override;
    void visitFields(FieldVisitor& v) override {
        v.field("velocity", velocity);
        v.field("gravity", gravity);
        v.field("spin", spin);
        v.field("lifetime", lifetime);
    }

private:
    Vec3 startScale_{1.0f};
    float age_ = 0.0f;
};

}  // namespace platform
