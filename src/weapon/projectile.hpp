#pragma once
// A bullet. Born inside its mold, it hops across the mold's open grid cells (the cards on them
// change it), is launched forward as a physics body, flies for `destroyTime` seconds, then
// drops and is removed. Targets apply `damage` and call Destroy(), which spawns the hit effect
// and removes the bullet, or turns it towards the next collidible object ahead while it has
// ricochets left. A bullet that passed a double card splits into two (or three) after launch.
#include <span>

#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/component.hpp"
#include "weapon/fresh.hpp"

namespace Tarvok::Runner {

class MoldController;

/// Which of the candidates a ricochet aims at, given their world z in scene order: the nearest
/// one more than 1 unit ahead of `bulletZ` (the earliest in scene order on ties); -1 if none.
int ChooseRicochetTarget(std::span<const float> candidateZ, float bulletZ);

/// Seconds of one hop onto an open grid cell, and of the last step off the mold.
inline constexpr float kCellHopSeconds = 0.15f;
inline constexpr float kLeaveHopSeconds = 0.1f;

/// Seconds a bullet spends hopping across `openCells` open cells before its launch (0.7 s for
/// four cells). Every tier's flight time is at least twice what a full mold holds it, so its
/// bullets leave with most of their flight ahead.
inline float HopDuration(int openCells) {
    return kCellHopSeconds * static_cast<float>(openCells) + kLeaveHopSeconds;
}

class Projectile : public platform::ComponentOf<Projectile> {
public:
    /// Effect created where the bullet hits (from the tier).
    platform::Ref<platform::Object> HitParticle;
    /// Damage this bullet deals; read by every target.
    float damage = 1.0f;
    /// Raised by 20 per critical card; no target reads it yet.
    float criticalProbability = 0.0f;
    /// Hit budget: each hit takes 1; removed at 0 or less, ricochets while above 0.
    float ricochetCount = 1.0f;
    /// Moves the bullet after launch.
    platform::Ref<platform::Rigidbody> PhysicsBody;
    /// The hit box: a trigger while flying, solid once the flight time is up.
    platform::Ref<platform::BoxCollider> Collider;
    /// Launch speed in world units per second.
    float speed = 1.0f;
    /// Flight time in seconds (tier range x the player's range multiplier, plus range cards).
    float destroyTime = 1.0f;
    /// A twin is made at the next launch (double card); a second one too when triple.
    bool isDouble = false;
    bool isTriple = false;
    /// True for a twin: it never hops across the mold.
    bool cloneBullet = false;

    Projectile() = default;
    /// A copy takes the public fields; the hop, the flight timer and routines start afresh.
    Projectile(const Projectile& other);

    /// The bullet has hit something (after the target applied `damage`).
    void Destroy();

    // Card effects, applied by a card on a grid cell when the bullet lands on it.
    void Bigger();
    void Cricital();
    void Double() { isDouble = true; }
    void UpgradeRicochet() { ricochetCount += 1.0f; }
    void FireRange(float value) { destroyTime += value / 50.0f; }
    void Damage(float value) { damage += value; }

    /// One hop step across the mold, and the launch after the last one.
    void JumpAnim();
    void MoveForward();

    float flightTimer() const { return timer; }
    int32_t nextGridIndex() const { return gridIndex; }
    bool expiring() const { return expiring_; }
    /// Removed by a hit: further hits in the same frame do nothing.
    bool spent() const { return spent_; }
    MoldController* mold() const;

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    platform::Routine TwinRoutine();
    platform::Routine SlowDown();
    void Ricochet();
    void SetUpTwin(Projectile& twin, float xOffset);

    int32_t gridIndex = 0;
    platform::Ref<MoldController> moldController;
    float timer = 0.0f;
    /// Physics time at creation or at the last launch; `timer` is measured from it, so a
    /// bullet that starts a step late (a twin made mid-frame) still expires on time.
    double timerOrigin_ = 0.0;
    bool expiring_ = false;
    bool spent_ = false;
    Fresh<platform::RoutineHandle> slowDownCor;
};

}  // namespace Tarvok::Runner
