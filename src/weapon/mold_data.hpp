#pragma once
// One weapon tier: the numbers and templates a mold's shots take while the tier is current.
// Tiers are read from assets/weapon/tiers.json (see content/player) and shared read-only.
#include <string>

#include "platform/render/material.hpp"
#include "platform/scene/data_asset.hpp"
#include "platform/scene/fields.hpp"
#include "platform/scene/object.hpp"

namespace platform {
class Object;
}

namespace Tarvok::Runner {

class MoldData : public platform::DataAsset {
public:
    /// Index of this tier's pattern among the children of every mold's pattern parent, and of
    /// its model among the children of the Evolver's bucket parent.
    int32_t moldIndex = 0;
    /// The following tier; set by EvolveTable::SetNextGuns, not read during play.
    const MoldData* NextGun = nullptr;
    /// Pictures of the tier in the evolution bar (sprite names); no background hides them.
    std::string backGround;
    std::string forGround;
    /// Casts per second of one mold before the player's multiplier.
    float BaseFireRate = 1.0f;
    /// Flight time of a bullet in seconds before the player's multiplier.
    float BaseFireRange = 1.0f;
    /// Given to every renderer under the Evolver's law parent while the tier is current; its
    /// "_BottomColor" is the colour a blink returns to.
    platform::Material lawMaterial;
    /// The bullet template (its root carries a Projectile) and the hit effect template.
    platform::Ref<platform::Object> Projectile;
    platform::Ref<platform::Object> HitParticle;
    /// Damage of one bullet before cards.
    float Damage = 1.0f;
    /// Launch speed in world units per second.
    float ProjectileSpeed = 1.0f;

    // --- as written in the tier file ------------------------------------------------------
    /// The tier's name, by which the evolve table names it.
    std::string name;
    /// Template names of Projectile and HitParticle.
    std::string ProjectileTemplate;
    std::string HitParticleTemplate;
    /// The law material's colour ("_BottomColor" and base colour).
    platform::Color lawColor = platform::Color::white();

    /// The fields of the tier file (templates and the law material are built from the names
    /// and the colour after loading).
    void visitFields(platform::FieldVisitor& v) {
        v.field("name", name);
        v.field("moldIndex", moldIndex);
        v.field("backGround", backGround);
        v.field("forGround", forGround);
        v.field("BaseFireRate", BaseFireRate);
        v.field("BaseFireRange", BaseFireRange);
        v.field("lawColor", lawColor);
        v.field("ProjectileTemplate", ProjectileTemplate);
        v.field("HitParticleTemplate", HitParticleTemplate);
        v.field("Damage", Damage);
        v.field("ProjectileSpeed", ProjectileSpeed);
    }
};

}  // namespace Tarvok::Runner
