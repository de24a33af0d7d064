#pragma once
// The autopilot at the placement stop. It moves cards through the same pointer input a user
// has: a finger goes down on a card's screen position, slides over a few frames to the screen
// position of the drop target, rests there until the held card has caught up, and lifts. It
// fills empty grid cells with the most useful cards, swaps a card in a slot for a weaker one
// on the weapon, makes a swap while the tutorial waits for one, and then presses the complete
// button.
#include <vector>

#include "platform/math/types.hpp"
#include "platform/scene/ref.hpp"

namespace platform {
class Engine;
class Object;
}  // namespace platform

namespace Tarvok::Tools::Runner {
class PlayerSM;
}

namespace Tarvok::Autopilot {

/// One drag: `card` onto the drop target `target`.
struct PlacementMove {
    platform::Ref<platform::Object> card;
    platform::Ref<platform::Object> target;
};

/// The next drag that improves the arrangement, or none (empty card) when it is as good as it
/// gets. With `needSwap` (the tutorial waits for a swap) the move is a swap whenever one can
/// be made without making the arrangement worse for long.
PlacementMove NextPlacementMove(platform::Engine& engine, Tools::Runner::PlayerSM& player,
                                bool needSwap);

class PlacementPilot {
public:
    /// Seconds after the stop begins before the first touch (the view and the grid rows have
    /// settled, and the hand hint is showing).
    float settleSeconds = 1.3f;
    float slideSeconds = 0.35f;
    float restSeconds = 0.3f;
    float afterDropSeconds = 0.3f;

    /// One frame at the stop. `feedInput` false: it decides but only presses the complete
    /// button (a replay feeds the recorded touches).
    void update(platform::Engine& engine, Tools::Runner::PlayerSM& player, int fingerId,
                bool feedInput);
    /// The player left the stop (or never was there): ready for the next one.
    void reset();
    bool touching() const { return phase_ == Phase::Slide || phase_ == Phase::Rest; }

private:
    enum class Phase { Settle, Pick, Slide, Rest, After, Done };
    platform::Vec2 ScreenOf(platform::Engine& engine, const platform::Object& o) const;

    Phase phase_ = Phase::Settle;
    float timer_ = 0.0f;
    PlacementMove move_;
    platform::Vec2 from_{0.0f}, to_{0.0f}, finger_{0.0f};
    int moves_ = 0;
    int failures_ = 0;
};

}  // namespace Tarvok::Autopilot
