/*
 * Arranges cards between the waiting slots and the weapon's grid by dragging them one at a time
 * with a simulated finger. NextPlacementMove works out each drag afresh from the scene, so no plan
 * is kept between drags. update() runs a phase machine over many frames, going from the drop back
 * to Pick until no move comes, then clicks the complete button. Done has no way out except
 * reset(), which must run before the next stop.
 */
#include "autopilot/placement_pilot.hpp"

#include <algorithm>

#include "autopilot/card_gate_targets.hpp"
#include "cards/card_sm.hpp"
#include "cards/drag_drop.hpp"
#include "cards/second_area_controller.hpp"
#include "core/main/core.hpp"
#include "core/main/ui_manager.hpp"
#include "meta/tutorial_sm.hpp"
#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_raycaster.hpp"
#include "player/player_sm.hpp"
#include "weapon/grid_controller.hpp"

namespace Tarvok::Autopilot {

namespace {

using platform::Object;
using Runner::CardSM;

// Holds raw pointers, so it is built and used within one NextPlacementMove call.
struct Spot {
    Object* snap = nullptr;
    CardSM* card = nullptr;  // the draggable card resting there, if any
    float worth = 0.0f;
};

// Null means either empty or holding something other than a draggable card; Spots tells the two
// apart by the child count.
CardSM* Occupant(Object& snap) {
    for (Object* child : snap.children())
        if (auto* c = child->getComponent<CardSM>())
            if (c->getComponent<Tools::DragDrop::Draggable>() != nullptr) return c;
    return nullptr;
}

float Worth(const CardSM& c) {
    return CardGateWorth(c.cardType, c.value, false);
}

// Keeps the order of the snaps, which settles ties: Best and Empty take the first match.
std::vector<Spot> Spots(const std::vector<Object*>& snaps) {
    std::vector<Spot> out;
    for (Object* s : snaps) {
        Spot spot{s, Occupant(*s), 0.0f};
        if (spot.card == nullptr && s->childCount() > 0) continue;  // holds something else
        if (spot.card) spot.worth = Worth(*spot.card);
        out.push_back(spot);
    }
    return out;
}

// Returns a pointer into `spots`, so the vector must outlive it unchanged; null when no spot has a
// card. Worths 3, 5, 5 give the second spot for highest and the first for lowest.
const Spot* Best(const std::vector<Spot>& spots, bool highest) {
    const Spot* best = nullptr;
    for (const Spot& s : spots)
        if (s.card && (!best || (highest ? s.worth > best->worth : s.worth < best->worth)))
            best = &s;
    return best;
}

const Spot* Empty(const std::vector<Spot>& spots) {
    for (const Spot& s : spots)
        if (!s.card) return &s;
    return nullptr;
}

// `from` must have a card. The result holds Refs because update() keeps the move over many frames.
PlacementMove Move(const Spot& from, const Spot& to) {
    return {platform::Ref<Object>(from.card->object()), platform::Ref<Object>(*to.snap)};
}

}  // namespace

PlacementMove NextPlacementMove(platform::Engine& engine, Tools::Runner::PlayerSM& player,
                                bool needSwap) {
    (void)engine;
    // Without a SecondAreaController the slots stay empty, and only a wanted swap within the grid
    // can still come out.
    std::vector<Object*> slotSnaps, gridSnaps;
    if (auto* area = Runner::SecondAreaController::instance.get())
        for (auto& ref : area->cardSlots)
            if (Object* s = ref.get()) slotSnaps.push_back(s);
    for (Runner::GridController* cell :
         player.object().getComponentsInChildren<Runner::GridController>())
        if (auto* snap = cell->snapAreaCollider.get()) gridSnaps.push_back(&snap->object());
    const std::vector<Spot> slots = Spots(slotSnaps), grid = Spots(gridSnaps);

    const Spot* bestSlot = Best(slots, true);
    const Spot* worstSlot = Best(slots, false);
    const Spot* emptyCell = Empty(grid);
    const Spot* weakestOnGrid = Best(grid, false);
    int slotCards = 0, gridCards = 0;
    for (const Spot& s : slots)
        slotCards += s.card != nullptr;
    for (const Spot& s : grid)
        gridCards += s.card != nullptr;

    // An empty cell takes the best card waiting, unless a swap is wanted and two are waiting:
    // then the weaker goes first and the better one is swapped in next.
    if (emptyCell && bestSlot) {
        // With 2 and 5 waiting and one empty cell, the 2 goes in; the next call finds no empty
        // cell and 5 above 2.01, so it swaps them.
        if (needSwap && slotCards >= 2) return Move(*worstSlot, *emptyCell);
        return Move(*bestSlot, *emptyCell);
    }
    // A better card waiting takes the place of the weakest one on the weapon.
    if (bestSlot && weakestOnGrid && bestSlot->worth > weakestOnGrid->worth + 0.01f)
        return Move(*bestSlot, *weakestOnGrid);
    // A waiting 3.005 against a 3 on the weapon is within the 0.01 margin, so it is not worth a
    // drag and the search ends here unless a swap is wanted.
    if (!needSwap) return {};
    // The tutorial waits for a swap that changes nothing worth having: make one anyway (the
    // next moves put the better card back).
    if (bestSlot && weakestOnGrid) return Move(*bestSlot, *weakestOnGrid);
    // From here on either no card waits or none is on the grid, so a swap needs two cards on the
    // same side.
    if (gridCards >= 2) {
        const Spot* a = nullptr;
        for (const Spot& s : grid)
            if (s.card) {
                if (!a) {
                    a = &s;
                } else {
                    return Move(*a, s);
                }
            }
    }
    // Two cards waiting here mean the grid has no usable spot at all: an empty cell or a card on
    // it would have returned above.
    if (slotCards >= 2) {
        const Spot* a = nullptr;
        for (const Spot& s : slots)
            if (s.card) {
                if (!a) {
                    a = &s;
                } else {
                    return Move(*a, s);
                }
            }
    }
    return {};
}

platform::Vec2 PlacementPilot::ScreenOf(platform::Engine& engine, const Object& o) const {
    platform::Camera* camera = platform::Camera::main(engine.scene());
    // No main camera: the screen centre stands in for the object's position.
    if (camera == nullptr) return engine.screenSize() * 0.5f;
    const platform::Vec3 p = camera->worldToScreenPoint(o.node().position());
    return {p.x, p.y};
}

// The finger positions can stay as they are, since Pick sets them before a slide uses them.
void PlacementPilot::reset() {
    phase_ = Phase::Settle;
    timer_ = 0.0f;
    move_ = {};
    moves_ = 0;
    failures_ = 0;
}

void PlacementPilot::update(platform::Engine& engine, Tools::Runner::PlayerSM& player, int fingerId,
                            bool feedInput) {
    const float dt = engine.time().deltaTime;
    auto& input = engine.input();
    auto* tutorial = Tutorial::TutorialSM::instance.get();
    const bool needSwap = tutorial != nullptr && tutorial->Running();
    switch (phase_) {
        case Phase::Settle:
            timer_ += dt;
            if (timer_ >= settleSeconds) phase_ = Phase::Pick;
            return;
        case Phase::Pick: {
            // Bounded: a stop never holds more cards than this many moves need.
            move_ = moves_ < 24 && failures_ < 4 ? NextPlacementMove(engine, player, needSwap)
                                                 : PlacementMove{};
            // Reaching 24 moves or 4 failed drops also gives an empty move, so the limits end the
            // stop by the same path as a finished arrangement.
            Object* card = move_.card.get();
            Object* target = move_.target.get();
            if (card == nullptr || target == nullptr) {
                // Nothing left to improve: the complete button, as a finger taps it.
                Main::UIManager* ui = Main::CORE::UI.get();
                Object* button = ui ? ui->completeButton.get() : nullptr;
                if (button == nullptr || !button->activeInHierarchy()) return;  // not yet shown
                if (auto* rect = button->getComponent<platform::RectNode>())
                    platform::clickUI(engine.scene(), rect->screenRect().center());
                phase_ = Phase::Done;
                return;
            }
            // Both ends are fixed here, so the slide runs between the same two points in each
            // frame.
            from_ = finger_ = ScreenOf(engine, *card);
            to_ = ScreenOf(engine, *target);
            // Without feedInput the phases, timers and counts still run; only the finger events
            // are left out.
            if (feedInput) input.pushFingerDown(fingerId, finger_);
            ++moves_;
            timer_ = 0.0f;
            phase_ = Phase::Slide;
            return;
        }
        case Phase::Slide: {
            timer_ += dt;
            // With slideSeconds at 0.35, 0.07 s gives u = 0.2, a fifth of the way. The clamp keeps
            // a long frame from carrying the finger past the target.
            const float u = std::min(1.0f, timer_ / slideSeconds);
            finger_ = from_ + (to_ - from_) * u;
            if (feedInput) input.pushFingerMove(fingerId, finger_);
            if (u >= 1.0f) {
                timer_ = 0.0f;
                phase_ = Phase::Rest;
            }
            return;
        }
        case Phase::Rest:
            timer_ += dt;
            if (timer_ < restSeconds) {
                if (feedInput) input.pushFingerMove(fingerId, finger_);
                return;
            }
            // The lift uses the position the slide ended on, so the drop happens over the target.
            if (feedInput) input.pushFingerUp(fingerId, finger_);
            timer_ = 0.0f;
            phase_ = Phase::After;
            return;
        case Phase::After:
            timer_ += dt;
            if (timer_ < afterDropSeconds) return;
            // A drop counts as done when the card has become a child of the target. Failures add
            // up over the whole stop, and a card that no longer exists adds none.
            if (Object* card = move_.card.get(); card && card->parent() != move_.target.get())
                ++failures_;
            phase_ = Phase::Pick;
            return;
        case Phase::Done:
            return;
    }
}

}  // namespace Tarvok::Autopilot
