/*
 * Turns finger events into a direction inside the unit circle and moves the handle to show it.
 * While enabled, the component listens to three input events; an accepted press stores the
 * finger's id, and events with another id are then ignored. The press and each later move go
 * through Drag, which measures the offset in ring radii, lets the virtual HandleInput set input_
 * and then places the handle.
 */
#include "tools/joystick/joystick.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/ui/ui_graphic.hpp"
#include "platform/ui/ui_raycaster.hpp"

namespace Tarvok::Tools::Joystick {

using platform::Finger;
using platform::Vec2;

void Joystick::onEnable() {
    // Without this check a repeated enable would add the handlers twice, and each finger event
    // would be handled twice.
    if (listening_) return;
    auto& input = engine().input();
    const platform::Ref<Joystick> self(this);
    // The owner passed here is what onDisable gives to removeOwner, so the two must match.
    input.onFingerDown.add([this](const Finger& f) { FingerDown(f); }, self);
    input.onFingerUpdate.add([this](const Finger& f) { FingerMoved(f); }, self);
    input.onFingerUp.add([this](const Finger& f) { FingerUp(f); }, self);
    listening_ = true;
}

void Joystick::onDisable() {
    if (listening_) {
        auto& input = engine().input();
        const platform::RefBase self = platform::Ref<Joystick>(this).base();
        input.onFingerDown.removeOwner(self);
        input.onFingerUpdate.removeOwner(self);
        input.onFingerUp.removeOwner(self);
        listening_ = false;
    }
    // Switched off mid-drag: nothing holds it any more. The ring is left as it is; switching
    // on again shows it as its kind wants.
    pressed_ = false;
    // Cleared before PlaceHandle, which computes the handle's place from input_ and so returns it
    // to the centre.
    input_ = Vec2(0.0f);
    PlaceHandle();
}

bool Joystick::AcceptsPress(const Vec2& screen) const {
    const platform::RectNode* zone = getComponent<platform::RectNode>();
    if (zone == nullptr || !zone->containsScreenPoint(screen)) return false;
    // Another control drawn over the zone (a button) keeps its press.
    if (platform::UIGraphic* hit = platform::raycastUI(scene(), screen)) {
        const platform::Object& o = hit->object();
        // A hit on the joystick's own object or on one of its descendants, such as a ring placed
        // under it, does not block the press.
        if (&o != &object() && !o.isChildOf(object())) return false;
    }
    return true;
}

void Joystick::OnPress(const Vec2&) {}

void Joystick::OnRelease() {}

void Joystick::FingerDown(const Finger& f) {
    if (pressed_ || !isActiveAndEnabled() || !AcceptsPress(f.screenPosition)) return;
    pressed_ = true;
    finger_ = f.id;
    // OnPress comes before Drag because an override may move the ring, and Drag measures from the
    // ring's centre.
    OnPress(f.screenPosition);
    Drag(f.screenPosition);
}

void Joystick::FingerMoved(const Finger& f) {
    if (pressed_ && f.id == finger_ && f.phase != platform::FingerPhase::Ended)
        Drag(f.screenPosition);
}

void Joystick::FingerUp(const Finger& f) {
    if (pressed_ && f.id == finger_) Release();
}

void Joystick::Drag(const Vec2& screen) {
    const float radius = RingRadius();
    // Without a ring the radius is 0; leaving here avoids dividing by it.
    if (!(radius > 0.0f)) {
        input_ = Vec2(0.0f);
        return;
    }
    // With the centre at (200, 200), a radius of 100 and the finger at (260, 120) this is (0.6,
    // -0.8); Horizontal then leaves (0.6, 0).
    Vec2 offset = (screen - RingCenter()) / radius;
    if (axisOptions == AxisOptions::Horizontal) offset.y = 0.0f;
    if (axisOptions == AxisOptions::Vertical) offset.x = 0.0f;
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) offset = Vec2(0.0f);
    HandleInput(offset, radius);
    PlaceHandle();
}

void Joystick::HandleInput(Vec2 offset, float /*radiusPixels*/) {
    const float magnitude = glm::length(offset);
    // Input past the dead zone is not rescaled: with deadZone 0.2 a length of 0.19 reads 0 and 0.3
    // stays 0.3. Longer than 1, it is normalized, so (3, 4) becomes (0.6, 0.8).
    if (magnitude < deadZone || magnitude <= 0.0f) {
        input_ = Vec2(0.0f);
    } else if (magnitude > 1.0f) {
        input_ = offset / magnitude;
    } else {
        input_ = offset;
    }
    input_ = glm::clamp(input_, Vec2(-1.0f), Vec2(1.0f));
}

void Joystick::Release() {
    // The state is cleared first, so OnRelease already sees IsPressed() false and zero input.
    pressed_ = false;
    input_ = Vec2(0.0f);
    PlaceHandle();
    OnRelease();
}

void Joystick::PlaceHandle() {
    platform::RectNode* h = handle.get();
    if (h == nullptr) return;
    const float scale = h->canvasScale();
    // RingRadius is in pixels but anchoredPosition is in canvas units: 100 pixels at scale 2 are
    // 50 units, so input (0.6, -0.8) with handleRange 1 puts the handle at (30, -40).
    const float radiusUnits = scale > 0.0f ? RingRadius() / scale : 0.0f;
    h->anchoredPosition = input_ * radiusUnits * std::max(handleRange, 0.0f);
}

Vec2 Joystick::RingCenter() const {
    const platform::RectNode* ring = background.get();
    return ring ? ring->screenRect().center() : Vec2(0.0f);
}

float Joystick::RingRadius() const {
    const platform::RectNode* ring = background.get();
    if (ring == nullptr) return 0.0f;
    const Vec2 size = ring->screenRect().size;
    return std::max(0.0f, std::min(size.x, size.y) * 0.5f);
}

void Joystick::MoveRingTo(const Vec2& screen) {
    platform::RectNode* ring = background.get();
    if (ring == nullptr) return;
    const float scale = ring->canvasScale();
    if (!(scale > 0.0f)) return;
    ring->anchoredPosition += (screen - RingCenter()) / scale;
}

void Joystick::ShowRing(bool show) {
    if (platform::RectNode* ring = background.get()) ring->object().setActive(show);
}

void Joystick::visitFields(platform::FieldVisitor& v) {
    v.field("handleRange", handleRange);
    v.field("deadZone", deadZone);
    v.field("axisOptions", axisOptions);
    v.field("background", background);
    v.field("handle", handle);
}

}  // namespace Tarvok::Tools::Joystick
