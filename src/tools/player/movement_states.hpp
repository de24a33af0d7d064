#pragma once
// The movement states of PlayerMovementController. Each keeps its controller in `player`;
// the joystick states copy what they use from it when they are made.
#include "core/states/state.hpp"
#include "platform/animation/animator.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "tools/joystick/variable_joystick.hpp"

namespace Tarvok::Tools::Player {

class PlayerMovementController;

/// Each finger update moves the local x by the finger's screen movement (pixels) times the
/// frame time, within [-swipeClamp, swipeClamp]; y and z stay.
class MoveWithSwipe : public States::State {
public:
    explicit MoveWithSwipe(PlayerMovementController& owner) : player(owner) {}
    void OnStart() override;
    void OnUpdate() override {}
    void OnStop() override;
    void OnDestroyed() override;
    void HandleFinger(const platform::Finger& finger);

    PlayerMovementController& player;

private:
    void Unsubscribe();
    bool subscribed_ = false;
};

/// Walks the transform along the stick and faces where it walks.
class MoveWithJoystick : public States::State {
public:
    explicit MoveWithJoystick(PlayerMovementController& owner);
    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;

    PlayerMovementController& player;
    platform::Ref<platform::Animator> animator;
    platform::Ref<Joystick::VariableJoystick> joystick;
};

/// As MoveWithJoystick, with the rigid body solid and dynamic: the frame moves the transform
/// and every physics step sets the body's velocity as well.
class MoveWithJoystickRB : public States::State {
public:
    explicit MoveWithJoystickRB(PlayerMovementController& owner);
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnStop() override;

    PlayerMovementController& player;
    platform::Ref<platform::Animator> animator;
    platform::Ref<Joystick::VariableJoystick> joystick;
    platform::Ref<platform::Rigidbody> rb;
    platform::Ref<platform::Collider> playerCollider;
};

/// Turns the facing towards the stick, each frame by `rotationSpeed` x frame time of the
/// remaining turn (the shorter way round), and glides along the facing; input shorter than
/// kFloatDeadZone changes nothing, not even the facing.
class FloatWithJoystick : public States::State {
public:
    static constexpr float kFloatDeadZone = 0.05f;

    explicit FloatWithJoystick(PlayerMovementController& owner);
    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;

    PlayerMovementController& player;
    platform::Ref<platform::Animator> animator;
    platform::Ref<Joystick::VariableJoystick> joystick;
    float rotationSpeed;
};

}  // namespace Tarvok::Tools::Player
