#pragma once
// How the autopilot sees enemies: one it can shoot down before it reaches the player is a
// target to line the bullets up with (it pays money); one it cannot is steered around like an
// obstacle. The judgement is a pure function of the weapon's fire power and the enemy's
// distance, health and speed.
#include <vector>

#include "autopilot/lane_choice.hpp"

namespace platform {
class Scene;
}

namespace Tarvok::Tools::Runner {
class PlayerSM;
}

namespace Tarvok::Autopilot {

/// What one line of bullets delivers (the bullets of one mold: an enemy is narrower than the
/// gap between molds).
struct FirePower {
    /// Shots per second of one firing mold (0 when none fires).
    float shotsPerSecond = 0.0f;
    /// Damage of one shot.
    float damage = 0.0f;
    /// How far a shot flies, world units.
    float range = 0.0f;
    /// World units per second.
    float bulletSpeed = 1.0f;
};

/// The strongest firing mold of the player's weapon.
FirePower MeasureFirePower(const Tools::Runner::PlayerSM& player);

/// Whether an enemy `ahead` units in front of the player with `health` left, closing in at
/// `closingSpeed` (the player's speed plus the enemy's own), dies before it reaches the
/// player when the bullets are lined up on it now. Leaves a margin for the time to line up.
bool CanKillInTime(float health, float ahead, float closingSpeed, const FirePower& power);

/// Where the bullets fly now, how far sideways steering can take them, and how fast.
struct Aim {
    /// World x of the line of bullets.
    float bulletX = 0.0f;
    /// The line's reach: the bullets' x with the body at either end of its clamp.
    float minBulletX = -1.0f;
    float maxBulletX = 1.0f;
    /// Sideways speed, world units per second.
    float sideSpeed = 9.0f;
};

/// CanKillInTime for an enemy at world x `enemyX` once the bullets have been brought across to
/// it: the enemy closes in while they move, and one the bullets cannot reach is never shot.
bool CanShootDown(float enemyX, float health, float ahead, float closingSpeed, const Aim& aim,
                  const FirePower& power);

/// Adds the living enemies: those it can shoot down as Enemy things (value = health left), the
/// others as Obstacles. One sinking into the ground is still in the way until it is gone. Only
/// those within reach (InReach): the lane choice ignores the others.
void GatherEnemies(const platform::Scene& scene, const Tools::Runner::PlayerSM& player,
                   const Aim& aim, const LaneChoiceSettings& settings,
                   std::vector<TrackThing>& out);

}  // namespace Tarvok::Autopilot
