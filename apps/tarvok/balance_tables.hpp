#pragma once
// The tables `tarvok balance` writes from its plays' report lines:
//   levels.csv    per level: plays, wins, plays whose tier rose inside the level, plays that
//                 reached a second gun slot, and the mean, 10th percentile, median and 90th
//                 percentile of each figure of PlayFigures
//   campaign.csv  per campaign and level: the money, the purchases before the level and the
//                 upgrades that purchase maxed out
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarvok_app {

/// One play's report line with the 1-based level number and the run it belongs to.
struct BalancePlay {
    int level = 1;
    int run = 0;
    nlohmann::ordered_json line;
};

/// Figures read or derived from one report line; NaN where the line lacks what they need.
struct PlayFigures {
    double distance, capsules, money, seconds, tier, cards;
    /// What the level paid before the wheel: the money gained less the wheel's bonus.
    double earnings;
    double wheelBonus;
    /// Tiers gained inside the level (ending tier less starting tier).
    double tierRise;
    double gunSlots;
};

PlayFigures FiguresOf(const nlohmann::ordered_json& line);

/// Levels an upgrade can be bought to, by name, from the assets' upgrades/*.json; files that
/// cannot be read are skipped with a warning naming them.
std::map<std::string, int> ReadUpgradeLevels(const std::filesystem::path& assets);

void WriteLevelsCsv(const std::filesystem::path& file, const std::vector<BalancePlay>& plays,
                    int first, int last);

void WriteCampaignCsv(const std::filesystem::path& file, const std::vector<BalancePlay>& plays,
                      const std::map<std::string, int>& upgradeLevels);

}  // namespace tarvok_app
