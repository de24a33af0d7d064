#pragma once
// A floating grid cell on the track, bobbing up and down. The player running into it (its body
// or one of its grid cells) gains a new grid cell on the weapon, and this one flies onto it.
#include "platform/scene/component.hpp"

namespace Tarvok::Runner {

class CollectibleGrid : public platform::ComponentOf<CollectibleGrid> {
public:
    /// Handed to the player: it is flying to the weapon (or stayed where it was when the
    /// weapon had no room), and further contacts open no more cells.
    bool collected() const { return collected_; }

    void start() override;
    void onTriggerEnter(platform::Collider& other) override;

private:
    bool collected_ = false;
};

}  // namespace Tarvok::Runner
