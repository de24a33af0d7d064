#pragma once
// The tutorial of the one gesture beyond steering: at the first placement stop a hand glides
// between the first card parked there and the first grid cell the player gained, and the
// complete button stays hidden, until the user's first card swap ends it for good ("Tutorial
// Finished" in the store).
//
// When the hand cannot be placed (no card reached the stop, the player gained no grid cell, or
// there are not two cards to swap) there is no hand: the complete button stays, and the
// tutorial is not recorded as done, so a later stop can still teach it.
#include <memory>

#include "core/states/state.hpp"
#include "core/states/state_machine.hpp"
#include "platform/routine/routine.hpp"
#include "platform/tween/tween_system.hpp"

namespace Tarvok::Tutorial {

class TutorialSM : public platform::ComponentOf<TutorialSM, Tools::States::StateMachine> {
public:
    /// The tutorial of the current scene.
    static platform::Ref<TutorialSM> instance;

    /// The hand's template.
    platform::Ref<platform::Object> finger;
    /// The first card that reached the placement stop, and the first grid cell of the level.
    platform::Ref<platform::Object> firstCard;
    platform::Ref<platform::Object> firstGrid;

    /// Whether the hand can teach now: both ends are set and two cards can be swapped.
    bool CanTeach() const;
    /// The hint is running (EnableFinger is the current state).
    bool Running() const;

    void awake() override;
    void onDestroy() override;
    void visitFields(platform::FieldVisitor& v) override;
};

/// The hand hint. Hides the complete button; a second later the hand appears on the first
/// card and glides to the first grid cell and back, a second each way, until the state stops.
class EnableFinger : public Tools::States::State {
public:
    explicit EnableFinger(TutorialSM& tutorial) : tutorial(tutorial) {}
    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;
    void OnDestroyed() override;

    platform::Object* Finger() const { return finger.get(); }

private:
    platform::Routine FingerRoutine();
    void Drag();
    void Clear();

    TutorialSM& tutorial;
    platform::TweenHandle dragTween;
    platform::Ref<platform::Object> finger;
    platform::RoutineHandle routine_;
    /// False when the hint could not teach: its end is then not recorded.
    bool taught_ = true;
    /// Set when the hint cannot teach: the next update ends it.
    bool giveUp_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// Idle states of the tutorial; nothing enters them.
class Jump : public Tools::States::State {
public:
    explicit Jump(TutorialSM& tutorial) : tutorial(tutorial) {}
    void OnStart() override {}
    void OnUpdate() override {}
    void OnStop() override {}

private:
    [[maybe_unused]] TutorialSM& tutorial;
};

class Run : public Tools::States::State {
public:
    explicit Run(TutorialSM& tutorial) : tutorial(tutorial) {}
    void OnStart() override {}
    void OnUpdate() override {}
    void OnStop() override {}

private:
    [[maybe_unused]] TutorialSM& tutorial;
};

}  // namespace Tarvok::Tutorial
