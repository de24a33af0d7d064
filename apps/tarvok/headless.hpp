#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/game_options.hpp"
#include "platform/input/input.hpp"
#include "run/run_driver.hpp"

namespace platform {
class Engine;
class Log;
}  // namespace platform

namespace Tarvok::Content {
class Game;
}

namespace tarvok_app {

struct HeadlessOptions {
    Tarvok::Content::GameOptions game;
    int levels = 1;
    float fps = 60.0f;
    float maxSeconds = 300.0f;
    /// Frames in the whole run; 0 for no limit.
    int64_t frames = 0;
    bool dump = false;
    /// The window presents frames as fast as it can instead of at the display's refresh.
    bool uncapped = false;
    /// Window width and height in pixels (empty: the phone-shaped default).
    std::vector<int> windowSize;
    /// Debug console commands: "Category/Option=value" written once before the game scene
    /// starts, "Category/Action" run in each level once it is in play.
    std::vector<std::string> debug;
    /// "game" (the runner) or "kit" (the movement kit's scene).
    std::string scene = "game";
    /// Input script file (text form of platform/input/input_script.hpp) played instead of the
    /// autopilot's steering: every event headless, the mouse events in the window; empty for
    /// none.
    std::string inputScript;

    /// Called once the engine exists, before the debug values are written and the game scene
    /// loads.
    std::function<void(platform::Engine&)> onReady;
    /// Called after every frame; false ends the run.
    std::function<bool(platform::Engine&)> afterFrame;
};

/// Reads the input script `file` into `out`; false (with a message on stderr) when unreadable.
/// Bad lines are logged on `log` and skipped.
bool ReadInputScript(const std::string& file, platform::Log& log,
                     std::vector<platform::ScriptedInput>& out);

/// Queues the input script `file` on the engine's input; false (with a message) when unreadable.
bool LoadInputScript(platform::Engine& engine, const std::string& file);

/// The run the options ask for: debug commands, scene, frame budget and the levels' frame time,
/// limit, seed, skill and frame hook (no start tap: each caller says whether it taps).
Tarvok::Run::RunPlan HeadlessPlan(const HeadlessOptions& options);

/// Plays levels headless, one frame per step, and prints one JSON line per level. A caller
/// that must hand control back between frames (a browser's frame loop) steps it; one that need
/// not calls RunHeadless.
class HeadlessRun {
public:
    /// `options` must outlive the run.
    explicit HeadlessRun(const HeadlessOptions& options);
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;
    ~HeadlessRun();

    /// Runs the next frame and returns true, or returns false once the run is over.
    bool step();
    /// The run's exit code, once step() has returned false.
    int exitCode() const { return exitCode_; }

private:
    bool end(int code);
    bool endRun();
    void report(const std::vector<std::string>& errors);

    const HeadlessOptions& options_;
    std::unique_ptr<Tarvok::Content::Game> game_;
    std::unique_ptr<Tarvok::Run::RunDriver> run_;
    int exitCode_ = 0;
    bool over_ = false;
    bool inLevel_ = false;
    int built_ = 0;
    int played_ = 1;
};

/// Plays levels headless and prints one JSON line per level. Returns the exit code.
int RunHeadless(const HeadlessOptions& options);

}  // namespace tarvok_app
