#include "meta/tutorial_sm.hpp"

#include <algorithm>
#include <vector>

#include "cards/card_sm.hpp"
#include "cards/drag_drop.hpp"
#include "cards/placement_stats.hpp"
#include "cards/second_area_controller.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "core/main/ui_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/store/settings_store.hpp"
#include "player/player_sm.hpp"
#include "weapon/grid_controller.hpp"

namespace Tarvok::Tutorial {

using platform::Object;
using platform::Vec3;

platform::Ref<TutorialSM> TutorialSM::instance;

namespace {

constexpr float kFingerDelay = 1.0f;
constexpr float kGlideSeconds = 1.0f;
// The finger's tip rests this far above the card or cell it points at, and this far nearer
// the camera.
constexpr float kHoverHeight = 0.5f;
constexpr float kTowardCamera = 0.8f;

void ShowCompleteButton(bool visible) {
    if (Main::UIManager* ui = Main::CORE::UI.get())
        if (Object* b = ui->completeButton.get()) b->setActive(visible);
}

Object* CardIn(const Object& place) {
    Runner::CardSM* card = place.getComponentInChildren<Runner::CardSM>(true);
    return card != nullptr ? &card->object() : nullptr;
}

// The cards and cells a hint can point at: the cards parked in the slots of the stop the
// player stands in, and the drop targets of the weapon's open cells with their cards.
struct StopView {
    std::vector<Object*> parked;
    std::vector<Object*> cells;
    std::vector<Object*> cellCards;  // per cell, or null

    int Cards() const {
        return static_cast<int>(parked.size()) +
               static_cast<int>(std::count_if(cellCards.begin(), cellCards.end(),
                                              [](Object* c) { return c != nullptr; }));
    }
};

StopView Look(const platform::Scene& scene) {
    StopView v;
    if (auto* area = Runner::SecondAreaController::instance.get())
        for (const auto& ref : area->cardSlots)
            if (Object* slot = ref.get())
                if (Object* card = CardIn(*slot)) v.parked.push_back(card);
    if (auto* player = scene.findObjectOfType<Tools::Runner::PlayerSM>())
        for (Runner::GridController* g :
             player->object().getComponentsInChildren<Runner::GridController>())
            if (auto* snap = g->snapAreaCollider.get()) {
                v.cells.push_back(&snap->object());
                v.cellCards.push_back(CardIn(snap->object()));
            }
    return v;
}

bool AnyCardHeld(const platform::Scene& scene) {
    for (auto* d : scene.findObjectsOfType<Tools::DragDrop::Draggable>())
        if (d->held()) return true;
    return false;
}

// Where the hand hovers over `o`: above it, and drawn back along the camera's view so that a
// card standing on a cell does not hide it (on the screen it is the same point).
Vec3 Above(const Object& o) {
    Vec3 p = o.node().position() + Vec3(0.0f, kHoverHeight, 0.0f);
    if (platform::Camera* camera = platform::Camera::main(o.scene())) {
        const Vec3 toCamera = camera->node().position() - p;
        if (glm::dot(toCamera, toCamera) > 1e-6f) p += glm::normalize(toCamera) * kTowardCamera;
    }
    return p;
}

float Ease(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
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
    // Only a swap ends the hint: without two cards, and a cell of the weapon to drop them on,
    // it would never end.
    const StopView v = Look(scene());
    return v.Cards() >= 2 && !v.cells.empty();
}

void TutorialSM::visitFields(platform::FieldVisitor& v) {
    v.field("finger", finger);
    v.field("firstCard", firstCard);
    v.field("firstGrid", firstGrid);
    v.field("caption", caption);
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

EnableFinger::Ends EnableFinger::Choose() const {
    const StopView v = Look(tutorial.scene());
    if (v.Cards() < 2 || v.cells.empty()) return {};
    Object* firstCard = tutorial.firstCard.get();
    Object* firstCell = nullptr;
    if (Object* g = tutorial.firstGrid.get())
        if (auto* cell = g->getComponent<Runner::GridController>())
            if (auto* snap = cell->snapAreaCollider.get()) firstCell = &snap->object();

    // Placing: the first card parked (the tutorial's own when it is here) onto an empty cell,
    // the first one gained when it is still free.
    Ends place;
    if (!v.parked.empty()) {
        place.from = std::find(v.parked.begin(), v.parked.end(), firstCard) != v.parked.end()
                         ? firstCard
                         : v.parked.front();
        for (size_t i = 0; i < v.cells.size(); ++i)
            if (v.cellCards[i] == nullptr && (place.to == nullptr || v.cells[i] == firstCell))
                place.to = v.cells[i];
    }
    // Swapping: a card still parked (else a card on another cell) onto an occupied cell,
    // preferring the one the tutorial's card went to.
    Ends swap;
    swap.swap = true;
    for (size_t i = 0; i < v.cells.size(); ++i)
        if (v.cellCards[i] != nullptr && (swap.to == nullptr || v.cellCards[i] == firstCard))
            swap.to = v.cells[i];
    if (swap.to != nullptr) {
        if (!v.parked.empty()) {
            swap.from = v.parked.front();
        } else {
            for (size_t i = 0; i < v.cells.size() && swap.from == nullptr; ++i)
                if (v.cellCards[i] != nullptr && v.cells[i] != swap.to) swap.from = v.cellCards[i];
        }
    }
    const bool placeOk = place.from != nullptr && place.to != nullptr;
    const bool swapOk = swap.from != nullptr && swap.to != nullptr;
    // Until a card has landed on a cell the hand teaches the drop; after it, the swap.
    const bool landed = Tools::DragDrop::PlacementStats::Of(tutorial.scene()).cardsPlaced > 0;
    if (placeOk && (!landed || !swapOk)) return place;
    if (swapOk) return swap;
    return placeOk ? place : Ends{};
}

platform::Routine EnableFinger::FingerRoutine() {
    co_await platform::WaitSeconds{kFingerDelay};
    Object* template_ = tutorial.finger.get();
    const Ends ends = Choose();
    if (ends.from == nullptr) {
        taught_ = false;
        giveUp_ = true;
        co_return;
    }
    if (template_ == nullptr) co_return;  // no hand to show; the hint still waits for a swap
    from_ = platform::Ref<Object>(ends.from);
    to_ = platform::Ref<Object>(ends.to);
    swap_ = ends.swap;
    glide_ = 0.0f;
    leg_ = 0;
    Object& hand =
        tutorial.scene().instantiate(*template_, Above(*ends.from), platform::identityRotation());
    finger = platform::Ref<Object>(hand);
    Place();
}

void EnableFinger::OnUpdate() {
    if (giveUp_) {
        tutorial.ChangeState(nullptr);
        return;
    }
    // While a card is held the hand keeps its ends: the card in the hand is no longer parked.
    if (!AnyCardHeld(tutorial.scene())) {
        const Ends ends = Choose();
        if (ends.from == nullptr) {
            // No swap can be made any more: the way on is the complete button.
            taught_ = false;
            tutorial.ChangeState(nullptr);
            return;
        }
        if (finger.empty()) return;
        if (ends.from != from_.get() || ends.to != to_.get()) {
            from_ = platform::Ref<Object>(ends.from);
            to_ = platform::Ref<Object>(ends.to);
            glide_ = 0.0f;
            leg_ = 0;
        }
        swap_ = ends.swap;
    }
    if (finger.empty()) return;
    glide_ += tutorial.engine().time().deltaTime;
    while (glide_ >= kGlideSeconds) {
        glide_ -= kGlideSeconds;
        ++leg_;
    }
    Place();
}

void EnableFinger::Place() {
    if (Object* c = tutorial.caption.get()) c->setActive(swap_ && !finger.empty());
    Object* hand = finger.get();
    Object* from = from_.get();
    Object* to = to_.get();
    if (hand == nullptr || from == nullptr || to == nullptr) return;
    // Even glides run from the card to its target, odd ones back.
    const float t = Ease(glide_ / kGlideSeconds);
    const Vec3 a = Above(leg_ % 2 == 0 ? *from : *to);
    const Vec3 b = Above(leg_ % 2 == 0 ? *to : *from);
    hand->node().setPosition(a + (b - a) * t);
    // The finger points ahead and a little down at what it shows, across the camera's view,
    // so the player sees the whole hand above the card (pointing along the view, it would
    // show only its cuff).
    Vec3 ahead{0.0f, 0.0f, 1.0f};
    if (platform::Camera* camera = platform::Camera::main(tutorial.scene())) {
        Vec3 f = camera->node().forward();
        f.y = 0.0f;
        if (glm::dot(f, f) > 1e-6f) ahead = glm::normalize(f);
    }
    hand->node().setRotation(
        platform::lookRotation(glm::normalize(ahead * 0.9f + Vec3(0.0f, -0.45f, 0.0f))));
}

void EnableFinger::Clear() {
    tutorial.stopRoutine(routine_);
    if (Object* hand = finger.get()) tutorial.scene().destroy(*hand);
    finger.reset();
    if (Object* c = tutorial.caption.get()) c->setActive(false);
}

void EnableFinger::OnStop() {
    Clear();
    if (taught_) {
        Main::GameData::StoreTutorialFinished(tutorial.engine().store(), true);
        Tools::DragDrop::PlacementStats::Of(tutorial.scene()).tutorialFinished = true;
    }
    ShowCompleteButton(true);
}

void EnableFinger::OnDestroyed() {
    Clear();
}

}  // namespace Tarvok::Tutorial
