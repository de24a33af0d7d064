/*
 * Finds the first player in the scene and sums up its run in a new PlayerReport, so the totals
 * over gun slots and shooters start from zero on each call.
 */
#include "player/player_report.hpp"

#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_sm.hpp"
#include "weapon/evolver.hpp"
#include "weapon/mold_controller.hpp"
#include "weapon/shoot_controller.hpp"

namespace Tarvok::Runner {

PlayerReport FillPlayerReport(platform::Scene& scene) {
    PlayerReport r;
    PlayerSM* p = scene.findObjectOfType<PlayerSM>();
    if (p == nullptr) return r;
    r.found = true;
    r.distance = p->distanceRun();
    r.fire_rate_multiplier = p->fireRateMultiplier();
    r.fire_range_multiplier = p->fireRangeMultiplier();
    // Without an evolver or a current gun, tier stays -1.
    if (const Evolver* ev = p->evolver())
        if (const MoldData* gun = ev->CurrentGun()) r.tier = gun->moldIndex;
    for (auto& m : p->Molds) {
        MoldController* mold = m.get();
        // A Ref that gives no mold is not counted as a slot.
        if (mold == nullptr) continue;
        ++r.gun_slots;
        r.grid_cells += mold->unlockedGridCount();
    }
    // Shots of every mold under the player, in use or not (a slot's count survives a pause).
    for (ShootController* s : p->object().getComponentsInChildren<ShootController>(true))
        r.shots += s->shotCount();
    return r;
}

}  // namespace Tarvok::Runner
