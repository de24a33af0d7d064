#pragma once
// A gun record and a gun carrier of an earlier weapon design. Neither takes part in play; the
// record's authoring step is kept so that existing gun models can still be measured.
#include <string>
#include <vector>

#include "platform/scene/component.hpp"
#include "platform/scene/data_asset.hpp"
#include "platform/scene/object.hpp"
#include "weapon/fresh.hpp"

namespace Tarvok::Tools::Runner {
class PlayerSM;
}

namespace Tarvok::Runner {

class GunData : public platform::DataAsset {
public:
    const GunData* NextGun = nullptr;
    platform::Ref<platform::Object> GunModel;
    std::string GunImage;
    platform::Vec3 GunPosition{0.0f};
    /// Local positions of the bullet spawn points of GunModel.
    std::vector<platform::Vec3> muzzlePoints;
    platform::Ref<platform::Object> MuzzleParticle;
    float BaseFireRate = 1.0f;
    float BaseFireRange = 1.0f;
    platform::Ref<platform::Object> Projectile;
    platform::Ref<platform::Object> HitParticle;
    float Damage = 1.0f;
    float ProjectileSpeed = 1.0f;

    /// Authoring step: the local position of every direct child of GunModel whose name
    /// contains "Muzzle" (case-sensitive), in child order.
    void GetMuzzlePosition();
};

class GunCarrier : public platform::ComponentOf<GunCarrier> {
public:
    std::shared_ptr<const GunData> gunData;
    bool canShoot = false;

    Tools::Runner::PlayerSM* Player();
    float fireRateMultiplier();
    float fireRangeMultiplier();

    void visitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<Tools::Runner::PlayerSM> _player;
    float timer = 0.0f;
    Fresh<platform::RoutineHandle> evolveCR;
};

}  // namespace Tarvok::Runner
