#pragma once
// The joystick of the movement kit, in three kinds:
//   Fixed     the ring stays where it was placed; a press on the ring takes it.
//   Floating  the ring is hidden until a press anywhere in the zone, appears centred there,
//             stays there while the finger moves, and hides again when it lifts.
//   Dynamic   as Floating, but once the finger is more than moveThreshold ring radii from the
//             centre the ring follows it, so the input never needs to travel back.
#include <cstdint>

#include "tools/joystick/joystick.hpp"

namespace Tarvok::Tools::Joystick {

enum class JoystickType : int32_t { Fixed = 0, Floating = 1, Dynamic = 2 };

/// "Fixed", "Floating", "Dynamic".
const char* JoystickTypeName(JoystickType type);

class VariableJoystick : public platform::ComponentOf<VariableJoystick, Joystick> {
public:
    /// Dynamic only: how far, in ring radii, the finger may go before the ring follows it
    /// (values below 0 count as 0).
    float moveThreshold = 1.0f;
    JoystickType joystickType = JoystickType::Fixed;

    /// Switches the kind; a fixed ring goes back to where it was placed.
    void SetMode(JoystickType type);

    void awake() override;
    void onEnable() override;
    void visitFields(platform::FieldVisitor& v) override;

protected:
    bool AcceptsPress(const platform::Vec2& screen) const override;
    void OnPress(const platform::Vec2& screen) override;
    void OnRelease() override;
    void HandleInput(platform::Vec2 offset, float radiusPixels) override;

private:
    platform::Vec2 fixedPosition_{0.0f};  // the ring's authored anchored position
    bool placed_ = false;
};

}  // namespace Tarvok::Tools::Joystick
