#pragma once
// Dragging cards between drop targets at the placement stop.
//
//   SnapArea      marks a drop target (a card slot, or a grid cell's snap area); it carries a
//                 trigger collider that is on only while a card is held, and holds at most one
//                 card as its child.
//   SnapPlane     marks the object whose position and up direction make the drag plane.
//   DropHighlight shows, on a drop target, that the held card would land there if let go.
//   Draggable     put on a card at run time: a press on the card's collider picks it up, it
//                 follows the pointer over the drag plane, and the release places it on the
//                 drop target under the finger, swaps it with the card there, or, over no
//                 target, sends it back. The target under the finger is lit while held.
//
// While held, a card sits on the "Held Card" layer, which meets only the "Snap Area" layer:
// the drop that a release decides is never another card or a part of the player.
#include <string>

#include "platform/math/types.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/events.hpp"

namespace Tarvok::Tools::Runner {
class PlayerSM;
}

namespace Tarvok::Tools::DragDrop {

inline constexpr const char* kHeldCardLayer = "Held Card";
inline constexpr const char* kSnapAreaLayer = "Snap Area";

class SnapArea : public platform::ComponentOf<SnapArea> {};

class SnapPlane : public platform::ComponentOf<SnapPlane> {};

class DropHighlight : public platform::ComponentOf<DropHighlight> {
public:
    /// The renderer that changes colour; when `hideWhenOff` is set it is only shown while lit.
    platform::Ref<platform::Renderer> target;
    platform::Color offColor{1, 1, 1, 1};
    platform::Color onColor{1.0f, 0.9f, 0.3f, 1};
    bool hideWhenOff = false;

    void Show(bool on);
    bool lit() const { return lit_; }

    void start() override { Show(false); }
    void visitFields(platform::FieldVisitor& v) override;

private:
    bool lit_ = false;
};

class Draggable : public platform::ComponentOf<Draggable> {
public:
    /// Not read by the game.
    platform::Ref<platform::Object> VisibleChild;
    /// World position the card goes back to after a release over no drop target: where it lay
    /// when it was last pressed (and, after a placement, where it was let go).
    platform::Vec3 initialPosition{0.0f};
    /// Card position minus the press point on the drag plane; not read by the game.
    platform::Vec3 offset{0.0f};
    platform::Plane dragPlane;
    /// Not invoked by the game.
    platform::EventList<> onMouseDown;
    platform::EventList<> onMouseDrag;
    platform::EventList<> onMouseUp;
    /// The trigger the card last touched (of several touched at once, the nearest); never
    /// cleared. Kept for the inspector: the drop is decided by the finger, not by it.
    platform::Ref<platform::Object> TriggeredObject;

    Runner::PlayerSM* Player();

    /// Moves this card into `oldParent` as half of a swap.
    void SwitchCard(platform::Object& oldParent);

    bool held() const { return held_; }

    void start() override;
    void onPointerDown() override;
    void onPointerDrag() override;
    void onPointerUp() override;
    void onTriggerStay(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;
    void onDestroy() override;
    void visitFields(platform::FieldVisitor& v) override;

    /// Scales of a card on a grid cell and of one in a slot or in the hand.
    static platform::Vec3 GridScale() { return {0.84f, 1.15f, 1.0f}; }
    static constexpr float kSlotScale = 2.5f;

private:
    void Settle(platform::Object& snap);
    void Light(platform::Object* snap);
    /// The drop target (a slot or a cell's snap area) under the finger, or null.
    platform::Object* TargetUnderFinger();
    bool PointOnPlane(platform::Vec3& out) const;

    platform::Ref<Runner::PlayerSM> _player;
    platform::Ref<platform::Object> lit_;
    bool held_ = false;
    int restLayer_ = 0;
    uint64_t touchFrame_ = 0;
    float touchDistance_ = 0.0f;
};

/// True when `snap` or one of its ancestors is a grid cell of the weapon.
bool IsOnGrid(const platform::Object& snap);

}  // namespace Tarvok::Tools::DragDrop
