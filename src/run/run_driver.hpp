#pragma once
// One run of a scene, whoever draws its frames (a window, a screenshot, a headless run, a
// replay, the movement kit, an editor's "play from here"): the debug values written before the
// scene loads, the start tap, the debug actions once a level is in play, and the frame budget.
// The driver returns to its caller at the end of a level or of the run; it never exits.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content/game_scene.hpp"
#include "run/level_run.hpp"

namespace platform {
class Engine;
}
namespace Tarvok::Content {
class Game;
}

namespace Tarvok::Run {

struct RunPlan {
    /// Debug console commands: "Category/Option=value" written once before the scene loads,
    /// "Category/Action" run once a level is in play.
    std::vector<std::string> debug;
    /// Build index of the scene to load (the game's, or the movement kit's).
    int scene = Content::kGameSceneIndex;
    /// Tap the start control after the first frame, as a user would (the autopilot's or an
    /// input script's start) in a free-running run; played levels always tap.
    bool tapStart = false;
    /// Frames in the whole run; 0 for no limit.
    int64_t frames = 0;
    /// Frame time, time limit, seed and skill of played levels; `step` and `afterFrame` serve
    /// every frame of the run.
    LevelRunOptions level;
    /// Before every frame (a window polls its events here); false ends the run.
    std::function<bool(platform::Engine&)> beforeFrame;
};

class RunDriver {
public:
    RunDriver(Content::Game& game, RunPlan plan);
    RunDriver(const RunDriver&) = delete;
    RunDriver& operator=(const RunDriver&) = delete;

    /// Writes the debug values, then loads the plan's scene.
    void begin();

    /// One frame of a free-running run: the frame, the start tap after the first one, the
    /// actions the first time a level is in play. False once the run is over.
    bool frame();

    /// Plays the level the scene holds to its end (see PlayLevel) and returns its report line.
    LevelRun playLevel(int ordinal);
    /// After a level that did not load the next one itself: the result panel's button (next
    /// level or retry), and the frame that builds it.
    void nextLevel();

    /// Reads the templates and the level from disk again and loads the scene afresh
    /// (Game::reloadFromDisk); the start is tapped again after its first frame, as at begin().
    void reloadFromDisk();
    /// The budget is spent, a frame hook stopped the run, or the frame source closed.
    bool over() const { return closed_ || frames_.spent(); }
    /// Frames left; `stopped` when a hook ended the run.
    const FrameBudget& budget() const { return frames_; }
    /// Frames run so far.
    int64_t framesRun() const { return framesRun_; }
    /// Debug commands that failed (with why), since the last call.
    std::vector<std::string> takeErrors();

    platform::Engine& engine() { return engine_; }

private:
    Content::Game& game_;
    platform::Engine& engine_;
    RunPlan plan_;
    DebugCommands debug_;
    FrameBudget frames_;
    int64_t framesRun_ = 0;
    bool tapped_ = false;
    bool acted_ = false;
    bool closed_ = false;
    std::vector<std::string> errors_;

    void addErrors(std::vector<std::string> errors);
};

/// Whether the game scene's level is being played (not on the start or result screen).
bool LevelInPlay();

}  // namespace Tarvok::Run
