/*
 * Chooses the state object that drives the character and replaces it on request; the moving and
 * dying themselves happen in the states. start() installs the first one, and Die, Revive and
 * SetMoveType each hand a new one to ChangeState. Settings that a state copies when made therefore
 * take effect only at the next change.
 */
#include "tools/player/player_movement_controller.hpp"

#include <memory>

#include "tools/player/death.hpp"
#include "tools/player/movement_states.hpp"

namespace Tarvok::Tools::Player {

const char* MoveTypeName(PlayerMovementController::MoveTypes type) {
    using M = PlayerMovementController::MoveTypes;
    switch (type) {
        case M::Swipe:
            return "Swipe";
        case M::JoystickWalk:
            return "JoystickWalk";
        case M::JoystickFloat:
            return "JoystickFloat";
    }
    // Reached by a value that is no enumerator, such as 7 cast to the type.
    return "Unknown";
}

std::shared_ptr<States::State> PlayerMovementController::CreateMovementState() {
    switch (moveType) {
        case MoveTypes::Swipe:
            return std::make_shared<MoveWithSwipe>(*this);
        case MoveTypes::JoystickWalk:
            if (moveWithPhsyics) return std::make_shared<MoveWithJoystickRB>(*this);
            return std::make_shared<MoveWithJoystick>(*this);
        case MoveTypes::JoystickFloat:
            return std::make_shared<FloatWithJoystick>(*this);
    }
    return nullptr;
}

void PlayerMovementController::awake() {
    // Read at awake, so changing limitWithNavmesh later does not by itself switch the agent.
    if (platform::NavAgent* agent = navMesh.get()) agent->setEnabled(limitWithNavmesh);
}

void PlayerMovementController::start() {
    // An unknown moveType gives null, and then no state is started.
    if (auto state = CreateMovementState()) ChangeState(std::move(state));
}

bool PlayerMovementController::IsDead() const {
    // Death is told by the type of the current state, with no flag to keep in step. The cast of a
    // null state is null, so a character without a state counts as alive.
    return dynamic_cast<const Death*>(currentState.get()) != nullptr;
}

void PlayerMovementController::Die() {
    if (IsDead()) return;
    // The state's construction makes every rag doll body kinematic.
    ChangeState(std::make_shared<Death>(*this));
}

void PlayerMovementController::Revive() {
    if (!IsDead()) return;
    ChangeState(CreateMovementState());
}

void PlayerMovementController::SetMoveType(MoveTypes type) {
    // Stored before the check, so a type chosen while dead is the one Revive uses.
    moveType = type;
    if (IsDead()) return;
    ChangeState(CreateMovementState());
}

void PlayerMovementController::visitFields(platform::FieldVisitor& v) {
    v.field("moveType", moveType);
    v.field("speed", speed);
    v.field("swipeClamp", swipeClamp);
    v.field("moveWithPhsyics", moveWithPhsyics);
    v.field("rotationSpeed", rotationSpeed);
    v.field("limitWithNavmesh", limitWithNavmesh);
    v.field("dieWithRagdoll", dieWithRagdoll);
    v.field("animator", animator);
    v.field("ragdoll", ragdoll);
    v.field("navMesh", navMesh);
    v.field("rb", rb);
    v.field("joystick", joystick);
    v.field("playerCollider", playerCollider);
}

}  // namespace Tarvok::Tools::Player
