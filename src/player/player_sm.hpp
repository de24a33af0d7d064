#pragma once
// The player: the state machine on the object that carries the weapon. It runs forward, follows
// horizontal swipes within a clamp, stops in the placement area and for good at the finish,
// holds the fire-rate and fire-range multipliers every gun slot reads, can be knocked back,
// and manages its gun slots (molds) and their grid cells.
//
// States: Move (running), Idle (placement area), Die (finished); see player_states.hpp.
#include <vector>

#include "core/states/state_machine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "weapon/fresh.hpp"

namespace Tarvok::Runner {
class CardSM;
class MoldController;
class GridController;
class Evolver;
}  // namespace Tarvok::Runner

namespace Tarvok::Tools::Runner {

using Tarvok::Runner::GridController;
using Tarvok::Runner::MoldController;

class PlayerSM : public platform::ComponentOf<PlayerSM, States::StateMachine> {
public:
    /// Not read by the game.
    platform::Ref<platform::Rigidbody> rb;
    /// The player's collider for track objects; off in the placement area; resized per gun
    /// slot count.
    platform::Ref<platform::BoxCollider> playerCollider;
    /// Not read by the game.
    platform::Ref<platform::Object> gunSlotPrefab;
    /// Forward speed in world units per second; speed zones and toppling change it.
    float speed = 1.0f;
    /// Largest distance of the player's local x from 0; follows the gun slot count.
    float swipeClamp = 3.0f;
    /// The gun slots in use, in the order they were added.
    std::vector<platform::Ref<MoldController>> Molds;
    /// Object switched on while the player stands in the placement area, when the level's
    /// placement stop brings no view of its own.
    platform::Ref<platform::Object> placementCamera;
    /// A projectile catcher switched off when the placement area is left (besides the ones of
    /// the placement stop itself).
    platform::Ref<platform::Object> projectileCatcher;

    /// `speed` as it was when the player started: the base for toppling and speed zones.
    float initSpeed() const { return initSpeed_; }
    /// Stored "Fire Rate" (1 when nothing is stored) plus the bonus gathered from gates.
    float fireRateMultiplier() const;
    /// Stored "Fire Range" (1 when nothing is stored) plus the bonus gathered from gates.
    float fireRangeMultiplier() const;

    // --- running -------------------------------------------------------------------------
    void Die();
    /// Sets canShoot of every gun slot's shooter, in list order.
    void ToggleShooting(bool toggle);
    /// Whether the weapon may fire now: the level is in play and the player is not standing at
    /// a placement stop (Idle keeps it silent, whatever ends there).
    bool MayShoot() const;
    /// Adds `increaseAmount` / 50 to the fire-rate bonus (a fire-rate gate's value).
    void IncreaseFireRate(float increaseAmount);
    /// Adds `increaseAmount` / 50 to the fire-range bonus.
    void IncreaseFireRange(float increaseAmount);
    /// Leaves the placement area: the catcher goes off and the player runs again.
    void CompleteSecondArea();
    /// Knocks the player back: speed from -initSpeed back to +initSpeed over 1 s. A second
    /// topple restarts the knock-back.
    void Topple();

    // --- gun slots and grid cells ---------------------------------------------------------
    /// One more open grid cell: the first gun slot with room opens its next cell, else a new
    /// gun slot is made. None when no cell could be opened.
    GridController* NewGrid();
    /// Turns the next hidden mold under the player into a gun slot and opens its first cell.
    GridController* CreateNewGunSlot();
    /// Opens cells again, one pass for every cell requested so far (at most three slots).
    void CheckNewGrid();
    /// The player picked up a collectible grid; `grid` is the pickup's own node. The pickup
    /// flies onto the new cell and is destroyed there, or stays where it is if there is none.
    void GetGrid(platform::Node& grid);
    /// The player took `card` from a card gate; `grid` is the gate's grid cell model. The card
    /// (carrying the model) flies onto a new cell's snap area with `value` and goes on the grid.
    /// False, with card and model left untouched, when no cell could be opened.
    bool GetCard(Tarvok::Runner::CardSM& card, platform::Node& grid, float value);
    /// Tweens the first child's local x to the offset of the current slot count.
    void CheckXOffset();
    void SetSwipeClamp();
    /// Makes every card on the weapon draggable (the player arrived at the placement stop).
    void AddDraggable();
    /// Switches the bodies of the grid cells (what track objects meet) on or off: off while
    /// the player stands at the placement stop, so a touch there finds the cards on them.
    void SetCellBodies(bool on);
    /// Switches the drop colliders of every grid cell under the player on or off.
    void ActivateSnapArea();
    void DeactivateSnapArea();

    int32_t totalGridCount() const { return totalGridCount_; }
    /// World z gained since the player started (the run report's distance).
    float distanceRun() const;
    Tarvok::Runner::Evolver* evolver() const;

    void start() override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    void SetCollider();
    void SetLaws();
    platform::Routine ToppleRoutine(float duration);

    float fireRangeFromGates = 0.0f;
    float fireRateFromGates = 0.0f;
    float damageFromGates = 0.0f;  // not read by the game
    float initSpeed_ = 0.0f;
    float startZ_ = 0.0f;
    int32_t totalGridCount_ = 0;
    Tarvok::Runner::Fresh<platform::RoutineHandle> toppleCR;
};

}  // namespace Tarvok::Tools::Runner

namespace Tarvok::Runner {

using Tools::Runner::PlayerSM;

/// "Is this the player?" as every track object asks it: the PlayerSM on the collider's
/// object, or, when that object has a GridController, the PlayerSM on it or an ancestor.
PlayerSM* FindPlayer(platform::Collider& other);

}  // namespace Tarvok::Runner
