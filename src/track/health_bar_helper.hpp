#pragma once
// HealthBarHelper: drains a bar drawn by blend shape 0 of a skinned mesh, by 1/10 a frame.
#include "platform/render/skinned_renderer.hpp"
#include "platform/scene/component.hpp"

namespace Tarvok::Runner {

class HealthBarHelper : public platform::ComponentOf<HealthBarHelper> {
public:
    /// Blend shape 0 draws the bar (0 = empty).
    platform::Ref<platform::SkinnedRenderer> skinnedMesh;
    /// The drain divisor; set to 10 when the component starts.
    float gateBarMultiplier = 10.0f;

    void start() override { gateBarMultiplier = 10.0f; }
    void update() override {
        platform::SkinnedRenderer* mesh = skinnedMesh.get();
        if (mesh == nullptr || mesh->blendShapeCount() == 0) return;
        float w = mesh->blendShapeWeight(0);
        if (w > 0.0f) mesh->setBlendShapeWeight(0, w - 1.0f / gateBarMultiplier);
    }
    void visitFields(platform::FieldVisitor& v) override {
        v.field("skinnedMesh", skinnedMesh);
        v.field("gateBarMultiplier", gateBarMultiplier);
    }
};

}  // namespace Tarvok::Runner
