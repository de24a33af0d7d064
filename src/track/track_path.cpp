/*
 * Finds a follower's spline, detaches it from its owner, and runs a routine that polls the
 * player's distance before it starts the follower. That routine lives on after the call, so the
 * objects behind `distance` and `escaping` must outlive it.
 */
#include "track/track_path.hpp"

#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_sm.hpp"

namespace Tarvok::Runner::TrackPath {

using Tools::Runner::PlayerSM;

platform::SplinePath* Of(const platform::Ref<platform::SplineFollower>& follower) {
    platform::SplineFollower* f = follower.get();
    return f ? f->spline.get() : nullptr;
}

void LeaveInPlace(platform::Object& owner, platform::SplinePath* path) {
    // A path that is not below the owner keeps its parent, so a second call changes nothing.
    if (path && path->object().isChildOf(owner)) path->object().setParent(owner.parent(), true);
}

platform::Routine RunAwayFromPlayer(platform::Component& owner,
                                    platform::Ref<platform::SplineFollower> follower,
                                    const float& distance, bool& escaping) {
    PlayerSM* found = owner.scene().findObjectOfType<PlayerSM>();
    if (found == nullptr) co_return;
    platform::Ref<PlayerSM> player(found);
    for (;;) {
        PlayerSM* p = player.get();
        if (p == nullptr) co_return;
        if (glm::distance(owner.node().position(), p->node().position()) <= distance) break;
        co_await platform::NextPhysicsStep{};
    }
    platform::SplineFollower* f = follower.get();
    if (f == nullptr) co_return;
    f->wrapMode = platform::SplineWrap::Clamp;
    f->followMode = platform::SplineFollowMode::Uniform;
    // No wait lies between the last distance check and this read, so the player found there is
    // still the one used here.
    f->followSpeed = player->speed;  // taken once
    f->follow = true;
    escaping = true;
}

}  // namespace Tarvok::Runner::TrackPath
