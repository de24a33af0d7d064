/*
 * Runs a hand hint as a state of a small state machine. EnableFinger first asks CanTeach; if that
 * succeeds it hides the complete button and starts a routine that, after a delay, creates the hand
 * and lets Drag move it back and forth. Whatever ends the state goes through OnStop, which cleans
 * up, records the result if the hint could teach, and shows the button again. OnDestroyed only
 * cleans up.
 */
#include "meta/tutorial_sm.hpp"

#include "cards/drag_drop.hpp"
#include "cards/placement_stats.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "core/main/ui_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/store/settings_store.hpp"

namespace Tarvok::Tutorial {

using platform::Object;

platform::Ref<TutorialSM> TutorialSM::instance;

namespace {

constexpr float kFingerDelay = 1.0f;
constexpr float kGlideSeconds = 1.0f;
const platform::Vec3 kHover{0.0f, 0.18f, 0.0f};

void ShowCompleteButton(bool visible) {
    if (Main::UIManager* ui = Main::CORE::UI.get())
        if (Object* b = ui->completeButton.get()) b->setActive(visible);
}

}  // namespace

void TutorialSM::awake() {
    instance = platform::Ref<TutorialSM>(this);
}

void TutorialSM::onDestroy() {
    StateMachine::onDestroy();
    // The shared reference is cleared only if it still points here; a newer tutorial may have
    // replaced it in its own awake, and that one must stay reachable.
    if (instance.get() == this) instance.reset();
}

bool TutorialSM::Running() const {
    // The cast gives null both for no current state and for a state of another type, so either
    // counts as not running.
    return dynamic_cast<const EnableFinger*>(currentStateObject().get()) != nullptr;
}

bool TutorialSM::CanTeach() const {
    if (firstCard.empty() || firstGrid.empty()) return false;
    // Only a swap ends the hint: without two cards to swap it would never end.
    return scene().findObjectsOfType<Tools::DragDrop::Draggable>().size() >= 2;
}

void TutorialSM::visitFields(platform::FieldVisitor& v) {
    v.field("finger", finger);
    v.field("firstCard", firstCard);
    v.field("firstGrid", firstGrid);
}

// --- EnableFinger ----------------------------------------------------------------------------

void EnableFinger::OnStart() {
    tutorial.engine().log().info("EnableFinger");
    if (!tutorial.CanTeach()) {
        // Nothing to point at: the complete button stays, and the hint ends next frame
        // without counting as done.
        taught_ = false;
        // OnStart only raises the flag; the state change itself is left to OnUpdate, so the
        // machine is not asked to switch while it is still entering this state.
        giveUp_ = true;
        tutorial.engine().log().info(
            "EnableFinger: nothing to show, the hint waits for a later stop");
        return;
    }
    ShowCompleteButton(false);
    Tools::DragDrop::PlacementStats::Of(tutorial.scene()).tutorialShown = true;
    routine_ = tutorial.startRoutine(FingerRoutine());
}

void EnableFinger::OnUpdate() {
    if (giveUp_) tutorial.ChangeState(nullptr);
}

platform::Routine EnableFinger::FingerRoutine() {
    co_await platform::WaitSeconds{kFingerDelay};
    Object* card = tutorial.firstCard.get();
    Object* template_ = tutorial.finger.get();
    // The card and the cell are looked up again because either may have gone during the delay
    // since CanTeach accepted them.
    if (card == nullptr || tutorial.firstGrid.empty()) {
        taught_ = false;
        giveUp_ = true;
        co_return;
    }
    if (template_ == nullptr) co_return;  // no hand to show; the hint still waits for a swap
    Object& hand = tutorial.scene().instantiate(*template_, card->node().position(),
                                                platform::fromEuler({90.0f, 0.0f, 0.0f}));
    // The hand starts as a child of the card, and Drag relies on this to choose the cell as its
    // first goal.
    hand.setParent(card, true);
    hand.node().setLocalPosition(kHover);
    finger = platform::Ref<Object>(hand);
    Drag();
}

void EnableFinger::Drag() {
    Object* hand = finger.get();
    Object* card = tutorial.firstCard.get();
    Object* grid = tutorial.firstGrid.get();
    // If either end or the hand is gone, no new tween starts and the back-and-forth simply stops.
    if (hand == nullptr || card == nullptr || grid == nullptr) return;
    // The parent tells the direction: under the card the hand moves to the cell, otherwise back to
    // the card. The tween then runs to the same local hover offset, which now lies over the new
    // parent, and its completion calls Drag for the way back.
    hand->setParent(hand->parent() == card ? grid : card, true);
    std::weak_ptr<bool> alive = alive_;
    EnableFinger* self = this;
    dragTween = tutorial.engine()
                    .tweens()
                    .moveLocal(*hand, kHover, kGlideSeconds)
                    .onComplete([alive, self] {
                        // Clear drops the only owner of this flag, so a completion that arrives
                        // afterwards finds it expired and does not touch the state through self.
                        if (!alive.expired()) self->Drag();
                    });
}

void EnableFinger::Clear() {
    // The routine stops first, so it cannot create a hand after the cleanup; then the tween ends
    // before the object it moves is destroyed. A second call finds no hand and destroys nothing.
    tutorial.stopRoutine(routine_);
    dragTween.kill();
    if (Object* hand = finger.get()) tutorial.scene().destroy(*hand);
    finger.reset();
    alive_.reset();
}

void EnableFinger::OnStop() {
    Clear();
    // taught_ starts true and is cleared only on the paths that give up, so any other end of the
    // state is stored as finished.
    if (taught_) {
        tutorial.engine().store().setInt("TutorialFinished", 1);
        Tools::DragDrop::PlacementStats::Of(tutorial.scene()).tutorialFinished = true;
    }
    ShowCompleteButton(true);
}

void EnableFinger::OnDestroyed() {
    Clear();
}

}  // namespace Tarvok::Tutorial
