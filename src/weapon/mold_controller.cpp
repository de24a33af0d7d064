/*
 * Runs one gun slot: opens its grid cells in order, swaps the visible tier pattern and moves the
 * cell row between its running and placement poses. Each pattern switch also hands the shooter its
 * new bullet model, so model and firing point change together. The placement pose depends on where
 * this mold stands in the player's Molds, while the running pose is the position captured at the
 * end of the first frame.
 */
#include "weapon/mold_controller.hpp"

#include <algorithm>

#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/tween/tween_system.hpp"
#include "player/player_sm.hpp"
#include "weapon/grid_controller.hpp"
#include "weapon/shoot_controller.hpp"

namespace Tarvok::Runner {

ShootController* MoldController::shooter() const {
    return getComponent<ShootController>();
}

PlayerSM* MoldController::Player() {
    if (_player.empty()) _player = getComponentInParent<PlayerSM>();
    return _player.get();
}

void MoldController::start() {
    startRoutine(CaptureGridPosition());
}

platform::Routine MoldController::CaptureGridPosition() {
    // After everything that starts this frame has placed itself.
    co_await platform::EndOfFrame{};
    // SetGridParent(false) returns the row to this position.
    if (platform::Object* g = gridParent.get()) initGridPos = g->node().localPosition();
}

// unlockedGrid is both the number of open cells and the index of the next: with 2 open, grids[2]
// opens and the count becomes 3. The limit maxGridCount is not tested here; IsAvailable does that.
GridController* MoldController::OpenNewGrid() {
    if (unlockedGrid < 0 || static_cast<size_t>(unlockedGrid) >= grids.size()) return nullptr;
    GridController* cell = grids[static_cast<size_t>(unlockedGrid)].get();
    if (cell == nullptr) return nullptr;  // a cell that was destroyed: nothing to open
    cell->object().setActive(true);
    ++unlockedGrid;
    return cell;
}

void MoldController::SwitchPattern(int32_t index) {
    platform::Object* parent = patternParent.get();
    if (parent == nullptr) return;
    // Tested before anything is hidden, so a bad index leaves the current pattern and bullet model
    // in place.
    if (index < 0 || static_cast<size_t>(index) >= parent->childCount()) {
        engine().log().errorf("{}: no pattern {} under {}", object().name(), index, parent->name());
        return;
    }
    for (platform::Object* child : parent->children())
        child->setActive(false);
    platform::Object& pattern = parent->child(static_cast<size_t>(index));
    pattern.setActive(true);
    // The shooter must follow the switch, or it would keep pointing into a pattern that is now
    // hidden. A pattern without children leaves it with no bullet model.
    if (ShootController* s = shooter())
        s->bulletGO = pattern.childCount() > 0 ? &pattern.child(0) : nullptr;
}

void MoldController::ChangePattern(int32_t index, bool immediately) {
    platform::Object* parent = patternParent.get();
    if (parent == nullptr || !parent->activeInHierarchy()) return;
    if (immediately) {
        SwitchPattern(index);
        return;
    }
    auto& tweens = engine().tweens();
    platform::Ref<MoldController> self(this);
    // The switch waits until the parent has shrunk to nothing at 0.3 s. The growth starts at 0.4
    // s, leaving 0.1 s at zero scale to hide the swap.
    tweens.scale(*parent, platform::Vec3{0.0f}, 0.3f).onComplete([self, index] {
        if (MoldController* m = self.get()) m->SwitchPattern(index);
    });
    tweens.scale(*parent, platform::Vec3{1.0f}, 0.3f).delay(0.4f);
}

void MoldController::ShowPattern(int32_t index) {
    // Activation is what lets later ChangePattern calls through, as they skip an inactive parent.
    if (platform::Object* parent = patternParent.get()) parent->setActive(true);
    SwitchPattern(index);
}

platform::Vec3 PlacementGridPosition(int i, int n) {
    // Every mold of ours sits at the same height on the weapon, so every row opens to the
    // first one's height: lower, the rows of the second and third mold sank into the track.
    constexpr float kRowHeight = -0.214f;
    // Only z depends on n. Two slots put their rows at 0 and -0.25; three put them at 0.07, 0 and
    // -0.305.
    switch (i) {
        case 0:
            return {4.2f, kRowHeight, n == 1 ? -0.25f : (n == 2 ? 0.0f : 0.07f)};
        case 1:
            return {3.8f, kRowHeight, n == 2 ? -0.25f : 0.0f};
        case 2:
            return {3.8f, kRowHeight, -0.305f};
        default:
            return {0.0f, 0.0f, 0.0f};
    }
}

void MoldController::SetGridParent(bool open) {
    platform::Object* g = gridParent.get();
    if (g == nullptr) return;
    auto& tweens = engine().tweens();
    if (!open) {
        tweens.scale(*g, platform::Vec3{1.0f}, 0.3f);
        tweens.moveLocal(*g, initGridPos, 0.3f);
        return;
    }
    // Stays -1 when there is no player or this mold is not in its list; PlacementGridPosition then
    // gives the origin.
    int i = -1;
    int n = 0;
    if (PlayerSM* p = Player()) {
        n = static_cast<int>(p->Molds.size());
        auto it = std::find(p->Molds.begin(), p->Molds.end(), platform::Ref<MoldController>(this));
        if (it != p->Molds.end()) i = static_cast<int>(it - p->Molds.begin());
    }
    tweens.scale(*g, {1.5f, 1.25f, 1.75f}, 0.3f);
    tweens.moveLocal(*g, PlacementGridPosition(i, n), 0.3f);
}

void MoldController::visitFields(platform::FieldVisitor& v) {
    v.field("maxGridCount", maxGridCount);
    v.field("liquid", liquid);
    v.field("patternParent", patternParent);
    v.field("gridParent", gridParent);
    v.field("grids", grids);
    v.field("unlockedGrid", unlockedGrid);
    v.field("initGridPos", initGridPos);
    v.field("_player", _player);
}

void MoldControllerHelper::onEnable() {
    if (!object().activeSelf()) return;
    MoldController* mold = parentMold.get();
    if (mold == nullptr) return;
    // Appending puts the mold last, and that place in the list is the index that later picks its
    // placement position.
    if (PlayerSM* p = getComponentInParent<PlayerSM>()) p->Molds.emplace_back(mold);
}

}  // namespace Tarvok::Runner
