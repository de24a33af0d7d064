#include "cards/drag_drop.hpp"

#include <algorithm>
#include <limits>
#include <optional>

#include "cards/card_sm.hpp"
#include "cards/card_states.hpp"
#include "cards/placement_stats.hpp"
#include "cards/second_area_controller.hpp"
#include "core/main/core.hpp"
#include "core/main/fx_manager.hpp"
#include "meta/tutorial_sm.hpp"
#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/tween/tween_system.hpp"
#include "player/player_sm.hpp"
#include "player/player_states.hpp"
#include "weapon/grid_controller.hpp"

namespace Tarvok::Tools::DragDrop {

using platform::Object;
using platform::Vec3;
using Tarvok::Runner::CardSM;

namespace {

constexpr float kFollowRate = 16.0f;
constexpr float kSettleSeconds = 0.1f;

void PlayNamed(const char* name) {
    if (Main::FXManager* fx = Main::CORE::FX.get()) fx->Play(name);
}

void SetLayerDeep(Object& o, int layer) {
    o.setLayer(layer);
    for (Object* child : o.children())
        SetLayerDeep(*child, layer);
}

}  // namespace

bool IsOnGrid(const Object& snap) {
    return snap.getComponentInParent<Tarvok::Runner::GridController>(true) != nullptr;
}

// --- DropHighlight ---------------------------------------------------------------------------

void DropHighlight::Show(bool on) {
    lit_ = on;
    platform::Renderer* r = target.get();
    if (r == nullptr) return;
    r->material().color = on ? onColor : offColor;
    if (hideWhenOff) r->setEnabled(on);
}

void DropHighlight::visitFields(platform::FieldVisitor& v) {
    v.field("target", target);
    v.field("offColor", offColor);
    v.field("onColor", onColor);
    v.field("hideWhenOff", hideWhenOff);
}

// --- Draggable -------------------------------------------------------------------------------

Runner::PlayerSM* Draggable::Player() {
    if (_player.empty()) _player = scene().findObjectOfType<Runner::PlayerSM>();
    return _player.get();
}

void Draggable::start() {
    SnapPlane* plane = scene().findObjectOfType<SnapPlane>();
    initialPosition = node().position();
    if (plane != nullptr) dragPlane = platform::Plane(plane->node().up(), plane->node().position());
}

bool Draggable::PointOnPlane(Vec3& out) const {
    platform::Camera* camera = platform::Camera::main(scene());
    if (camera == nullptr) return false;
    const platform::Ray ray = camera->screenPointToRay(engine().input().mousePosition());
    float enter = 0.0f;
    dragPlane.raycast(ray, enter);  // the distance counts whether or not the ray meets it
    const Vec3 p = ray.at(enter);
    out = p - dragPlane.normal * dragPlane.distanceTo(p);
    return true;
}

void Draggable::onPointerDown() {
    // Cards are moved only while the player stands at the placement stop: a steering finger
    // that lands on a card during the run leaves it where it is.
    if (Runner::PlayerSM* p = Player())
        if (dynamic_cast<const Runner::Idle*>(p->currentStateObject().get()) == nullptr) return;
    PlayNamed("OnMouseDown");
    Object& card = object();
    // A placement still settling would pull the card out of the hand.
    engine().tweens().killTarget(card);
    // Where the card lay is where a drop on nothing brings it back: a press found it there.
    initialPosition = node().position();
    card.setParent(nullptr, true);
    node().setLocalScale(Vec3(kSlotScale));
    Vec3 hit;
    if (PointOnPlane(hit)) offset = node().position() - hit;
    restLayer_ = card.layer();
    SetLayerDeep(card, engine().physics().layerIndex(kHeldCardLayer));
    held_ = true;
    if (Tarvok::Runner::SecondAreaController* area =
            Tarvok::Runner::SecondAreaController::instance.get())
        area->ActivateSlots();
    if (Runner::PlayerSM* p = Player()) p->ActivateSnapArea();
}

void Draggable::onPointerDrag() {
    if (!held_) return;
    Vec3 target;
    if (!PointOnPlane(target)) return;
    const float t = std::clamp(engine().time().deltaTime * kFollowRate, 0.0f, 1.0f);
    node().setPosition(node().position() + (target - node().position()) * t);
    Light(TargetUnderFinger());
}

Object* Draggable::TargetUnderFinger() {
    // The card lags the finger; where the finger is decides, so a quick flick lands where it
    // ends and a card let go over nothing goes back even when it passed a target on its way.
    platform::Camera* camera = platform::Camera::main(scene());
    if (camera == nullptr) return nullptr;
    const platform::Ray ray = camera->screenPointToRay(engine().input().mousePosition());
    auto& physics = engine().physics();
    const std::optional<platform::RaycastHit> hit = physics.raycast(
        ray, std::numeric_limits<float>::infinity(), physics.layerMask({kSnapAreaLayer}), true);
    if (!hit || hit->collider == nullptr) return nullptr;
    Object& over = hit->collider->object();
    return over.getComponent<SnapArea>() != nullptr ? &over : nullptr;
}

void Draggable::Light(Object* snap) {
    Object* before = lit_.get();
    if (before == snap) return;
    if (before != nullptr)
        if (auto* h = before->getComponent<DropHighlight>()) h->Show(false);
    lit_ = platform::Ref<Object>(snap);
    if (snap != nullptr)
        if (auto* h = snap->getComponent<DropHighlight>()) h->Show(true);
}

void Draggable::onPointerUp() {
    if (!held_) return;
    held_ = false;
    Light(nullptr);
    Object& card = object();
    SetLayerDeep(card, restLayer_);
    CardSM* cardSM = getComponent<CardSM>();
    PlacementStats& stats = PlacementStats::Of(scene());

    Object* snap = TargetUnderFinger();
    if (snap != nullptr) {
        PlayNamed("OnMouseUp");
        Object* from = cardSM ? cardSM->lastParent.get() : nullptr;
        Draggable* occupant = snap->childCount() < 1 ? nullptr : [&]() -> Draggable* {
            for (Draggable* d : snap->getComponentsInChildren<Draggable>(true))
                if (d != this) return d;
            return nullptr;
        }();
        if (snap->childCount() < 1) {
            // The card slides to the middle of its target in the target's own frame, so a
            // cell still moving (a grid row opening) carries it to where the cell ends up.
            card.setParent(snap, true);
            engine().tweens().moveLocal(card, Vec3(0.0f), kSettleSeconds);
            if (cardSM) cardSM->lastParent = platform::Ref<Object>(snap);
            initialPosition = node().position();
            Settle(*snap);
        } else if (occupant != nullptr && from != nullptr && from != snap) {
            // A swap: the card there goes where this one came from. It ends the tutorial.
            if (Tutorial::TutorialSM* tutorial = Tutorial::TutorialSM::instance.get())
                tutorial->ChangeState(nullptr);
            occupant->SwitchCard(*from);
            SwitchCard(*snap);
            ++stats.swaps;
            // A card taken off a slot this way reached the weapon as well.
            if (IsOnGrid(*from) && !IsOnGrid(*snap)) ++stats.cardsPlaced;
        } else {
            // Taken by something that cannot move (or nowhere to send it): back to where it was.
            snap = nullptr;
        }
        if (snap != nullptr && IsOnGrid(*snap)) ++stats.cardsPlaced;
    } else {
        snap = nullptr;
    }
    if (snap == nullptr) {
        engine().tweens().move(card, initialPosition, kSettleSeconds);
        // A card let go over nothing stays with the snap area it came from when that one is
        // still free, so it rides on with the weapon (or stays in its slot) instead of being
        // left in the air; otherwise it waits, free, where it was pressed.
        Object* from = cardSM ? cardSM->lastParent.get() : nullptr;
        if (from != nullptr && from->childCount() < 1) card.setParent(from, true);
        // Its scale returns with it.
        if (from != nullptr)
            engine().tweens().scale(card, IsOnGrid(*from) ? GridScale() : Vec3(kSlotScale),
                                    kSettleSeconds);
    }
    if (Tarvok::Runner::SecondAreaController* area =
            Tarvok::Runner::SecondAreaController::instance.get())
        area->DeactivateSlots();
    if (Runner::PlayerSM* p = Player()) p->DeactivateSnapArea();
}

void Draggable::Settle(Object& snap) {
    CardSM* cardSM = getComponent<CardSM>();
    if (IsOnGrid(snap)) {
        if (cardSM) cardSM->ChangeState(std::make_shared<Tarvok::Runner::OnGrid>(*cardSM));
        engine().tweens().scale(object(), GridScale(), kSettleSeconds);
    } else {
        // A slot card is on no layer the weapon's bullets meet.
        SetLayerDeep(object(), 0);
        if (cardSM) cardSM->ChangeState(std::make_shared<Tarvok::Runner::OnSlot>(*cardSM));
    }
}

void Draggable::SwitchCard(Object& oldParent) {
    Object& card = object();
    auto& tweens = engine().tweens();
    tweens.killTarget(card);
    card.setParent(&oldParent, true);
    tweens.moveLocal(card, Vec3(0.0f), kSettleSeconds);
    if (CardSM* cardSM = getComponent<CardSM>())
        cardSM->lastParent = platform::Ref<Object>(oldParent);
    initialPosition = node().position();
    Settle(oldParent);
    if (!IsOnGrid(oldParent)) tweens.scale(card, Vec3(kSlotScale), kSettleSeconds);
}

void Draggable::onTriggerStay(platform::Collider& other) {
    // A held card may lie across two neighbouring targets: of those it touches in one frame,
    // the one nearest its centre is the one it would drop on.
    const uint64_t frame = engine().time().frameCount;
    const Vec3 d = other.node().position() - node().position();
    const float distance = glm::dot(d, d);
    if (frame == touchFrame_ && distance >= touchDistance_) return;
    touchFrame_ = frame;
    touchDistance_ = distance;
    TriggeredObject = platform::Ref<Object>(other.object());
}

void Draggable::onTriggerExit(platform::Collider& other) {
    // Leaving a target while still over another keeps the other.
    if (engine().time().frameCount == touchFrame_) return;
    TriggeredObject = platform::Ref<Object>(other.object());
}

void Draggable::onDestroy() {
    Light(nullptr);
}

void Draggable::visitFields(platform::FieldVisitor& v) {
    v.field("VisibleChild", VisibleChild);
    v.field("initialPosition", initialPosition);
    v.field("offset", offset);
    v.field("onMouseDown", onMouseDown);
    v.field("onMouseDrag", onMouseDrag);
    v.field("onMouseUp", onMouseUp);
    v.field("TriggeredObject", TriggeredObject);
    v.field("_player", _player);
}

}  // namespace Tarvok::Tools::DragDrop
