#pragma once
// How a track object reads a contact: two independent checks. The other object may be the
// player's own body (a PlayerSM on it), and it may be a grid cell of the player's weapon (a
// GridController on it, whose PlayerSM is on it or an ancestor). Each check that holds counts
// as a contact of its own.
#include "platform/scene/object.hpp"
#include "player/player_sm.hpp"

namespace Tarvok::Runner {

struct PlayerContact {
    /// The player, when the other object is the player's body.
    PlayerSM* body = nullptr;
    /// The player, when the other object is one of its grid cells.
    PlayerSM* cell = nullptr;

    /// The players to act on, in check order (the same player twice when both hold).
    template <class F>
    void forEach(F&& f) const {
        if (body) f(*body);
        if (cell) f(*cell);
    }
};

PlayerContact PlayerContactOf(const platform::Object& other);

}  // namespace Tarvok::Runner
