/*
 * Poses the character by code each frame, reading the animator's state and speed and writing the
 * local transforms of named parts. The fall depends on the time spent in its state, the walk on a
 * phase carried from frame to frame.
 */
#include "content/kit/character_pose.hpp"

#include <algorithm>
#include <cmath>

#include "platform/animation/animator.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"

namespace Tarvok::Content {

using platform::Vec3;

namespace {

// A part that is not found is skipped, so a model may lack limbs.
void Turn(platform::Object& root, const char* path, const Vec3& degrees) {
    if (platform::Object* o = root.findChild(path)) o->node().setLocalEulerAngles(degrees);
}

}  // namespace

void CharacterPose::lateUpdate() {
    platform::Animator* animator = getComponent<platform::Animator>();
    if (animator == nullptr) return;
    platform::Object& root = object();
    platform::Object* hips = root.findChild("Hips");
    if (hips == nullptr) return;
    const float dt = engine().time().deltaTime;

    if (animator->state() == "Die") {
        // Falls backwards onto the floor.
        const float k = fallTime > 0.0f ? std::min(animator->stateTime() / fallTime, 1.0f) : 1.0f;
        // Fast at first, then slowing: halfway through the time the fall is at 0.75, with the hips
        // at 0.9 - 0.525 = 0.375.
        const float ease = 1.0f - (1.0f - k) * (1.0f - k);
        hips->node().setLocalPosition({0.0f, 0.9f - 0.7f * ease, -0.5f * ease});
        hips->node().setLocalEulerAngles({-85.0f * ease, 0.0f, 0.0f});
        Turn(root, "Hips/Spine/ArmL", {-150.0f * ease, 0.0f, -20.0f * ease});
        Turn(root, "Hips/Spine/ArmR", {-150.0f * ease, 0.0f, 20.0f * ease});
        Turn(root, "Hips/LegL", {10.0f * ease, 0.0f, -8.0f * ease});
        Turn(root, "Hips/LegR", {-10.0f * ease, 0.0f, 8.0f * ease});
        return;
    }
    const float speed = std::clamp(animator->getFloat("Speed"), 0.0f, 1.0f);
    // The phase moves on even at rest, but the swing is then zero, so the figure stands still.
    phase_ = std::fmod(phase_ + dt * stepRate * (0.4f + speed), 1.0f);
    const float s = std::sin(phase_ * 6.2831853f);
    const float a = swing * speed;
    // The absolute value lifts the hips twice per cycle, once for each leg's swing.
    hips->node().setLocalPosition({0.0f, 0.9f + 0.04f * speed * std::abs(s), 0.0f});
    // Clears the tilt left by a fall.
    hips->node().setLocalEulerAngles({0.0f, 0.0f, 0.0f});
    Turn(root, "Hips/LegL", {a * s, 0.0f, 0.0f});
    Turn(root, "Hips/LegR", {-a * s, 0.0f, 0.0f});
    // Each arm swings against the leg on its own side.
    Turn(root, "Hips/Spine/ArmL", {-a * s * 0.8f, 0.0f, -4.0f});
    Turn(root, "Hips/Spine/ArmR", {a * s * 0.8f, 0.0f, 4.0f});
}

void CharacterPose::visitFields(platform::FieldVisitor& v) {
    v.field("stepRate", stepRate);
    v.field("swing", swing);
    v.field("fallTime", fallTime);
}

}  // namespace Tarvok::Content
