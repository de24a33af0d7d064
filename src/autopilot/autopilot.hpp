#pragma once
// The autopilot: plays the level through the same input a user has. While the level is in
// play it holds one finger on the screen and slides it sideways, so that the player's own
// swipe steering carries it to the lane chosen by ChooseLane. It never moves the player
// itself. At the placement stop it drags cards (placement_pilot.hpp).
#include <vector>

#include "autopilot/lane_choice.hpp"
#include "autopilot/placement_pilot.hpp"
#include "autopilot/skill.hpp"
#include "platform/math/types.hpp"
#include "platform/scene/component.hpp"

namespace Tarvok::Autopilot {

class Autopilot : public platform::ComponentOf<Autopilot> {
public:
    LaneChoiceSettings settings;
    /// Fastest sideways movement it asks for, world units per second.
    float maxSideSpeed = 9.0f;
    /// The id of its finger (well away from real fingers and the mouse's).
    int32_t fingerId = 917;
    /// How well it plays, 0 to 1 (see skill.hpp); its mistakes are drawn from `seed` and the
    /// level number.
    float skill = 1.0f;
    uint64_t seed = 1;
    /// False while a replay feeds the recorded input: it still decides, but touches nothing.
    bool feedInput = true;
    /// False: at a placement stop it lifts its thumb and leaves the cards to someone else.
    bool placesCards = true;

    /// The lane it is heading for (world x), for tests and the debug view.
    float targetX() const { return target_; }
    bool fingerDown() const { return down_; }

    void start() override;
    void update() override;
    void onDisable() override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    void Release();
    platform::Vec2 RestPoint() const;
    float target_ = 0.0f;
    AutopilotSkill skill_;
    PlacementPilot placement_;
    bool down_ = false;
    platform::Vec2 finger_{0.0f};
    std::vector<TrackThing> things_;  // what it sees this frame, kept for its storage
};

}  // namespace Tarvok::Autopilot
