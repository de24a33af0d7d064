/*
 * Takes two counters from the stats, so a later WriteRest skips them, then adds the high score, or
 * 0 without game data.
 */
#include "run/track_report.hpp"

#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "run/stats_fields.hpp"

namespace Tarvok::Run {

void AddTrackReport(platform::Engine&, StatsFields& stats, nlohmann::ordered_json& line) {
    stats.Write(line, "hits");
    stats.Write(line, "capsulesBroken");
    Main::GameData* data = Main::CORE::DATA.get();
    line["high_score"] = data ? data->HighScore() : 0.0f;
}

}  // namespace Tarvok::Run
