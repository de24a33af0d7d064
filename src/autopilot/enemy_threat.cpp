#include "autopilot/enemy_threat.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/scene/scene.hpp"
#include "player/player_sm.hpp"
#include "track/enemy_controller.hpp"
#include "weapon/grid_controller.hpp"
#include "weapon/mold_controller.hpp"
#include "weapon/mold_data.hpp"
#include "weapon/projectile.hpp"
#include "weapon/shoot_controller.hpp"

namespace Tarvok::Autopilot {

namespace {

// The enemy touches the player this far ahead of the player's origin (body and cells).
constexpr float kContactGap = 1.2f;
// Share of the time in range spent lined up and shooting.
constexpr float kMargin = 0.75f;
// Half the width an enemy blocks (its capsule's radius).
constexpr float kEnemyHalfWidth = 0.45f;
// How far the last bullet flies before it lands, world units.
constexpr float kLastFlight = 3.0f;
// Time lost when steering across to an enemy: the start and the slowing at the end.
constexpr float kSettleSeconds = 0.25f;

}  // namespace

FirePower MeasureFirePower(const Tools::Runner::PlayerSM& player) {
    FirePower best;
    for (const auto& ref : player.Molds) {
        const Runner::MoldController* mold = ref.get();
        Runner::ShootController* shooter = mold ? mold->shooter() : nullptr;
        const Runner::MoldData* tier = shooter ? shooter->moldData() : nullptr;
        if (tier == nullptr || !shooter->canShoot) continue;
        FirePower p;
        p.shotsPerSecond = tier->BaseFireRate * player.fireRateMultiplier();
        p.damage = tier->Damage;
        p.bulletSpeed = std::max(tier->ProjectileSpeed, 0.01f);
        // The flight time starts in the mold: the hops across its open cells use up part of it.
        int open = 0;
        for (const auto& cell : mold->grids) {
            const Runner::GridController* c = cell.get();
            if (c == nullptr || !c->object().activeInHierarchy()) break;
            ++open;
        }
        const float flight =
            tier->BaseFireRange * player.fireRangeMultiplier() - Runner::HopDuration(open);
        p.range = std::max(flight, 0.0f) * p.bulletSpeed;
        if (p.shotsPerSecond * p.damage > best.shotsPerSecond * best.damage) best = p;
    }
    return best;
}

bool CanKillInTime(float health, float ahead, float closingSpeed, const FirePower& power) {
    if (health <= 0.0f) return true;
    if (power.shotsPerSecond <= 0.0f || power.damage <= 0.0f) return false;
    if (ahead <= kContactGap) return false;
    const float closing = std::max(closingSpeed, 0.1f);
    // Shots land only while the enemy is within range; the last one flies a short way.
    const float inRange = std::min(ahead, power.range) - kContactGap;
    if (inRange <= 0.0f) return false;
    const float window = inRange / closing * kMargin;
    const float shots = std::ceil(health / power.damage);
    const float needed = shots / power.shotsPerSecond + kLastFlight / power.bulletSpeed;
    return needed < window;
}

bool CanShootDown(float enemyX, float health, float ahead, float closingSpeed, const Aim& aim,
                  const FirePower& power) {
    if (health <= 0.0f) return true;
    if (enemyX < aim.minBulletX - kEnemyHalfWidth || enemyX > aim.maxBulletX + kEnemyHalfWidth)
        return false;
    // Steering starts a moment late and slows as it arrives.
    const float across = std::max(std::abs(enemyX - aim.bulletX) - 0.5f * kEnemyHalfWidth, 0.0f);
    const float lineUp = across / std::max(aim.sideSpeed, 0.1f) + kSettleSeconds;
    return CanKillInTime(health, ahead - lineUp * std::max(closingSpeed, 0.1f), closingSpeed,
                         power);
}

void GatherEnemies(const platform::Scene& scene, const Tools::Runner::PlayerSM& player,
                   const Aim& aim, const LaneChoiceSettings& settings,
                   std::vector<TrackThing>& out) {
    // Measured only when an enemy needs judging: most of a level has none about.
    std::optional<FirePower> power;
    const float playerZ = player.node().position().z;
    const float playerSpeed = std::max(player.initSpeed(), 0.0f);
    scene.forEachObjectOfType<Runner::EnemyController>([&](Runner::EnemyController* e) {
        if (e->isDead) return;  // a rag doll touches nothing
        const platform::Vec3 at = e->node().position();
        if (!InReach(at.z, playerZ, settings)) return;
        if (e->sinking()) {
            out.push_back({TrackThing::Kind::Obstacle, at.x, kEnemyHalfWidth, at.z, 0.0f});
            return;
        }
        float own = 0.0f;
        if (e->CanMove())
            if (const platform::SplineFollower* f = e->follower.get())
                own = std::abs(f->followSpeed);
        if (!power) power = MeasureFirePower(player);
        const bool killable =
            CanShootDown(at.x, e->currentHealth, at.z - playerZ, playerSpeed + own, aim, *power);
        out.push_back({killable ? TrackThing::Kind::Enemy : TrackThing::Kind::Obstacle, at.x,
                       kEnemyHalfWidth, at.z, e->currentHealth});
    });
}

}  // namespace Tarvok::Autopilot
