// Headless play: the game scene at a fixed frame time, started as the UI would, one report
// line per level.
#include "headless.hpp"

#include <cstdio>

#include "content/game.hpp"
#include "content/level_run.hpp"
#include "core/main/core.hpp"
#include "core/main/ui_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/json/json_text.hpp"
#include "platform/scene/dump.hpp"
#include "platform/scene/scene.hpp"

namespace tarvok_app {

using Tarvok::Main::CORE;

int RunHeadless(const HeadlessOptions& options) {
    Tarvok::Content::Game game(options.game);
    platform::Engine& engine = game.engine();
    int64_t framesLeft = options.frames > 0 ? options.frames : INT64_MAX;
    int exitCode = 0;
    auto report = [&exitCode](const std::vector<std::string>& errors) {
        for (const std::string& e : errors)
            std::fprintf(stderr, "error: %s\n", e.c_str());
        if (!errors.empty()) exitCode = 2;
    };
    // Values are written once, before the game scene reads them; actions run in every level.
    const Tarvok::Content::DebugCommands debug = Tarvok::Content::SplitDebugCommands(options.debug);
    report(Tarvok::Content::ApplyDebugCommands(engine, debug.values));
    game.loadGameScene();

    Tarvok::Content::LevelRunOptions run;
    run.frameSeconds = options.fps > 0.0f ? 1.0f / options.fps : 1.0f / 60.0f;
    run.maxSeconds = options.maxSeconds;
    run.actions = debug.actions;
    for (int played = 1; played <= options.levels && framesLeft > 0; ++played) {
        Tarvok::Content::LevelRun level = Tarvok::Content::PlayLevel(engine, played, run, framesLeft);
        if (!level.line.contains("result")) {
            report(level.errors);
            return 1;
        }
        report(level.errors);
        std::printf("%s\n", platform::dumpJsonLine(level.line).c_str());
        std::fflush(stdout);

        if (played < options.levels) {
            // Next level or retry, as the result panel's button does it.
            if (auto* ui = CORE::UI.get()) ui->ResetGame();
            engine.runFrame(run.frameSeconds);
            --framesLeft;
        }
    }
    if (options.dump) std::printf("%s\n", platform::dumpScene(engine.scene()).dump(2).c_str());
    return exitCode;
}

}  // namespace tarvok_app
