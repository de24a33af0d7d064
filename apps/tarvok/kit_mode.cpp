// The movement kit's scene without a window.
#include "kit_mode.hpp"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "content/game.hpp"
#include "content/kit/kit_scene.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/dump.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/ui_finger_bridge.hpp"
#include "run/kit_report.hpp"

namespace tarvok_app {

// The input script is read before the scene is begun, so an unreadable one returns 2 without
// running a frame. Errors from begin() also give 2, but the frames still run and the report is
// still printed.
int RunKitHeadless(const HeadlessOptions& options) {
    Tarvok::Content::Game game(options.game);
    platform::Engine& engine = game.engine();
    std::vector<platform::ScriptedInput> script;
    if (!options.inputScript.empty() && !ReadInputScript(options.inputScript, engine.log(), script))
        return 2;
    Tarvok::Run::RunPlan plan = HeadlessPlan(options);
    plan.scene = Tarvok::Content::kKitSceneIndex;
    // The default 600 applies when no positive budget is given: frames 0 runs 600, frames 120 runs
    // 120. Without it a run with no limit could go on here, as no other stop is set.
    plan.frames = options.frames > 0 ? options.frames : 600;
    Tarvok::Run::RunDriver run(game, std::move(plan));
    run.begin();
    int exitCode = 0;
    for (const std::string& e : run.takeErrors()) {
        std::fprintf(stderr, "error: %s\n", e.c_str());
        exitCode = 2;
    }
    engine.scene().createObject("UI Input").addComponent<platform::UIFingerBridge>();
    engine.input().playScript(std::move(script));
    while (run.frame()) {
    }
    const int64_t frames = run.framesRun();

    nlohmann::ordered_json line;
    line["scene"] = "kit";
    line["frames"] = frames;
    // Rounds to whole milliseconds, so 1.23456 is printed as 1.235.
    line["seconds"] = std::round(engine.time().time * 1000.0) / 1000.0;
    Tarvok::Run::AddKitReport(engine, line);
    std::printf("%s\n", line.dump().c_str());
    if (options.dump) std::printf("%s\n", platform::dumpScene(engine.scene()).dump(2).c_str());
    std::fflush(stdout);
    return exitCode;
}

}  // namespace tarvok_app
