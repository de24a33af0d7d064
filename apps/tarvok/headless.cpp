// Headless play: the game scene at a fixed frame time, started as the UI would, one report
// line per level.
#include "headless.hpp"

#include <cstdio>

#include "content/game.hpp"
#include "content/level_folder.hpp"
#include "content/level_run.hpp"
#include "core/main/core.hpp"
#include "core/main/ui_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/input/input_script.hpp"
#include "platform/io/whole_file.hpp"
#include "platform/json/json_text.hpp"
#include "platform/scene/dump.hpp"
#include "platform/scene/scene.hpp"

namespace tarvok_app {

using Tarvok::Main::CORE;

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

HeadlessRun::HeadlessRun(const HeadlessOptions& options) : options_(options) {
    Tarvok::Content::GameOptions gameOptions = options.game;
    // A script's fingers and mouse press the HUD's buttons as they would in a window.
    if (!options.inputScript.empty()) gameOptions.uiFromInput = true;
    game_ = std::make_unique<Tarvok::Content::Game>(gameOptions);
    platform::Engine& engine = game_->engine();
    if (options.frames > 0) frames_.left = options.frames;
    if (!options.inputScript.empty() && !LoadInputScript(engine, options.inputScript)) {
        end(2);
        return;
    }
    if (options.onReady) options.onReady(engine);
    // Values are written once, before the game scene reads them; actions run in every level.
    const Tarvok::Content::DebugCommands debug = Tarvok::Content::SplitDebugCommands(options.debug);
    report(Tarvok::Content::ApplyDebugCommands(engine, debug.values));
    game_->loadGameScene();

    run_.frameSeconds = options.fps > 0.0f ? 1.0f / options.fps : 1.0f / 60.0f;
    run_.maxSeconds = options.maxSeconds;
    run_.actions = debug.actions;
    run_.seed = options.game.seed;
    run_.skill = options.game.skill;
    run_.afterFrame = options.afterFrame;
}

HeadlessRun::~HeadlessRun() = default;

void HeadlessRun::report(const std::vector<std::string>& errors) {
    for (const std::string& e : errors)
        std::fprintf(stderr, "error: %s\n", e.c_str());
    if (!errors.empty()) exitCode_ = 2;
}

bool HeadlessRun::end(int code) {
    exitCode_ = code;
    over_ = true;
    level_.reset();
    return false;
}

bool HeadlessRun::step() {
    if (over_) return false;
    platform::Engine& engine = game_->engine();
    if (!level_) {
        if (played_ > options_.levels || frames_.spent()) {
            if (options_.dump)
                std::printf("%s\n", platform::dumpScene(engine.scene()).dump(2).c_str());
            if (built_ == 0 && played_ > 1) {
                std::fprintf(stderr, "error: no level could be built; see the messages above\n");
                return end(3);
            }
            return end(exitCode_);
        }
        level_ = std::make_unique<Tarvok::Content::LevelPlay>(engine, played_, run_, frames_);
    }
    if (level_->step()) return true;

    const Tarvok::Content::LevelRun level = std::move(level_->result());
    level_.reset();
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
    std::fflush(stdout);

    const bool next = played_ < options_.levels && !frames_.stopped && !level.nextLevelLoaded;
    ++played_;
    if (!next) return step();
    // Next level or retry, as the result panel's button does it.
    if (auto* ui = CORE::UI.get()) ui->ResetGame();
    Tarvok::Content::RunFrame(engine, run_, frames_);
    return true;
}

int RunHeadless(const HeadlessOptions& options) {
    HeadlessRun run(options);
    while (run.step()) {
    }
    return run.exitCode();
}

}  // namespace tarvok_app
