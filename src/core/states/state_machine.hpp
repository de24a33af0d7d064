#pragma once
// A component that holds one current state and forwards the engine's callbacks to it.
// Enabling, awakening and start are not forwarded; subclasses add their own.
#include <memory>
#include <string>

#include "core/states/state.hpp"
#include "platform/scene/component.hpp"

namespace Tarvok::Tools::States {

class StateMachine : public platform::ComponentOf<StateMachine> {
public:
    StateMachine() = default;
    /// A copy starts empty: states belong to one machine.
    StateMachine(const StateMachine& other) : ComponentOf(other) {}

    /// Switches to `newState` (may be empty). Changing to the current object does nothing.
    void ChangeState(std::shared_ptr<State> newState);
    /// Goes back to the previous state; afterwards both fields hold the same state.
    void RevertState();

    /// Class name of the current state; null when there is none.
    const char* StateName() const;
    /// Class name of the current state, or "Empty".
    std::string CurrentStateName() const;
    /// Class name of the previous state, or "Empty".
    std::string PrevStateName() const;

    const std::shared_ptr<State>& currentStateObject() const { return currentState; }
    const std::shared_ptr<State>& previousStateObject() const { return previousState; }

    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerStay(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;
    void onCollisionEnter(const platform::Collision& collision) override;
    void onCollisionStay(const platform::Collision& collision) override;
    void onCollisionExit(const platform::Collision& collision) override;
    void onPointerDown() override;
    void onPointerDrag() override;
    void onPointerEnter() override;
    void onPointerExit() override;
    void onPointerHover() override;
    void onPointerUp() override;
    void onPointerClick() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    std::shared_ptr<State> currentState;
    std::shared_ptr<State> previousState;

private:
    template <class F>
    void forward(F&& f) {
        // Hold the state while it runs: it may replace itself.
        if (std::shared_ptr<State> s = currentState) f(*s);
    }
};

/// The simple class name of a state ("Move", "Idle").
const char* StateClassName(const State& state);

}  // namespace Tarvok::Tools::States
