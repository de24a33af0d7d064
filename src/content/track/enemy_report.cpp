/*
 * Copies the scene's two enemy counters from TrackStats into a report line, and writes zeros when
 * the scene holds no TrackStats.
 */
#include "content/track/enemy_report.hpp"

#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"
#include "track/track_stats.hpp"

namespace Tarvok::Content {

void AddEnemyReport(platform::Engine& engine, nlohmann::ordered_json& line) {
    const Runner::TrackStats* stats = Runner::TrackStats::Find(engine.scene());
    line["enemies_killed"] = stats ? stats->enemiesKilled : 0;
    line["enemy_topples"] = stats ? stats->enemyTopples : 0;
}

}  // namespace Tarvok::Content
