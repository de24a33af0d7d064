#pragma once
// The enemy figure's rig: poses the limbs from the animator's state while the animator runs
// (a slow sway standing, a stride with swinging arms and a forward lean running), and draws
// every part of the figure in the body's colour, so that the whole figure blinks, greys and
// fades with the body's material. Once the animator is switched off (the enemy died) the
// limbs are left to the rag doll's physics.
#include <vector>

#include "platform/animation/animator.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/component.hpp"

namespace Tarvok::Content {

class EnemyRig : public platform::ComponentOf<EnemyRig> {
public:
    platform::Ref<platform::Animator> anim;
    /// The body whose main colour the figure wears.
    platform::Ref<platform::Renderer> body;
    /// Parts drawn in the body's colour (rgb and alpha).
    std::vector<platform::Ref<platform::Renderer>> skin;
    /// Parts that keep their own colour and take only the body's alpha (eyes).
    std::vector<platform::Ref<platform::Renderer>> details;
    /// The holder of the whole figure (leans and bobs), and the limb pivots.
    platform::Ref<platform::Object> figure;
    platform::Ref<platform::Object> leftArm;
    platform::Ref<platform::Object> rightArm;
    platform::Ref<platform::Object> leftLeg;
    platform::Ref<platform::Object> rightLeg;
    /// Strides per second while running, and the swing of legs and arms in degrees.
    float runRate = 1.6f;
    float runSwing = 42.0f;
    /// Forward lean while running, degrees.
    float runLean = 14.0f;
    /// Sways per second standing, and the swing of the arms in degrees.
    float idleRate = 0.6f;
    float idleSwing = 10.0f;

    void lateUpdate() override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    void Pose(bool running, float seconds);
    void Tint();
};

}  // namespace Tarvok::Content
