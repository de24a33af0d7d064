#pragma once
// One level of a headless run: from the game scene just loaded to its report line.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run/meta_report.hpp"

namespace platform {
class Engine;
}

namespace Tarvok::Run {

struct LevelRunOptions {
    /// Game seconds per frame.
    float frameSeconds = 1.0f / 60.0f;
    /// Game seconds in play before the level ends as "Timeout".
    double maxSeconds = 300.0;
    /// Debug console actions ("Category/Action") run once the level is in play.
    std::vector<std::string> actions;
    /// The run's seed and the autopilot's skill, written to the line.
    uint64_t seed = 1;
    float skill = 1.0f;
    /// Runs one frame of `frameSeconds`; empty for the engine's own (a window's draws it too).
    std::function<void(platform::Engine&, float frameSeconds)> step;
    /// Called after every frame; false stops the run.
    std::function<bool(platform::Engine&)> afterFrame;
    /// Called once the level is built, before the start tap (an editor puts the player where
    /// it plays from).
    std::function<void(platform::Engine&)> beforeStart;
};

/// Frames left to a run, counted down, and whether a frame hook has stopped it.
struct FrameBudget {
    int64_t left = INT64_MAX;
    bool stopped = false;
    bool spent() const { return stopped || left <= 0; }
};

struct LevelRun {
    /// The report line: "level" (the ordinal given), "level_number" (the game's own, stored
    /// "LastLevel" + 1 at the start), seed, skill, "index", "result", timings, money, then the
    /// game's figures.
    nlohmann::ordered_json line;
    /// Debug commands that could not be run, with why.
    std::vector<std::string> errors;
    /// The wheel's choice after a win has loaded the next level already.
    bool nextLevelLoaded = false;
    /// Whether the level manager built a level (false: no level data; the log says why).
    bool built = false;
};

/// One frame of a run, with the frame hook.
void RunFrame(platform::Engine& engine, const LevelRunOptions& options, FrameBudget& frames);

/// Plays the level of the game scene loaded last, one frame per step: a first frame builds it
/// (the autopilot buys its upgrades on the start screen), a tap on the start control starts
/// it, the actions run, then frames go on until the level is no longer in play, `maxSeconds`
/// have passed or the frame budget is spent. A win then plays the bonus wheel to its choice,
/// which loads the next level. A caller that must hand control back between frames (a
/// browser's frame loop) steps it; one that need not calls PlayLevel.
class LevelPlay {
public:
    /// `options` and `frames` must outlive the play.
    LevelPlay(platform::Engine& engine, int ordinal, const LevelRunOptions& options,
              FrameBudget& frames);
    LevelPlay(const LevelPlay&) = delete;
    LevelPlay& operator=(const LevelPlay&) = delete;
    ~LevelPlay();

    /// Runs the level's next frame and returns true, or returns false without one once the
    /// level is over and its report is in result().
    bool step();
    LevelRun& result() { return run_; }

private:
    enum class Phase { Build, Play, Wheel, Over };
    bool begin();
    void endPlay();
    void finish();

    platform::Engine& engine_;
    const LevelRunOptions& options_;
    FrameBudget& frames_;
    Phase phase_ = Phase::Build;
    LevelRun run_;
    int64_t firstEvent_ = 0;
    int32_t moneyStart_ = 0;
    int32_t tierStart_ = 0;
    std::vector<Autopilot::UpgradePurchase> purchases_;
    double startTime_ = 0.0;
    uint64_t startFrame_ = 0;
    std::unique_ptr<WheelToChoice> wheel_;
};

/// Plays a level through LevelPlay to its end.
LevelRun PlayLevel(platform::Engine& engine, int ordinal, const LevelRunOptions& options,
                   FrameBudget& frames);

/// Splits --debug commands: those that write a value ("Category/Option=value"), which belong
/// before the game scene starts, and actions, which need the level in play.
struct DebugCommands {
    std::vector<std::string> values;
    std::vector<std::string> actions;
};
DebugCommands SplitDebugCommands(const std::vector<std::string>& commands);

/// Runs debug commands on the engine's console; returns one message per command that failed.
std::vector<std::string> ApplyDebugCommands(platform::Engine& engine,
                                            const std::vector<std::string>& commands);

}  // namespace Tarvok::Run
