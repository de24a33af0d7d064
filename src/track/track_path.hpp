#pragma once
// What the track objects that follow a path of their own share (cracked balls, card gates,
// multiplier gates, enemies): the path stays where the level placed it while its owner moves,
// its points travel in the owner's level record, and an owner may run away along it once the
// player comes near.
#include <string>

#include "platform/json/record.hpp"
#include "platform/routine/routine.hpp"
#include "platform/scene/component.hpp"
#include "platform/spline/spline_follower.hpp"

namespace Tarvok::Runner::TrackPath {

/// The path the follower moves along, or null.
platform::SplinePath* Of(const platform::Ref<platform::SplineFollower>& follower);

/// A path carried by its owner would move with it: it is handed to the owner's parent, keeping
/// its place in the world.
void LeaveInPlace(platform::Object& owner, platform::SplinePath* path);

/// Waits until the player is within `distance` (read at each check) of the owner (centre to centre,
/// checked every physics step), then sets the follower running to the path's end at the player's
/// speed of that moment and sets `escaping`. Ends at once without a player or a follower.
platform::Routine RunAwayFromPlayer(platform::Component& owner,
                                    platform::Ref<platform::SplineFollower> follower,
                                    const float& distance, bool& escaping);

/// The owner's record with the path's current points.
template <class Record>
std::string Save(Record& data, platform::SplinePath* path) {
    if (path) data.SplinePoints = path->getPoints();
    return platform::saveRecord(data);
}

/// Reads the record (an empty text keeps it) into a copy and checks it with `check`; a record
/// that fails either is refused whole, so the owner keeps what its template gave it. Then gives
/// the points to the path unless the owner is a detached copy (the level check tries records
/// on those). Returns the first problem, or nothing.
template <class Record, class Check>
std::string Load(Record& data, const std::string& json, Check check, bool detached,
                 platform::SplinePath* path) {
    std::string problem;
    if (!json.empty()) {
        Record read = data;
        problem = platform::loadRecord(read, json).message;
        if (problem.empty()) problem = check(read);
        if (problem.empty()) data = std::move(read);
    }
    if (detached) return problem;
    if (path) path->setPoints(data.SplinePoints);
    return problem;
}

}  // namespace Tarvok::Runner::TrackPath
