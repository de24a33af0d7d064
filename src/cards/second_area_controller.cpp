/*
 * Runs a placement stop: GetCard parks arriving cards in its slots, and the player entering the
 * trigger is recorded in the level's figures, given dragging and put into Idle. Other code reaches
 * the current stop through the static instance, which awake sets, entry by the player claims again
 * and onDestroy releases. Slot colliders are switched separately from parking, so a card can be
 * parked whether they are on or off.
 */
#include "cards/second_area_controller.hpp"

#include "cards/card_sm.hpp"
#include "cards/card_states.hpp"
#include "cards/drag_drop.hpp"
#include "cards/placement_stats.hpp"
#include "meta/tutorial_sm.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/tween/tween_system.hpp"
#include "player/player_sm.hpp"
#include "player/player_states.hpp"
#include "weapon/projectile.hpp"

namespace Tarvok::Runner {

platform::Ref<SecondAreaController> SecondAreaController::instance;

namespace {
constexpr float kParkSeconds = 0.2f;
}

void SecondAreaController::awake() {
    instance = platform::Ref<SecondAreaController>(this);
}

void SecondAreaController::onDestroy() {
    // Another stop may have taken the reference over since, so only its present holder clears it.
    if (instance.get() == this) instance.reset();
}

void SecondAreaController::onTriggerEnter(platform::Collider& other) {
    platform::Object& o = other.object();
    if (PlayerSM* player = o.getComponent<PlayerSM>()) {
        // The stop the player stands in is the one whose slots, view and catcher the drag,
        // the player and the complete button work with, whichever was built last.
        instance = platform::Ref<SecondAreaController>(this);
        auto& stats = Tools::DragDrop::PlacementStats::Of(scene());
        stats.reached = true;
        stats.cardsInSlots = CardsInSlots();
        player->AddDraggable();
        player->ChangeState(std::make_shared<Tools::Runner::Idle>(*player));
        // With the box off, leaving and coming back cannot count the cards again or force Idle a
        // second time.
        if (auto* box = getComponent<platform::BoxCollider>()) box->setEnabled(false);
    }
    if (auto* bullet = o.getComponent<Projectile>(); bullet != nullptr && !bullet->spent())
        bullet->Destroy();
}

void SecondAreaController::GetCard(platform::Object& card) {
    // Done before looking for a slot, so the card is remembered for the tutorial even if it finds
    // no room.
    if (Tutorial::TutorialSM* tutorial = Tutorial::TutorialSM::instance.get())
        if (tutorial->firstCard.empty())
            tutorial->firstCard = platform::Ref<platform::Object>(card);
    for (auto& ref : cardSlots) {
        platform::Object* slot = ref.get();
        // Any child makes a slot taken, whereas CardsInSlots looks for a CardSM. With slots card,
        // empty, empty, the new card goes into the second.
        if (slot == nullptr || slot->childCount() > 0) continue;
        // Parenting comes before the tweens because their targets are local: zero is the slot's
        // own origin.
        card.setParent(slot, true);
        CardSM* cardSM = card.getComponent<CardSM>();
        if (cardSM) cardSM->lastParent = platform::Ref<platform::Object>(slot);
        if (card.getComponent<Tools::DragDrop::Draggable>() == nullptr)
            card.addComponent<Tools::DragDrop::Draggable>();
        card.node().setLocalRotation(platform::identityRotation());
        auto& tweens = engine().tweens();
        tweens.moveLocal(card, {0.0f, 0.0f, 0.0f}, kParkSeconds);
        tweens.scale(card, platform::Vec3(Tools::DragDrop::Draggable::kSlotScale), kParkSeconds);
        // Comes last, so OnSlot begins with the parent, lastParent and Draggable already in place;
        // the tweens are still running then.
        if (cardSM) cardSM->ChangeState(std::make_shared<OnSlot>(*cardSM));
        return;
    }
}

int SecondAreaController::CardsInSlots() const {
    int n = 0;
    for (const auto& ref : cardSlots)
        if (const platform::Object* slot = ref.get())
            if (slot->getComponentInChildren<CardSM>(true) != nullptr) ++n;
    return n;
}

void SecondAreaController::SetSlots(bool on) {
    for (auto& ref : cardSlots)
        if (platform::Object* slot = ref.get())
            if (auto* c = slot->getComponent<platform::BoxCollider>()) c->setEnabled(on);
}

void SecondAreaController::ActivateSlots() {
    SetSlots(true);
}

void SecondAreaController::DeactivateSlots() {
    SetSlots(false);
}

void SecondAreaController::visitFields(platform::FieldVisitor& v) {
    v.field("secondAreaCam", secondAreaCam);
    v.field("cardSlots", cardSlots);
}

}  // namespace Tarvok::Runner
