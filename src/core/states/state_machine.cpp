/*
 * Runs one state at a time and passes the component's callbacks on to it. ChangeState() and
 * RevertState() are what call OnStop and OnStart; the engine callbacks go through forward(), which
 * does nothing without a current state. A callback may switch states, and the next callback then
 * reaches the new one.
 */
#include "core/states/state_machine.hpp"

#include <typeinfo>

namespace Tarvok::Tools::States {

// typeid sees through the reference to the object's real class, because State has virtual
// functions.
const char* StateClassName(const State& state) {
    return platform::detail::demangledName(typeid(state).name());
}

void StateMachine::ChangeState(std::shared_ptr<State> newState) {
    // Compared by object, not by class, so a new instance of the same class does restart. From A
    // to B the order is A.OnStop, then the fields, then B.OnStart; an empty newState only stops A.
    if (newState == currentState) return;
    if (std::shared_ptr<State> old = currentState) old->OnStop();
    // The stopping state may itself have changed the machine: keep what it left.
    previousState = currentState;
    currentState = newState;
    if (newState) newState->OnStart();
}

// From current B and previous A, B stops and A starts, and previousState is still A. A second call
// therefore stops and starts A again. With no previous state the machine ends up empty.
void StateMachine::RevertState() {
    if (std::shared_ptr<State> old = currentState) old->OnStop();
    currentState = previousState;
    if (std::shared_ptr<State> now = currentState) now->OnStart();
}

const char* StateMachine::StateName() const {
    return currentState ? StateClassName(*currentState) : nullptr;
}

std::string StateMachine::CurrentStateName() const {
    return currentState ? StateClassName(*currentState) : "Empty";
}

std::string StateMachine::PrevStateName() const {
    return previousState ? StateClassName(*previousState) : "Empty";
}

void StateMachine::update() {
    forward([](State& s) { s.OnUpdate(); });
}
void StateMachine::fixedUpdate() {
    forward([](State& s) { s.OnFixedUpdate(); });
}
void StateMachine::lateUpdate() {
    forward([](State& s) { s.OnLateUpdate(); });
}
void StateMachine::onTriggerEnter(platform::Collider& other) {
    forward([&](State& s) { s.OnOverlapBegin(other); });
}
void StateMachine::onTriggerStay(platform::Collider& other) {
    forward([&](State& s) { s.OnOverlapStay(other); });
}
// Goes to the state that is current at the exit, which may not have had the matching
// OnOverlapBegin.
void StateMachine::onTriggerExit(platform::Collider& other) {
    forward([&](State& s) { s.OnOverlapEnd(other); });
}
void StateMachine::onCollisionEnter(const platform::Collision& c) {
    forward([&](State& s) { s.OnContactBegin(c); });
}
void StateMachine::onCollisionStay(const platform::Collision& c) {
    forward([&](State& s) { s.OnContactStay(c); });
}
void StateMachine::onCollisionExit(const platform::Collision& c) {
    forward([&](State& s) { s.OnContactEnd(c); });
}
void StateMachine::onPointerDown() {
    forward([](State& s) { s.OnPointerPressed(); });
}
void StateMachine::onPointerDrag() {
    forward([](State& s) { s.OnPointerDragged(); });
}
void StateMachine::onPointerEnter() {
    forward([](State& s) { s.OnPointerEntered(); });
}
void StateMachine::onPointerExit() {
    forward([](State& s) { s.OnPointerExited(); });
}
void StateMachine::onPointerHover() {
    forward([](State& s) { s.OnPointerHovered(); });
}
void StateMachine::onPointerUp() {
    forward([](State& s) { s.OnPointerReleased(); });
}
void StateMachine::onPointerClick() {
    forward([](State& s) { s.OnPointerClicked(); });
}
void StateMachine::onDisable() {
    forward([](State& s) { s.OnDisabled(); });
}
// OnStop is not called here, so cleanup that a state needs at destruction belongs in OnDestroyed.
void StateMachine::onDestroy() {
    forward([](State& s) { s.OnDestroyed(); });
}

}  // namespace Tarvok::Tools::States
