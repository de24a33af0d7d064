#pragma once
// HealthBarHelper: drains a bar drawn by blend shape 0 of a skinned mesh, at the same pace
// whatever the frame rate.
#include "platform/engine/engine.hpp"
#include "platform/render/skinned_renderer.hpp"
#include "platform/scene/component.hpp"

namespace Tarvok::Runner {

class HealthBarHelper : public platform::ComponentOf<HealthBarHelper> {
public:
    /// The bar was tuned draining 1 / gateBarMultiplier a frame at this many frames a second;
    /// it drains that much per second's share of them, so shots fill it alike at any rate.
    static constexpr float kTunedFramesPerSecond = 60.0f;

    /// Blend shape 0 draws the bar (0 = empty).
    platform::Ref<platform::SkinnedRenderer> skinnedMesh;
    /// The drain divisor; set to 10 when the component starts (6 of 100 a second).
    float gateBarMultiplier = 10.0f;

    /// Fill drained per second.
    float DrainPerSecond() const { return kTunedFramesPerSecond / gateBarMultiplier; }

    void start() override { gateBarMultiplier = 10.0f; }
    void update() override {
        platform::SkinnedRenderer* mesh = skinnedMesh.get();
        if (mesh == nullptr || mesh->blendShapeCount() == 0) return;
        float w = mesh->blendShapeWeight(0);
        if (w > 0.0f)
            mesh->setBlendShapeWeight(0, w - DrainPerSecond() * engine().time().deltaTime);
    }
    void visitFields(platform::FieldVisitor& v) override {
        v.field("skinnedMesh", skinnedMesh);
        v.field("gateBarMultiplier", gateBarMultiplier);
    }
};

}  // namespace Tarvok::Runner
