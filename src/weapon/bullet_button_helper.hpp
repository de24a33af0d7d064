#pragma once
// The bullet upgrade's burst: ten decorative pieces, copied from a cracked ball's pieces, fly
// from `spawnPos` to the evolution bar 0.1 s apart (crediting nothing); after the tenth the
// Evolver takes the new saved "Bullet" value.
#include "platform/math/types.hpp"
#include "platform/scene/component.hpp"
#include "platform/services/random.hpp"

namespace Tarvok::Runner {

class CrackedBallController;
class Evolver;

class BulletButtonHelper : public platform::ComponentOf<BulletButtonHelper> {
public:
    /// The ball whose piece list supplies the pieces to copy.
    platform::Ref<CrackedBallController> crackedBall;
    /// World position where the pieces appear.
    platform::Vec3 spawnPos{0.0f};

    Evolver* evolver();
    /// Starts a burst. Bursts started close together run side by side.
    void CreatePiece();
    /// The burst itself (the upgrade button starts it directly).
    platform::Routine PieceBurst();

    void visitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<Evolver> _evolver;
    // The pieces are decoration: their own draws leave the game's random stream as it was, so
    // a purchase does not change how the level plays.
    platform::Random random_{0x5eedb011u};
};

}  // namespace Tarvok::Runner
