#pragma once
// A character moved by swipes or by the on-screen joystick, with a death that either plays an
// animation or swaps the animated model for a rag doll. A scene places it; nothing in the game
// creates it in code.
//
// States (movement_states.hpp, death.hpp): MoveWithSwipe, MoveWithJoystick (the transform
// walks), MoveWithJoystickRB (the rigid body walks too), FloatWithJoystick (turns smoothly
// towards the stick and glides), Death.
#include <cstdint>
#include <memory>

#include "core/states/state_machine.hpp"
#include "platform/animation/animator.hpp"
#include "platform/animation/nav_agent.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "tools/joystick/variable_joystick.hpp"

namespace Tarvok::Tools::Player {

class PlayerMovementController
    : public platform::ComponentOf<PlayerMovementController, States::StateMachine> {
public:
    enum class MoveTypes : int32_t { Swipe = 0, JoystickWalk = 1, JoystickFloat = 2 };

    /// Which movement state starts.
    MoveTypes moveType = MoveTypes::Swipe;
    /// World units per second (joystick states).
    float speed = 1.0f;
    /// Largest distance of the local x from 0 under swipe control.
    float swipeClamp = 3.0f;
    /// Walk with the rigid body instead of moving the transform only; death then also makes
    /// the body kinematic while dead.
    bool moveWithPhsyics = false;
    /// Turning rate of the floating joystick state (fraction of the turn per second).
    float rotationSpeed = 5.0f;
    /// Switches the navigation agent on (it keeps the character on its walkable area).
    bool limitWithNavmesh = false;
    /// Death swaps the animated model for the rag doll instead of firing "Die".
    bool dieWithRagdoll = false;
    /// The animated model: float "Speed", triggers "Die" and "Recover".
    platform::Ref<platform::Animator> animator;
    /// The rag doll, inactive while alive. Its hierarchy pairs with the animated model's by
    /// name in hierarchy order (see CopyPose in death.hpp).
    platform::Ref<platform::Object> ragdoll;
    platform::Ref<platform::NavAgent> navMesh;
    platform::Ref<platform::Rigidbody> rb;
    platform::Ref<Joystick::VariableJoystick> joystick;
    platform::Ref<platform::Collider> playerCollider;

    /// A fresh movement state for `moveType` (null for a value outside the enumeration).
    std::shared_ptr<States::State> CreateMovementState();
    /// Dies: a Death state with every rag doll body kinematic first. Dying while dead does
    /// nothing (a second death would revive the model for an instant).
    void Die();
    /// Back from death into the movement state of `moveType`; nothing while alive.
    void Revive();
    bool IsDead() const;
    /// Sets `moveType` and, while alive, changes to a fresh state of it (also for the same
    /// type, so a changed `moveWithPhsyics` takes effect).
    void SetMoveType(MoveTypes type);

    void awake() override;
    void start() override;
    void visitFields(platform::FieldVisitor& v) override;

    /// Set once a rag doll mismatch has been logged, so it is logged once.
    bool ragdollMismatchLogged = false;
};

/// "Swipe", "JoystickWalk", "JoystickFloat".
const char* MoveTypeName(PlayerMovementController::MoveTypes type);

}  // namespace Tarvok::Tools::Player
