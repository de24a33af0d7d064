#pragma once
// An on-screen joystick: a ring (the background) with a knob (the handle) that a finger drags.
//
// The joystick sits on a UI element whose RectNode is its touch zone. A finger that goes down
// in the zone (and, for a joystick whose ring stays put, on the ring), and not on some other
// UI control drawn there, takes the joystick until it is lifted; other fingers are ignored
// meanwhile. Its input is where the finger is relative to the ring's centre, in ring radii
// (the radius is half the ring's smaller side), kept within the unit circle:
//   - axisOptions keeps only the horizontal or the vertical part, or both;
//   - input shorter than deadZone reads as 0;
//   - the handle shows the input, at most handleRange ring radii from the centre.
// Horizontal and Vertical are the two parts, each in [-1, 1], and 0 once the finger is lifted
// or the joystick is switched off (its object deactivated).
//
// Fingers come from the engine's input (the window's mouse is a finger there too), so scripts
// and tests drive the joystick as a user does.
#include <cstdint>

#include "platform/input/input.hpp"
#include "platform/math/types.hpp"
#include "platform/scene/component.hpp"
#include "platform/ui/rect_node.hpp"

namespace Tarvok::Tools::Joystick {

enum class AxisOptions : int32_t { Both = 0, Horizontal = 1, Vertical = 2 };

class Joystick : public platform::ComponentOf<Joystick> {
public:
    /// How far the handle travels at full input, in ring radii.
    float handleRange = 1.0f;
    /// Input shorter than this, in ring radii (0..1), reads as 0.
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    /// The ring; its centre is the joystick's centre.
    platform::Ref<platform::RectNode> background;
    /// The knob, a child of the ring centred on it.
    platform::Ref<platform::RectNode> handle;

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    platform::Vec2 Direction() const { return input_; }
    /// A finger holds the joystick.
    bool IsPressed() const { return pressed_; }
    /// The id of the finger that holds it (meaningful while pressed).
    int FingerId() const { return finger_; }

    void onEnable() override;
    void onDisable() override;
    void visitFields(platform::FieldVisitor& v) override;

protected:
    /// Whether a finger going down at `screen` (in the zone) may take the joystick.
    virtual bool AcceptsPress(const platform::Vec2& screen) const;
    /// The finger took the joystick at `screen`.
    virtual void OnPress(const platform::Vec2& screen);
    /// The finger lifted (or the joystick went off).
    virtual void OnRelease();
    /// Turns the raw offset (ring radii, axis options applied) into the input; `radius` is
    /// the ring's radius in pixels. Moving the ring (a joystick that follows the finger) is
    /// done here.
    virtual void HandleInput(platform::Vec2 offset, float radiusPixels);

    /// The ring's centre and radius on the screen, in pixels (radius 0 without a ring).
    platform::Vec2 RingCenter() const;
    float RingRadius() const;
    /// Moves the ring so that its centre is at `screen`.
    void MoveRingTo(const platform::Vec2& screen);
    /// Shows or hides the ring (and its handle).
    void ShowRing(bool show);

    platform::Vec2 input_{0.0f};

private:
    void FingerDown(const platform::Finger& f);
    void FingerMoved(const platform::Finger& f);
    void FingerUp(const platform::Finger& f);
    void Drag(const platform::Vec2& screen);
    void PlaceHandle();
    void Release();

    bool pressed_ = false;
    bool listening_ = false;
    int finger_ = 0;
};

}  // namespace Tarvok::Tools::Joystick
