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

bool LoadInputScript(platform::Engine& engine, const std::string& file) {
    std::vector<platform::ScriptedInput> script;
    if (!ReadInputScript(file, engine.log(), script)) return false;
    engine.input().playScript(std::move(script));
    return true;
}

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

int RunHeadless(const HeadlessOptions& options) {
    Tarvok::Content::GameOptions gameOptions = options.game;
    // A script's fingers and mouse press the HUD's buttons as they would in a window.
    if (!options.inputScript.empty()) gameOptions.uiFromInput = true;
    Tarvok::Content::Game game(gameOptions);
    platform::Engine& engine = game.engine();
    if (!options.inputScript.empty() && !LoadInputScript(engine, options.inputScript)) return 2;
    if (options.onReady) options.onReady(engine);
    int exitCode = 0;
    auto report = [&exitCode](const std::vector<std::string>& errors) {
        for (const std::string& e : errors)
            std::fprintf(stderr, "error: %s\n", e.c_str());
        if (!errors.empty()) exitCode = 2;
    };
    Tarvok::Run::RunPlan plan = HeadlessPlan(options);
    plan.scene = Tarvok::Content::kGameSceneIndex;
    Tarvok::Run::RunDriver run(game, std::move(plan));
    run.begin();
    report(run.takeErrors());

    int built = 0;
    int played = 1;
    for (; played <= options.levels && !run.over(); ++played) {
        Tarvok::Run::LevelRun level = run.playLevel(played);
        if (!level.line.contains("result")) {
            report(level.errors);
            return 1;
        }
        report(level.errors);
        if (level.built) {
            ++built;
        } else if (!Tarvok::Content::DescribeMissingLevels(options.game.assetsDir).empty()) {
            // No level in the folder can be played: every try would meet the same folder.
            std::fprintf(stderr, "error: no level could be built; see the messages above\n");
            return 3;
        } else {
            // One bad file among good ones: its run ended on an empty track and the next level
            // follows.
            std::fprintf(stderr, "error: level %d could not be built; see the messages above\n",
                         played);
        }
        std::printf("%s\n", platform::dumpJsonLine(level.line).c_str());
        std::fflush(stdout);

        // Next level or retry, as the result panel's button does it.
        if (played < options.levels && !run.budget().stopped && !level.nextLevelLoaded)
            run.nextLevel();
    }
    if (options.dump) std::printf("%s\n", platform::dumpScene(engine.scene()).dump(2).c_str());
    if (built == 0 && played > 1) {
        std::fprintf(stderr, "error: no level could be built; see the messages above\n");
        return 3;
    }
    return exitCode;
}

}  // namespace tarvok_app
