/*
 * Each update while the game is in play compares the player's z with that of the last spline point
 * and, once it is reached, kills the player and has the level manager finish the game. The end is
 * read afresh each time, so it follows a spline that changes during the level.
 */
#include "track/track_end.hpp"

#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "core/main/game_states.hpp"
#include "core/main/level_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "track/enviroment.hpp"

namespace Tarvok::Runner {

std::optional<float> TrackEnd::EndZ() const {
    const Enviroment* env = getComponent<Enviroment>();
    const platform::SplinePath* path = env ? env->MapSpline.get() : nullptr;
    if (path == nullptr) return std::nullopt;
    const size_t n = path->pointCount();
    // The count is unsigned, so with no points `n - 1` below would wrap round to a huge index.
    if (n < 2) return std::nullopt;
    return path->getPoint(n - 1, platform::SplineSpace::World).position.z;
}

void TrackEnd::update() {
    Main::GameData* data = Main::CORE::DATA.get();
    if (data == nullptr || !Main::IsInPlay(data->GameState())) return;
    if (player_.empty()) player_ = scene().findObjectOfType<PlayerSM>();
    PlayerSM* player = player_.get();
    if (player == nullptr) return;
    const std::optional<float> end = EndZ();
    // Exactly at the end counts as reached: with the end at 120, a z of 119.9 returns here and 120
    // goes on.
    if (!end || player->node().position().z < *end) return;
    engine().log().errorf(
        "Track: the player reached the end of the track at z {} with no "
        "finish touched; the run ends as won",
        *end);
    player->Die();
    if (auto* lm = Main::CORE::LEVELMANAGER.get()) lm->FinishGame();
}

void TrackEnd::visitFields(platform::FieldVisitor& v) {
    v.field("player", player_);
}

}  // namespace Tarvok::Runner
