#pragma once
// `tarvok balance`: plays levels many times with different seeds in worker processes and
// writes what a level designer needs to see the difficulty curve:
//   DIR/plays.jsonl  one report line per play (the headless report, plus "level_number", "run")
//   DIR/levels.csv   per level: plays, wins, plays with a tier rise and with a second gun
//                    slot, and the mean, 10th percentile, median and 90th percentile of
//                    distance, capsules broken, money earned, seconds, tier, cards placed,
//                    earnings before the wheel, wheel bonus, tier rise, gun slots
//   DIR/campaign.csv with --campaign: per run and level, the money, the purchases made on the
//                    start screen before it and the upgrades they maxed out
//   DIR/curve.png    those figures per level (tools/balance/curve.py, matplotlib)
// Plays start from fresh profiles, one per play; with --campaign each run is one profile
// through all the levels in a row, the autopilot buying upgrades between them.
#include <string>
#include <vector>

#include "content/game_options.hpp"

namespace tarvok_app {

struct BalanceOptions {
    Tarvok::Content::GameOptions game;
    /// "A-B" or "N": level numbers, 1-based as the HUD shows them.
    std::string levels = "1-8";
    int runs = 10;
    /// Each run plays the levels in a row on one profile instead of each level on its own.
    bool campaign = false;
    /// Worker processes; 0 for the number of cores.
    int jobs = 0;
    std::string outDir;
    float fps = 60.0f;
    float maxSeconds = 300.0f;
    /// Debug options handed to every play ("Upgrades/Bullet Level=10"), as `--debug` takes them.
    std::vector<std::string> debug;
    /// The plotting script; empty for the one in the source tree.
    std::string plotScript;
};

int RunBalance(const BalanceOptions& options, const std::string& self);

}  // namespace tarvok_app
