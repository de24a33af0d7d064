#pragma once
// A mold's shooter: it casts (the bullet model in the mold visibly fills), and when the cast
// completes it creates a bullet from the current weapon tier at the bullet model.
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/component.hpp"

namespace Tarvok::Tools::Runner {
class PlayerSM;
}

namespace Tarvok::Runner {

class MoldData;
class Projectile;
using Tools::Runner::PlayerSM;

/// One frame of a cast: progress `timer` grows by dt x rate x multiplier; passing 1 (strictly)
/// fires and restarts at 0, dropping whatever lies beyond 1. At most one shot per frame.
struct CastStep {
    float timer = 0.0f;
    bool fired = false;
};
CastStep AdvanceCast(float timer, float dt, float baseFireRate, float fireRateMultiplier);

class ShootController : public platform::ComponentOf<ShootController> {
public:
    /// The bullet model inside the mold's active pattern: shots start at its position and its
    /// renderer shows the cast progress ("_Filling").
    platform::Ref<platform::Object> bulletGO;
    /// The mold's own renderer; the mold fires only while it is enabled.
    platform::Ref<platform::MeshRenderer> meshRenderer;
    /// Firing switch, set by the player and the Evolver.
    bool canShoot = false;

    /// Fill value at cast progress 0 and 1, in the bullet shader's units.
    static constexpr float startValue = -0.63f;
    static constexpr float endValue = -0.2f;

    /// The current tier: the Evolver's on this object or an ancestor, looked up at every use.
    const MoldData* moldData() const;
    PlayerSM* Player();
    float fireRateMultiplier();
    float fireRangeMultiplier();

    float timer() const { return timer_; }
    float currentValue() const { return currentValue_; }
    /// Shots made by this mold (for the run report).
    int32_t shotCount() const { return shots_; }

    void update() override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    void Shoot();
    void WriteFill();

    platform::Ref<PlayerSM> _player;
    float timer_ = 0.0f;
    float currentValue_ = 0.0f;
    int32_t shots_ = 0;
};

}  // namespace Tarvok::Runner
