/*
 * Fires a mold's bullets at the rate of the current weapon tier. Each frame update advances the
 * cast, then either creates a bullet or writes the progress into the bullet model's materials.
 * Tier numbers come from the Evolver and multipliers from the player, both found among this object
 * and its ancestors. They are read at each use, so an evolved weapon or a raised multiplier counts
 * from the next frame or shot.
 */
#include "weapon/shoot_controller.hpp"

#include <algorithm>

#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_sm.hpp"
#include "weapon/evolver.hpp"
#include "weapon/mold_data.hpp"
#include "weapon/projectile.hpp"

namespace Tarvok::Runner {

// At 0.95, a frame of 0.02 s with rate 2 and multiplier 1.5 adds 0.06; 1.01 fires and the extra
// 0.01 is lost. Exactly 1.0 does not fire yet.
CastStep AdvanceCast(float timer, float dt, float baseFireRate, float fireRateMultiplier) {
    timer += dt * baseFireRate * fireRateMultiplier;
    if (timer > 1.0f) return {0.0f, true};
    return {timer, false};
}

const MoldData* ShootController::moldData() const {
    const Evolver* ev = getComponentInParent<Evolver>();
    return ev ? ev->CurrentGun() : nullptr;
}

PlayerSM* ShootController::Player() {
    if (_player.empty()) _player = getComponentInParent<PlayerSM>();
    return _player.get();
}

float ShootController::fireRateMultiplier() {
    PlayerSM* p = Player();
    // Without a player the tier's own rate applies unchanged.
    return p ? p->fireRateMultiplier() : 1.0f;
}

float ShootController::fireRangeMultiplier() {
    PlayerSM* p = Player();
    return p ? p->fireRangeMultiplier() : 1.0f;
}

void ShootController::update() {
    // The early returns leave timer_ alone, so an interrupted cast resumes where it stopped.
    if (!canShoot) return;
    platform::MeshRenderer* r = meshRenderer.get();
    if (r == nullptr || !r->enabled()) return;
    const MoldData* tier = moldData();
    if (tier == nullptr) return;  // no tier yet: nothing to fire

    CastStep step =
        AdvanceCast(timer_, engine().time().deltaTime, tier->BaseFireRate, fireRateMultiplier());
    timer_ = step.timer;
    if (step.fired) {
        Shoot();
        // The fill is not written in a firing frame; the next frame that casts shows it near
        // empty.
        return;
    }
    WriteFill();
}

void ShootController::WriteFill() {
    // Linear between the two ends: progress 0.5 gives -0.63 + 0.5 x 0.43 = -0.415. A negative
    // timer counts as 0.
    currentValue_ = startValue + std::max(timer_, 0.0f) * (endValue - startValue);
    platform::Object* bullet = bulletGO.get();
    if (bullet == nullptr) return;
    auto* r = bullet->getComponent<platform::MeshRenderer>();
    if (r == nullptr) return;
    auto& mats = r->materials();
    // The bullet shader fills its first two (or three) materials; further ones stay as they are.
    for (size_t i = 0; i < mats.size() && i < 3; ++i)
        mats[i].setFloat("_Filling", currentValue_);
}

void ShootController::Shoot() {
    const MoldData* tier = moldData();
    platform::Object* source = tier ? tier->Projectile.get() : nullptr;
    if (source == nullptr) return;
    platform::Vec3 at = bulletGO ? bulletGO->node().position() : node().position();
    // Made a child of this object because the bullet finds its mold through its parent.
    platform::Object& bullet =
        scene().instantiate(*source, at, platform::identityRotation(), &object());
    ++shots_;
    if (auto* p = bullet.getComponent<Projectile>()) {
        p->HitParticle = tier->HitParticle;
        p->damage = tier->Damage;
        p->speed = tier->ProjectileSpeed;
        // The range multiplier is fixed at creation: a range of 1.2 s at 1.5 gives 1.8 s, and
        // later changes affect only later bullets.
        p->destroyTime = tier->BaseFireRange * fireRangeMultiplier();
    }
}

void ShootController::visitFields(platform::FieldVisitor& v) {
    v.field("bulletGO", bulletGO);
    v.field("meshRenderer", meshRenderer);
    v.field("canShoot", canShoot);
    v.field("_player", _player);
    v.field("timer", timer_);
    v.field("currentValue", currentValue_);
}

}  // namespace Tarvok::Runner
