// Headless play: the game scene at a fixed frame time, started as the UI would, one report
// line per level.
#include "headless.hpp"

#include <cstdio>

#include "content/game.hpp"
#include "content/kit/kit_scene.hpp"
#include "content/level_folder.hpp"
#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/input/input_script.hpp"
#include "platform/io/whole_file.hpp"
#include "platform/json/json_text.hpp"
#include "platform/scene/dump.hpp"
#include "platform/scene/scene.hpp"
#include "run/run_driver.hpp"

namespace tarvok_app {

// Returns false only when the file cannot be read, and out is then empty, whatever it held before.
bool ReadInputScript(const std::string& file, platform::Log& log,
                     std::vector<platform::ScriptedInput>& out) {
    out.clear();
    const std::optional<std::string> text = platform::readWholeFile(file);
    if (!text) {
        std::fprintf(stderr, "error: cannot read the input script %s\n", file.c_str());
        return false;
    }
    out = platform::parseInputScript(*text, file, log);
    return true;
}

// On failure the engine's input is left as it was.
bool LoadInputScript(platform::Engine& engine, const std::string& file) {
    std::vector<platform::ScriptedInput> script;
    if (!ReadInputScript(file, engine.log(), script)) return false;
    engine.input().playScript(std::move(script));
    return true;
}

// A frame rate of zero or below falls back to 1/60 s per frame, while 50 gives 0.02 s. A scene
// name other than "kit" means the game scene.
Tarvok::Run::RunPlan HeadlessPlan(const HeadlessOptions& options) {
    Tarvok::Run::RunPlan plan;
    plan.debug = options.debug;
    plan.scene =
        options.scene == "kit" ? Tarvok::Content::kKitSceneIndex : Tarvok::Content::kGameSceneIndex;
    plan.frames = options.frames;
    plan.level.frameSeconds = options.fps > 0.0f ? 1.0f / options.fps : 1.0f / 60.0f;
    plan.level.maxSeconds = options.maxSeconds;
    plan.level.seed = options.game.seed;
    plan.level.skill = options.game.skill;
    plan.level.afterFrame = options.afterFrame;
    return plan;
}

// The order matters: the UI setting has to be in the options before Game is built from them, and
// the script is loaded and onReady called before the run begins. Errors from begin set the exit
// code but do not end the run.
HeadlessRun::HeadlessRun(const HeadlessOptions& options) : options_(options) {
    Tarvok::Content::GameOptions gameOptions = options.game;
    // A script's fingers and mouse press the HUD's buttons as they would in a window.
    if (!options.inputScript.empty()) gameOptions.uiFromInput = true;
    game_ = std::make_unique<Tarvok::Content::Game>(gameOptions);
    platform::Engine& engine = game_->engine();
    if (!options.inputScript.empty() && !LoadInputScript(engine, options.inputScript)) {
        // run_ is still null on this path; over_, set by end, makes step return before it would
        // use it.
        end(2);
        return;
    }
    if (options.onReady) options.onReady(engine);
    Tarvok::Run::RunPlan plan = HeadlessPlan(options);
    // Replaces the scene chosen by HeadlessPlan, so this run uses the game scene even when the
    // options say "kit".
    plan.scene = Tarvok::Content::kGameSceneIndex;
    run_ = std::make_unique<Tarvok::Run::RunDriver>(*game_, std::move(plan));
    run_->begin();
    report(run_->takeErrors());
}

HeadlessRun::~HeadlessRun() = default;

// Sets exit code 2 without stopping the run. endRun passes that code on, while a later end with
// its own code replaces it.
void HeadlessRun::report(const std::vector<std::string>& errors) {
    for (const std::string& e : errors)
        std::fprintf(stderr, "error: %s\n", e.c_str());
    if (!errors.empty()) exitCode_ = 2;
}

// Always returns false, so step can end the run and give its own result in one statement.
bool HeadlessRun::end(int code) {
    exitCode_ = code;
    over_ = true;
    return false;
}

bool HeadlessRun::endRun() {
    if (options_.dump)
        std::printf("%s\n", platform::dumpScene(game_->engine().scene()).dump(2).c_str());
    // played_ goes up only after a level's report is printed, so a run stopped before that is not
    // blamed on levels that could not be built.
    if (built_ == 0 && played_ > 1) {
        std::fprintf(stderr, "error: no level could be built; see the messages above\n");
        return end(3);
    }
    return end(exitCode_);
}

// Makes one stepLevel call and returns true while there is more to do. When a level ends, this
// call collects and prints it, and the next call starts the following one or ends the run.
bool HeadlessRun::step() {
    if (over_) return false;
    if (!inLevel_) {
        if (played_ > options_.levels || run_->over()) return endRun();
        run_->startLevel(played_);
        inLevel_ = true;
    }
    if (run_->stepLevel()) return true;
    inLevel_ = false;

    const Tarvok::Run::LevelRun level = run_->takeLevel();
    // Without a result there is no report to print, so the run stops; end replaces the 2 set by
    // report with 1.
    if (!level.line.contains("result")) {
        report(level.errors);
        return end(1);
    }
    report(level.errors);
    if (level.built) {
        ++built_;
    } else if (!Tarvok::Content::DescribeMissingLevels(options_.game.assetsDir).empty()) {
        // No level in the folder can be played: every try would meet the same folder.
        std::fprintf(stderr, "error: no level could be built; see the messages above\n");
        return end(3);
    } else {
        // One bad file among good ones: its run ended on an empty track and the next level
        // follows.
        std::fprintf(stderr, "error: level %d could not be built; see the messages above\n",
                     played_);
    }
    std::printf("%s\n", platform::dumpJsonLine(level.line).c_str());
    // Output to a pipe is buffered in blocks, so flushing lets a reader have each level's line as
    // soon as it ends.
    std::fflush(stdout);

    // Next level or retry, as the result panel's button does it.
    if (played_ < options_.levels && !run_->budget().stopped && !level.nextLevelLoaded)
        run_->nextLevel();
    // Levels that could not be built count as well, so bad files cannot extend the run beyond
    // options_.levels.
    ++played_;
    return true;
}

int RunHeadless(const HeadlessOptions& options) {
    HeadlessRun run(options);
    while (run.step()) {
    }
    return run.exitCode();
}

}  // namespace tarvok_app
