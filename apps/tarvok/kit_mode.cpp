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

int RunKitHeadless(const HeadlessOptions& options) {
    Tarvok::Content::Game game(options.game);
    platform::Engine& engine = game.engine();
    std::vector<platform::ScriptedInput> script;
    if (!options.inputScript.empty() && !ReadInputScript(options.inputScript, engine.log(), script))
        return 2;
    const float dt = options.fps > 0.0f ? 1.0f / options.fps : 1.0f / 60.0f;
    const int64_t frames = options.frames > 0 ? options.frames : 600;
    game.loadScene(Tarvok::Content::kKitSceneIndex);
    engine.scene().createObject("UI Input").addComponent<platform::UIFingerBridge>();
    engine.input().playScript(std::move(script));
    for (int64_t i = 0; i < frames; ++i)
        engine.runFrame(dt);

    nlohmann::ordered_json line;
    line["scene"] = "kit";
    line["frames"] = frames;
    line["seconds"] = std::round(engine.time().time * 1000.0) / 1000.0;
    Tarvok::Run::AddKitReport(engine, line);
    std::printf("%s\n", line.dump().c_str());
    if (options.dump) std::printf("%s\n", platform::dumpScene(engine.scene()).dump(2).c_str());
    std::fflush(stdout);
    return 0;
}

}  // namespace tarvok_app
