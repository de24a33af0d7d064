/*
 * Moves the character by finger swipe or by on-screen joystick, one state for each way of moving.
 * The swipe state is driven by a finger callback that lives from OnStart until OnStop or
 * OnDestroyed. The joystick states instead read the stick on their updates, show the joystick when
 * they start and hide it when they stop. They also pass the stick's length to the animator as
 * "Speed", so the animation follows how far the stick is pushed.
 */
#include "tools/player/movement_states.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "tools/player/player_movement_controller.hpp"

namespace Tarvok::Tools::Player {

using platform::Vec2;
using platform::Vec3;

namespace {

// A missing joystick reads as a centred stick, so callers need no null check.
Vec2 Stick(const platform::Ref<Joystick::VariableJoystick>& joystick) {
    const Joystick::VariableJoystick* j = joystick.get();
    return j ? Vec2(j->Horizontal(), j->Vertical()) : Vec2(0.0f);
}

void SetJoystickActive(const platform::Ref<Joystick::VariableJoystick>& joystick, bool active) {
    if (Joystick::VariableJoystick* j = joystick.get()) j->object().setActive(active);
}

void SetSpeed(const platform::Ref<platform::Animator>& animator, float value) {
    if (platform::Animator* a = animator.get()) a->setFloat("Speed", value);
}

/// The four steps of a joystick walk: face the stick, move along it, tell the animator.
void Walk(PlayerMovementController& player, const platform::Ref<platform::Animator>& animator,
          const Vec2& stick) {
    platform::Node& node = player.node();
    const Vec3 direction(stick.x, 0.0f, stick.y);
    node.lookAt(node.position() + direction);  // no turn for a centred stick
    const float dt = player.engine().time().deltaTime;
    // The stick's length scales the step: speed 5, a half-pushed stick and a 0.02 s frame give 5 *
    // 0.5 * 0.02 = 0.05 units.
    node.setPosition(node.position() + direction * player.speed * dt);
    SetSpeed(animator, glm::length(stick));
}

}  // namespace

// --- MoveWithSwipe ------------------------------------------------------------------------

void MoveWithSwipe::OnStart() {
    // Drops an earlier subscription, so starting twice does not handle each finger update twice.
    Unsubscribe();
    // The callback captures this, so it must be removed before the state goes away. The player is
    // the owner that Unsubscribe names to remove it.
    player.engine().input().onFingerUpdate.add(
        [this](const platform::Finger& f) { HandleFinger(f); },
        platform::Ref<PlayerMovementController>(player));
    subscribed_ = true;
}

void MoveWithSwipe::Unsubscribe() {
    if (!subscribed_) return;
    player.engine().input().onFingerUpdate.removeOwner(
        platform::Ref<PlayerMovementController>(player).base());
    subscribed_ = false;
}

void MoveWithSwipe::OnStop() {
    Unsubscribe();
}

// Covers a state destroyed without a stop; after OnStop, subscribed_ is already false and this
// does nothing.
void MoveWithSwipe::OnDestroyed() {
    Unsubscribe();
}

void MoveWithSwipe::HandleFinger(const platform::Finger& finger) {
    platform::Node& node = player.node();
    Vec3 p = node.localPosition();
    const float dt = player.engine().time().deltaTime;
    const float x = p.x + finger.screenDelta.x * dt;
    if (!std::isfinite(x)) return;  // a broken reading moves nothing
    // std::clamp needs its low bound not above its high one, so a negative swipeClamp counts as 0
    // and holds x at 0. With a limit of 3, x at 2.9 and a delta of 20 over 0.02 s give 3.3, which
    // is stored as 3.
    const float limit = std::max(player.swipeClamp, 0.0f);
    p.x = std::clamp(x, -limit, limit);
    node.setLocalPosition(p);
}

// --- MoveWithJoystick ---------------------------------------------------------------------

MoveWithJoystick::MoveWithJoystick(PlayerMovementController& owner)
    : player(owner), animator(owner.animator), joystick(owner.joystick) {}

void MoveWithJoystick::OnStart() {
    SetJoystickActive(joystick, true);
}

void MoveWithJoystick::OnUpdate() {
    Walk(player, animator, Stick(joystick));
}

void MoveWithJoystick::OnStop() {
    SetJoystickActive(joystick, false);
}

// --- MoveWithJoystickRB -------------------------------------------------------------------

MoveWithJoystickRB::MoveWithJoystickRB(PlayerMovementController& owner)
    : player(owner),
      animator(owner.animator),
      joystick(owner.joystick),
      rb(owner.rb),
      playerCollider(owner.playerCollider) {}

void MoveWithJoystickRB::OnStart() {
    SetJoystickActive(joystick, true);
    // The body has to be dynamic for the velocity set in OnFixedUpdate to carry it, and the
    // collider solid for the floor to hold it.
    if (platform::Rigidbody* body = rb.get()) body->isKinematic = false;
    if (platform::Collider* c = playerCollider.get()) c->setTrigger(false);
}

void MoveWithJoystickRB::OnUpdate() {
    Walk(player, animator, Stick(joystick));
}

void MoveWithJoystickRB::OnFixedUpdate() {
    const Vec2 stick = Stick(joystick);
    if (platform::Rigidbody* body = rb.get()) {
        const Vec3 v = body->velocity();
        // The stick sets only x and z; y keeps its current velocity, so gravity goes on acting.
        body->setVelocity({stick.x * player.speed, v.y, stick.y * player.speed});
    }
    SetSpeed(animator, glm::length(stick));
}

void MoveWithJoystickRB::OnStop() {
    SetJoystickActive(joystick, false);
    // Sets fixed values rather than restoring what OnStart found: the body is left kinematic and
    // its collider a trigger.
    if (platform::Rigidbody* body = rb.get()) body->isKinematic = true;
    if (platform::Collider* c = playerCollider.get()) c->setTrigger(true);
}

// --- FloatWithJoystick --------------------------------------------------------------------

FloatWithJoystick::FloatWithJoystick(PlayerMovementController& owner)
    : player(owner),
      animator(owner.animator),
      joystick(owner.joystick),
      rotationSpeed(owner.rotationSpeed) {}

void FloatWithJoystick::OnStart() {
    SetJoystickActive(joystick, true);
}

void FloatWithJoystick::OnUpdate() {
    const Vec2 stick = Stick(joystick);
    const float m = glm::length(stick);
    SetSpeed(animator, m);
    // Speed has already been reported, so the animator still follows a barely moved stick while
    // the character keeps its place and facing.
    if (m < kFloatDeadZone) return;

    platform::Node& node = player.node();
    const float dt = player.engine().time().deltaTime;
    // The share of the remaining turn made in this frame: rotationSpeed 10 at 0.02 s gives 0.2, so
    // 18 of 90 degrees. The upper bound keeps a long frame from turning past the stick.
    const float t = std::clamp(rotationSpeed * dt, 0.0f, 1.0f);
    // A step of the turn from the facing to the stick, as a rotation: a blend of the two
    // directions stays on their line, so a stick straight behind would never turn the character.
    const platform::Quat towards = platform::lookRotation(Vec3(stick.x, 0.0f, stick.y));
    node.setRotation(glm::normalize(glm::slerp(node.rotation(), towards, t)));
    // Moves along the new facing, not along the stick, so the path curves until the turn is
    // complete.
    node.setPosition(node.position() + node.forward() * dt * player.speed * m);
}

void FloatWithJoystick::OnStop() {
    SetJoystickActive(joystick, false);
}

}  // namespace Tarvok::Tools::Player
