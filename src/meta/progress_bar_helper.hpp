#pragma once
// A piece that flies from the world into the evolution bar on the HUD and credits its share of
// evolution currency when it arrives. It sits disabled on the piece; the spawner sets `timer`
// and `pieceValue` and enables it, which starts the flight: wait `timer` seconds (the piece
// moves under physics), then glide to the point under the bar's percent label in 0.5 s, ride
// there, and 1 s after the flight began credit `pieceValue` once and destroy the piece.
#include "platform/math/types.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace Tarvok::Tools::Runner {
class PlayerSM;
}

namespace Tarvok {

using Tools::Runner::PlayerSM;

class ProgressBarHelper : public platform::ComponentOf<ProgressBarHelper> {
public:
    /// Evolution currency credited on arrival.
    float pieceValue = 0.0f;
    /// Set when the flight begins; not read by the game.
    bool isMoving = false;
    /// Seconds to wait before the flight.
    float timer = 0.0f;

    /// The first player of the scene, cached.
    PlayerSM* Player();
    /// The percent label of the HUD's evolution bar, or null.
    platform::Object* currentIcon() const;
    /// The world point under the bar's label on the plane through the player facing the camera;
    /// the player's position without a bar (the piece still flies and credits).
    platform::Vec3 targetPos();

    bool credited() const { return credited_; }

    void start() override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    platform::Routine Flight();

    platform::Ref<PlayerSM> _player;
    bool credited_ = false;
};

}  // namespace Tarvok
