/*
 * Drives the running player: level start puts it in Move and lets its guns fire, and level end
 * puts it in Die. New grid cells come from NewGrid(), which uses up the room in the gun slots
 * listed in Molds before it shows another slot; GetGrid() and GetCard() then fly the pickup or
 * card onto the cell. The number of Molds sets the row's offset, the collider and the swipe clamp,
 * so a slot must be in that list before they are recomputed.
 */
#include "player/player_sm.hpp"

#include <algorithm>

#include "cards/card_sm.hpp"
#include "cards/card_states.hpp"
#include "cards/drag_drop.hpp"
#include "cards/second_area_controller.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "core/main/level_manager.hpp"
#include "meta/tutorial_sm.hpp"
#include "platform/engine/engine.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/tween/tween_system.hpp"
#include "player/player_layout.hpp"
#include "player/player_states.hpp"
#include "track/bullet_catcher_handle.hpp"
#include "weapon/evolver.hpp"
#include "weapon/grid_controller.hpp"
#include "weapon/mold_controller.hpp"
#include "weapon/shoot_controller.hpp"

namespace Tarvok::Tools::Runner {

using Main::CORE;

namespace {
// The tutorial points at the first grid cell the player gained this level.
void NoteFirstGrid(GridController* cell) {
    // NewGrid() can give null. The reference is written just while empty, so later cells leave the
    // first one in place.
    if (cell == nullptr) return;
    if (auto* tutorial = Tarvok::Tutorial::TutorialSM::instance.get())
        if (tutorial->firstGrid.empty())
            tutorial->firstGrid = platform::Ref<platform::Object>(cell->object());
}

bool InPlay() {
    const Main::GameData* data = CORE::DATA.get();
    return data != nullptr && Main::IsInPlay(data->GameState());
}
}  // namespace

// Gate bonuses are added to the stored value, not multiplied: 1.0 with a bonus of 0.2 gives 1.2.
// Without game data the base is 1.
float PlayerSM::fireRateMultiplier() const {
    const Main::GameData* data = CORE::DATA.get();
    return (data ? data->FireRateValue() : 1.0f) + fireRateFromGates;
}

float PlayerSM::fireRangeMultiplier() const {
    const Main::GameData* data = CORE::DATA.get();
    return (data ? data->FireRangeValue() : 1.0f) + fireRangeFromGates;
}

Tarvok::Runner::Evolver* PlayerSM::evolver() const {
    return getComponent<Tarvok::Runner::Evolver>();
}

float PlayerSM::distanceRun() const {
    return node().position().z - startZ_;
}

void PlayerSM::start() {
    initSpeed_ = speed;
    startZ_ = node().position().z;
    if (Main::LevelManager* lm = CORE::LEVELMANAGER.get()) {
        platform::Ref<PlayerSM> self(this);
        lm->OnLevelStart.add(
            [self] {
                if (PlayerSM* p = self.get()) p->ChangeState(std::make_shared<Move>(*p));
            },
            self);
        lm->OnLevelStart.add(
            [self] {
                if (PlayerSM* p = self.get()) p->ToggleShooting(true);
            },
            self);
        // However the level ends (a lost level too), the runner stops where it is.
        lm->OnLevelEnd.add(
            [self] {
                if (PlayerSM* p = self.get()) p->Die();
            },
            self);
    }
}

void PlayerSM::Die() {
    // Inside the class the bare name Die means this method, so the state needs its qualified name.
    ChangeState(std::make_shared<Tools::Runner::Die>(*this));
}

bool PlayerSM::MayShoot() const {
    // The cast of a missing state object gives null too, so a player in play with no state yet may
    // shoot.
    return InPlay() && dynamic_cast<const Idle*>(currentStateObject().get()) == nullptr;
}

// Reaches the slots now in Molds; one added later takes its setting from MayShoot() in
// CreateNewGunSlot().
void PlayerSM::ToggleShooting(bool toggle) {
    for (auto& m : Molds)
        if (MoldController* mold = m.get())
            if (auto* shooter = mold->shooter()) shooter->canShoot = toggle;
}

void PlayerSM::IncreaseFireRate(float increaseAmount) {
    // An amount of 10 adds 0.2 to the multiplier; a negative amount lowers it.
    fireRateFromGates += increaseAmount / 50.0f;
}

void PlayerSM::IncreaseFireRange(float increaseAmount) {
    fireRangeFromGates += increaseAmount / 50.0f;
}

void PlayerSM::CompleteSecondArea() {
    // The stop's own catcher goes, never the one behind the finish.
    if (platform::Object* catcher = projectileCatcher.get()) catcher->setActive(false);
    if (auto* area = Tarvok::Runner::SecondAreaController::instance.get())
        for (auto* c :
             area->object().getComponentsInChildren<Tarvok::Runner::BulletCatcherHandle>())
            c->object().setActive(false);
    ChangeState(std::make_shared<Move>(*this));
}

void PlayerSM::Topple() {
    // A ramp still running must stop first, or two routines would write speed in the same frames.
    stopRoutine(*toppleCR);
    *toppleCR = startRoutine(ToppleRoutine(1.0f));
}

platform::Routine PlayerSM::ToppleRoutine(float duration) {
    float t = 0.0f;
    for (;;) {
        if (t > 1.0f) {
            speed = initSpeed_;
            co_return;
        }
        // Runs from -initSpeed_ through 0 at t = 0.5 up to +initSpeed_: with 4 it gives -4 at t =
        // 0, 0 halfway and 2 at t = 0.75.
        speed = std::clamp(t, 0.0f, 1.0f) * (2.0f * initSpeed_) - initSpeed_;
        co_await platform::NextFrame{};
        t += engine().time().deltaTime / duration;
    }
}

// --- gun slots and grid cells --------------------------------------------------------------

GridController* PlayerSM::NewGrid() {
    ++totalGridCount_;
    for (auto& m : Molds)
        if (MoldController* mold = m.get())
            if (mold->IsAvailable()) return mold->OpenNewGrid();
    return CreateNewGunSlot();
}

// Nothing is instantiated: the spare slots are already children of the player, told apart by a
// disabled MeshRenderer, and the first such one is switched on. Gives null when none is left.
GridController* PlayerSM::CreateNewGunSlot() {
    for (MoldController* mold : object().getComponentsInChildren<MoldController>()) {
        platform::MeshRenderer* renderer = mold->getComponent<platform::MeshRenderer>();
        if (renderer == nullptr || renderer->enabled()) continue;

        // The list must grow before the calls below, as SetLaws(), CheckXOffset(), SetCollider()
        // and SetSwipeClamp() all read its size.
        Molds.emplace_back(mold);
        SetLaws();
        renderer->setEnabled(true);

        int index = 0;
        if (auto* ev = evolver())
            if (const auto* gun = ev->CurrentGun()) index = gun->moldIndex;
        mold->ShowPattern(index);
        // A slot gained in mid-run can fire at once, while one gained in Idle or out of play stays
        // silent.
        if (auto* shooter = mold->shooter()) shooter->canShoot = MayShoot();

        CheckXOffset();
        SetCollider();
        SetSwipeClamp();
        return mold->OpenNewGrid();
    }
    return nullptr;
}

void PlayerSM::SetLaws() {
    auto* ev = evolver();
    if (ev == nullptr) return;
    if (platform::Object* laws = ev->lawParent.get()) {
        // The newest slot's index: two molds switch on child 1. With an empty list it wraps to a
        // huge number and the bound below rejects it.
        size_t i = Molds.size() - 1;
        if (i < laws->childCount()) laws->child(i).setActive(true);
    }
    ev->ChangeLaw();
}

void PlayerSM::CheckXOffset() {
    if (object().childCount() == 0) return;
    engine().tweens().moveLocalX(object().child(0),
                                 FirstChildOffset(static_cast<int>(Molds.size())), 0.2f);
}

void PlayerSM::SetCollider() {
    platform::BoxCollider* c = playerCollider.get();
    if (c == nullptr) return;
    if (auto shape = ColliderFor(static_cast<int>(Molds.size()))) {
        c->setCenter(shape->center);
        c->setSize(shape->size);
    }
}

void PlayerSM::SetSwipeClamp() {
    // A wider row gets less room: one slot allows 2.6 to either side, three allow 2.0.
    swipeClamp = SwipeClampFor(static_cast<int>(Molds.size()));
}

// Each pass opens one cell in every slot that has room, and a pass that finds none adds a slot, up
// to three. Cells are opened on the molds directly, so totalGridCount_, the pass limit, does not
// grow meanwhile.
void PlayerSM::CheckNewGrid() {
    for (int32_t pass = 0; pass < totalGridCount_; ++pass) {
        bool opened = false;
        for (auto& m : Molds)
            if (MoldController* mold = m.get())
                if (mold->IsAvailable()) {
                    mold->OpenNewGrid();
                    opened = true;
                }
        if (opened) continue;
        if (Molds.size() > 2) return;
        // Done after the loop over Molds, since adding to the list inside it could invalidate the
        // iteration.
        CreateNewGunSlot();
    }
}

void PlayerSM::GetGrid(platform::Node& grid) {
    platform::Object& pickup = grid.object();
    pickup.setParent(nullptr, true);
    auto& tweens = engine().tweens();
    tweens.scale(pickup, {0.84f, 1.15f, 1.0f}, 0.2f);
    tweens.rotate(pickup, platform::identityRotation(), 0.2f);

    GridController* cell = NewGrid();
    NoteFirstGrid(cell);
    if (cell == nullptr) return;

    pickup.setParent(&cell->object(), true);
    platform::Ref<platform::Object> target(pickup);
    tweens.moveLocal(pickup, {0.0f, 0.0f, 0.0f}, 0.2f).onComplete([target] {
        if (platform::Object* o = target.get()) o->scene().destroy(*o);
    });
}

namespace {
// A card at rest lies face up; the grid tweens turn it into that pose, not the identity.
constexpr platform::Vec3 kCardRestEuler{-90.0f, 0.0f, 0.0f};
constexpr platform::Vec3 kCardOnGridScale{0.84f, 1.15f, 1.0f};
constexpr float kCardFlightSeconds = 0.2f;
}  // namespace

bool PlayerSM::GetCard(Tarvok::Runner::CardSM& card, platform::Node& grid, float value) {
    // The cell first: with none to open, the card is left as it is, for the caller to send on.
    GridController* cell = NewGrid();
    NoteFirstGrid(cell);
    if (cell == nullptr) return false;
    auto& tweens = engine().tweens();
    platform::Object& model = grid.object();
    platform::Object& c = card.object();
    tweens.killTarget(model);
    tweens.killTarget(c);
    model.setParent(&c, true);
    card.value = value;
    card.SetValueText();
    c.setParent(nullptr, true);
    tweens.scale(c, kCardOnGridScale, kCardFlightSeconds);
    tweens.rotate(c, platform::fromEuler(kCardRestEuler), kCardFlightSeconds);

    platform::BoxCollider* snap = cell->snapAreaCollider.get();
    platform::Object& rest = snap ? snap->object() : cell->object();
    c.setParent(&rest, true);
    card.lastParent = platform::Ref<platform::Object>(rest);
    platform::Ref<platform::Object> modelRef(model);
    platform::Ref<Tarvok::Runner::CardSM> cardRef(card);
    // The model rides along as a child of the card and is destroyed on landing; the card turns to
    // OnGrid only then. Either may have vanished during the flight, hence the tested Refs.
    tweens.moveLocal(c, {0.0f, 0.0f, 0.0f}, kCardFlightSeconds).onComplete([modelRef, cardRef] {
        if (platform::Object* m = modelRef.get()) m->scene().destroy(*m);
        if (Tarvok::Runner::CardSM* landed = cardRef.get())
            landed->ChangeState(std::make_shared<Tarvok::Runner::OnGrid>(*landed));
    });
    return true;
}

void PlayerSM::AddDraggable() {
    for (Tarvok::Runner::CardSM* card : object().getComponentsInChildren<Tarvok::Runner::CardSM>())
        if (card->getComponent<Tools::DragDrop::Draggable>() == nullptr)
            card->object().addComponent<Tools::DragDrop::Draggable>();
}

// Switches the collider on the cell's own object, apart from snapAreaCollider, which the two
// methods below handle.
void PlayerSM::SetCellBodies(bool on) {
    for (GridController* g : object().getComponentsInChildren<GridController>(true))
        if (auto* body = g->getComponent<platform::BoxCollider>()) body->setEnabled(on);
}

void PlayerSM::ActivateSnapArea() {
    for (GridController* g : object().getComponentsInChildren<GridController>())
        if (auto* c = g->snapAreaCollider.get()) c->setEnabled(true);
}

void PlayerSM::DeactivateSnapArea() {
    for (GridController* g : object().getComponentsInChildren<GridController>())
        if (auto* c = g->snapAreaCollider.get()) c->setEnabled(false);
}

void PlayerSM::visitFields(platform::FieldVisitor& v) {
    v.field("rb", rb);
    v.field("playerCollider", playerCollider);
    v.field("gunSlotPrefab", gunSlotPrefab);
    v.field("speed", speed);
    v.field("swipeClamp", swipeClamp);
    v.field("fireRangeFromGates", fireRangeFromGates);
    v.field("fireRateFromGates", fireRateFromGates);
    v.field("damageFromGates", damageFromGates);
    // start() sets this from speed again, whatever was visited here; startZ_ is not visited at
    // all.
    v.field("initSpeed", initSpeed_);
    v.field("Molds", Molds);
    v.field("totalGridCount", totalGridCount_);
    v.field("placementCamera", placementCamera);
    v.field("projectileCatcher", projectileCatcher);
}

}  // namespace Tarvok::Tools::Runner

namespace Tarvok::Runner {

// A grid cell's collider stands for the player it hangs under. A collider on an object with
// neither component gives null, even if that object is a child of the player.
PlayerSM* FindPlayer(platform::Collider& other) {
    platform::Object& o = other.object();
    if (PlayerSM* p = o.getComponent<PlayerSM>()) return p;
    if (o.getComponent<GridController>() != nullptr) return o.getComponentInParent<PlayerSM>();
    return nullptr;
}

}  // namespace Tarvok::Runner
