#pragma once
// Drift: moves its object through the world at a steady velocity and turns it about the world
// up axis, for effects that rise and spin while they last (the money above a killed enemy).
#include "platform/engine/engine.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/node.hpp"

namespace Tarvok::Content {

class Drift : public platform::ComponentOf<Drift> {
public:
    /// World units per second.
    platform::Vec3 velocity{0.0f, 1.0f, 0.0f};
    /// Degrees per second about the world up axis.
    float spin = 180.0f;

    void update() override {
        const float dt = engine().time().deltaTime;
        platform::Node& n = node();
        n.setPosition(n.position() + velocity * dt);
        n.setRotation(platform::fromEuler({0.0f, spin * dt, 0.0f}) * n.rotation());
    }
    void visitFields(platform::FieldVisitor& v) override {
        v.field("velocity", velocity);
        v.field("spin", spin);
    }
};

}  // namespace Tarvok::Content
