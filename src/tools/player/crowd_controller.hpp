#pragma once
// A crowd of physics bodies kept together behind a steered centre: every frame each member's
// velocity pulls it towards the centre, and it faces the controller's forward. Fingers steer
// the centre sideways within a limit, the side walls stand at the limit, and members are
// spawned near the crowd and removed last first.
#include <vector>

#include "platform/input/input.hpp"
#include "platform/scene/component.hpp"

namespace Tarvok::Tools::Player {

class CrowdController : public platform::ComponentOf<CrowdController> {
public:
    /// The spawned members, in spawn order.
    std::vector<platform::Ref<platform::Object>> playerList;
    /// Template of a member.
    platform::Ref<platform::Object> crowdPlayer;
    /// The fixed limit of the centre's local x (see Clamp()).
    float clamp = 0.0f;
    /// Steering gain.
    float sensitivity = 1.0f;
    /// How strongly members are pulled to the centre (velocity per unit of distance).
    float solidity = 1.0f;
    /// Derive the limit from the platform's and the crowd's widths.
    bool autoClampWithCrowd = false;
    /// Width of the platform, world units, for the derived limit.
    float platformWidth = 7.0f;
    /// The steered point the crowd follows.
    platform::Ref<platform::Object> center;
    platform::Ref<platform::Object> leftWall;
    platform::Ref<platform::Object> rightWall;
    /// Parent of the members.
    platform::Ref<platform::Object> players;

    /// The limit of the centre's local x: `clamp`, or with autoClampWithCrowd half the
    /// platform's width less half the crowd's (the x size of the bounds of every renderer
    /// under `players`), never below 0.
    float Clamp() const;
    /// Stores `clamp` and moves the walls to the limit now in force.
    void SetClamp(float value);
    /// Puts the left wall at local x -Clamp() and the right one at +Clamp(); y and z stay.
    void UpdateWalls();
    /// Steering from a finger update: the centre's local x moves by the finger's scaled
    /// movement times sensitivity and the frame time, within [-Clamp(), Clamp()].
    void HandleCrowd(const platform::Finger& finger);
    /// Pulls every body under `players` to the centre and turns it to the controller's
    /// forward.
    void MovePlayers();
    /// A new member near the crowd's middle, on the ground of `players`.
    void Spawn();
    /// Removes the last member; an empty crowd only logs "GameOver".
    void DeSpawn();

    /// A finger's movement scaled to a screen 1080 pixels wide, so a swipe across the same
    /// part of any screen steers alike.
    platform::Vec2 ScaledDelta(const platform::Finger& finger) const;

    void update() override;
    void visitFields(platform::FieldVisitor& v) override;
};

}  // namespace Tarvok::Tools::Player
