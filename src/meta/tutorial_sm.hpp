#pragma once
// The tutorial of the one gesture beyond steering: at the first placement stop a hand glides
// from the first card parked there to the first grid cell the player gained, and the complete
// button stays hidden, until the user's first card swap ends it for good ("TutorialFinished"
// in the store). Once a card lies on a cell the hand shows the move that ends it: from a card
// still parked (else another card) onto an occupied cell, with a caption in the HUD.
//
// Whenever no swap can be made (fewer than two cards among the stop's slots and the weapon's
// cells) there is no hand and the complete button shows at once; the tutorial is then not
// recorded as done, so a later stop can still teach it.
#include <memory>

#include "core/states/state.hpp"
#include "core/states/state_machine.hpp"
#include "platform/routine/routine.hpp"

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
    /// The HUD caption shown with the swap hint ("Drop onto a card to swap").
    platform::Ref<platform::Object> caption;

    /// Whether a swap can be made at the stop the player is in: two cards among its slots and
    /// the weapon's cells.
    bool CanTeach() const;
    /// The hint is running (EnableFinger is the current state).
    bool Running() const;

    void awake() override;
    void onDestroy() override;
    void visitFields(platform::FieldVisitor& v) override;
};

/// The hand hint. Hides the complete button; a second later the hand appears above the card
/// to move and glides to the drop target and back, a second each way, hovering above each end
/// and turned to the camera, until the state stops.
class EnableFinger : public Tools::States::State {
public:
    explicit EnableFinger(TutorialSM& tutorial) : tutorial(tutorial) {}
    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;
    void OnDestroyed() override;

    platform::Object* Finger() const { return finger.get(); }
    /// The ends of the glide: the card to move and the target it should be dropped on. Empty
    /// before the hand shows.
    platform::Object* Source() const { return from_.get(); }
    platform::Object* Target() const { return to_.get(); }
    /// True once the hint shows the swap (a card lies on a cell).
    bool ShowsSwap() const { return swap_; }

private:
    struct Ends {
        platform::Object* from = nullptr;
        platform::Object* to = nullptr;
        bool swap = false;
    };
    /// The move to show now; none when no swap can be made.
    Ends Choose() const;
    platform::Routine FingerRoutine();
    void Place();
    void Clear();

    TutorialSM& tutorial;
    platform::Ref<platform::Object> finger;
    platform::Ref<platform::Object> from_;
    platform::Ref<platform::Object> to_;
    bool swap_ = false;
    /// Time into the current glide, in seconds; even glides go from the card to the target.
    float glide_ = 0.0f;
    int leg_ = 0;
    platform::RoutineHandle routine_;
    /// False when the hint could not teach: its end is then not recorded.
    bool taught_ = true;
    /// Set when the hint cannot teach: the next update ends it.
    bool giveUp_ = false;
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
