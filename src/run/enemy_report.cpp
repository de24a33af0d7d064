#include "content/track/enemy_report.hpp"

#include "content/track/stats_fields.hpp"

namespace Tarvok::Content {

void AddEnemyReport(platform::Engine&, StatsFields& stats, nlohmann::ordered_json& line) {
    stats.Write(line, "enemiesKilled");
    stats.Write(line, "enemyTopples");
}

}  // namespace Tarvok::Content
