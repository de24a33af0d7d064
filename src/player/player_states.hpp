#pragma once
// The player's states. Each holds its player, given to its constructor.
#include "core/states/state.hpp"
#include "platform/input/input.hpp"

namespace Tarvok::Tools::Runner {

class PlayerSM;

/// Running: forward at the player's speed, steered sideways by every moving finger.
class Move : public States::State {
public:
    explicit Move(PlayerSM& player) : player(player) {}
    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;
    void OnDestroyed() override;
    /// One finger's update of this frame: its screen movement along x (pixels) times the frame
    /// time moves the player sideways, within the swipe clamp.
    void HandleFingerTap(const platform::Finger& finger);

private:
    void Unsubscribe();
    PlayerSM& player;
    bool subscribed_ = false;
};

/// Standing in the placement area: shooting and the collider off, the placement camera on,
/// the grid rows laid out for placing cards, the complete button shown.
class Idle : public States::State {
public:
    explicit Idle(PlayerSM& player) : player(player) {}
    void OnStart() override;
    void OnUpdate() override {}
    void OnStop() override;

private:
    PlayerSM& player;
};

/// Finished: shooting off, no motion.
class Die : public States::State {
public:
    explicit Die(PlayerSM& player) : player(player) {}
    void OnStart() override;
    void OnUpdate() override {}
    void OnStop() override {}

private:
    PlayerSM& player;
};

}  // namespace Tarvok::Tools::Runner
