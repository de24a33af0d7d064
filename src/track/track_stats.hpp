#pragma once
// What the track saw during one level, for the run report: the figures live on one object of
// the scene, made on first use, so every level (a fresh scene) starts from zero.
#include <cstdint>

#include "platform/scene/component.hpp"

namespace Tarvok::Runner {

class TrackStats : public platform::ComponentOf<TrackStats> {
public:
    /// Projectile hits taken by any track object.
    int32_t hits = 0;
    /// Finish capsules whose hit points reached 0 (each counted once).
    int32_t capsulesBroken = 0;
    /// Knock-backs given by obstacles.
    int32_t obstacleTopples = 0;
    /// Money pickups paid.
    int32_t pickups = 0;
    /// Gates passed by the player (contacts that granted).
    int32_t gatesPassed = 0;
    /// Pairs of gates met: the gate the player passed with each gate standing beside it (the
    /// ones that sink with it), and those of them whose order of value the hits had reversed
    /// by then (the one that started lower now higher, or the other way round).
    int32_t gatePairs = 0;
    int32_t gatePairsFlipped = 0;
    /// Cracked balls broken, cards they dropped, pieces that credited evolution currency, and
    /// collectible grids handed to the player.
    int32_t ballsBroken = 0;
    int32_t cardsDropped = 0;
    int32_t piecesCredited = 0;
    int32_t gridsCollected = 0;
    /// Card gates whose card went to the player.
    int32_t cardGatesPassed = 0;
    /// Enemies that died under fire.
    int32_t enemiesKilled = 0;
    /// Knock-backs given by enemies (each touching body or grid cell counts).
    int32_t enemyTopples = 0;
    /// Knock-backs given by bouncing barriers.
    int32_t barrierHits = 0;

    /// The scene's stats object, made when there is none.
    static TrackStats& Of(platform::Scene& scene);
    /// The scene's stats object, or null.
    static TrackStats* Find(const platform::Scene& scene);

    void visitFields(platform::FieldVisitor& v) override {
        v.field("hits", hits);
        v.field("capsulesBroken", capsulesBroken);
        v.field("obstacleTopples", obstacleTopples);
        v.field("pickups", pickups);
        v.field("gatesPassed", gatesPassed);
        v.field("gatePairs", gatePairs);
        v.field("gatePairsFlipped", gatePairsFlipped);
        v.field("ballsBroken", ballsBroken);
        v.field("cardsDropped", cardsDropped);
        v.field("piecesCredited", piecesCredited);
        v.field("gridsCollected", gridsCollected);
        v.field("cardGatesPassed", cardGatesPassed);
        v.field("enemiesKilled", enemiesKilled);
        v.field("enemyTopples", enemyTopples);
        v.field("barrierHits", barrierHits);
    }
};

}  // namespace Tarvok::Runner
