/*
 * Adds the three ring behaviours to the base joystick through its virtual hooks. The placement
 * stored in awake is what SetMode restores for a fixed ring; the other kinds move the ring to the
 * press and show it only while held.
 */
#include "tools/joystick/variable_joystick.hpp"

#include <algorithm>

#include "platform/scene/object.hpp"

namespace Tarvok::Tools::Joystick {

using platform::Vec2;

const char* JoystickTypeName(JoystickType type) {
    switch (type) {
        case JoystickType::Fixed:
            return "Fixed";
        case JoystickType::Floating:
            return "Floating";
        case JoystickType::Dynamic:
            return "Dynamic";
    }
    return "Fixed";
}

void VariableJoystick::awake() {
    if (platform::RectNode* ring = background.get()) {
        fixedPosition_ = ring->anchoredPosition;
        // Stays false without a ring, so SetMode never moves a ring assigned later to an
        // unrecorded position.
        placed_ = true;
    }
}

void VariableJoystick::onEnable() {
    Joystick::onEnable();
    // Also hides a floating or dynamic ring that was left visible when the joystick was switched
    // off mid-drag.
    SetMode(joystickType);
}

void VariableJoystick::SetMode(JoystickType type) {
    joystickType = type;
    if (type == JoystickType::Fixed) {
        if (platform::RectNode* ring = background.get(); ring && placed_)
            ring->anchoredPosition = fixedPosition_;
        ShowRing(true);
    } else {
        ShowRing(IsPressed());
    }
}

bool VariableJoystick::AcceptsPress(const Vec2& screen) const {
    if (!Joystick::AcceptsPress(screen)) return false;
    if (joystickType != JoystickType::Fixed) return true;
    // A fixed ring is taken on the ring only.
    const float radius = RingRadius();
    // The test is a circle in pixels, so the corners of the ring's rectangle do not count.
    return radius > 0.0f && glm::length(screen - RingCenter()) <= radius;
}

void VariableJoystick::OnPress(const Vec2& screen) {
    if (joystickType == JoystickType::Fixed) return;
    MoveRingTo(screen);
    ShowRing(true);
}

void VariableJoystick::OnRelease() {
    if (joystickType != JoystickType::Fixed) ShowRing(false);
}

void VariableJoystick::HandleInput(Vec2 offset, float radiusPixels) {
    const float threshold = std::max(moveThreshold, 0.0f);
    const float magnitude = glm::length(offset);
    if (joystickType == JoystickType::Dynamic && magnitude > threshold) {
        // The ring is dragged along so that the finger stays at the threshold.
        const Vec2 direction = offset / magnitude;
        // With threshold 1, an offset of length 1.5 and a radius of 100 pixels, the ring moves 50
        // pixels towards the finger and the offset is cut to length 1.
        MoveRingTo(RingCenter() + direction * (magnitude - threshold) * radiusPixels);
        offset = direction * threshold;
    }
    Joystick::HandleInput(offset, radiusPixels);
}

void VariableJoystick::visitFields(platform::FieldVisitor& v) {
    Joystick::visitFields(v);
    v.field("moveThreshold", moveThreshold);
    v.field("joystickType", joystickType);
}

}  // namespace Tarvok::Tools::Joystick
