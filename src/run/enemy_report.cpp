/*
 * Copies the two enemy counters into the report line, kills first, then topples.
 */
#include "run/enemy_report.hpp"

#include "run/stats_fields.hpp"

namespace Tarvok::Run {

void AddEnemyReport(platform::Engine&, StatsFields& stats, nlohmann::ordered_json& line) {
    stats.Write(line, "enemiesKilled");
    stats.Write(line, "enemyTopples");
}

}  // namespace Tarvok::Run
