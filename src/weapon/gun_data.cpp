/*
 * Collects muzzle positions from a gun model's children, and passes the player's fire rate and
 * range multipliers on to a carrier, or 1 when no player is found among its parents.
 */
#include "weapon/gun_data.hpp"

#include "player/player_sm.hpp"

namespace Tarvok::Runner {

void GunData::GetMuzzlePosition() {
    // Cleared before the model check, so a null model leaves an empty list and repeated calls do
    // not pile up points.
    muzzlePoints.clear();
    const platform::Object* model = GunModel.get();
    if (model == nullptr) return;
    for (const platform::Object* child : model->children())
        if (child->name().find("Muzzle") != std::string::npos)
            muzzlePoints.push_back(child->node().localPosition());
}

Tools::Runner::PlayerSM* GunCarrier::Player() {
    if (_player.empty()) _player = getComponentInParent<Tools::Runner::PlayerSM>();
    return _player.get();
}

float GunCarrier::fireRateMultiplier() {
    auto* p = Player();
    return p ? p->fireRateMultiplier() : 1.0f;
}

float GunCarrier::fireRangeMultiplier() {
    auto* p = Player();
    return p ? p->fireRangeMultiplier() : 1.0f;
}

void GunCarrier::visitFields(platform::FieldVisitor& v) {
    v.field("gunData", gunData);
    v.field("canShoot", canShoot);
    v.field("_player", _player);
    v.field("timer", timer);
}

}  // namespace Tarvok::Runner
