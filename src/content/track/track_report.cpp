/*
 * Writes the three figures into the caller's report line. Without track stats in the scene both
 * counts are 0, and without game data the high score is 0, so the keys are there either way.
 */
#include "content/track/track_report.hpp"

#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"
#include "track/track_stats.hpp"

namespace Tarvok::Content {

void AddTrackReport(platform::Engine& engine, nlohmann::ordered_json& line) {
    const Runner::TrackStats* stats = Runner::TrackStats::Find(engine.scene());
    line["hits"] = stats ? stats->hits : 0;
    line["capsules_broken"] = stats ? stats->capsulesBroken : 0;
    Main::GameData* data = Main::CORE::DATA.get();
    line["high_score"] = data ? data->HighScore() : 0.0f;
}

}  // namespace Tarvok::Content
