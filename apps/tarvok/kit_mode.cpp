// The movement kit's scene without a window.
#include "kit_mode.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/game.hpp"
#include "content/kit/kit_report.hpp"
#include "content/kit/kit_scene.hpp"
#include "platform/engine/engine.hpp"
#include "platform/input/input_script.hpp"
#include "platform/scene/dump.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/ui_finger_bridge.hpp"

namespace tarvok_app {

bool LoadInputScript(const HeadlessOptions& options, platform::Log& log,
                     std::vector<platform::ScriptedInput>& out) {
    out.clear();
    if (options.inputScript.empty()) return true;
    std::ifstream in(options.inputScript, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "error: cannot read the input script %s\n",
                     options.inputScript.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    out = platform::parseInputScript(text.str(), options.inputScript, log);
    return true;
}

int RunKitHeadless(const HeadlessOptions& options) {
    Tarvok::Content::Game game(options.game);
    platform::Engine& engine = game.engine();
    std::vector<platform::ScriptedInput> script;
    if (!LoadInputScript(options, engine.log(), script)) return 2;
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
    Tarvok::Content::AddKitReport(engine, line);
    std::printf("%s\n", line.dump().c_str());
    if (options.dump) std::printf("%s\n", platform::dumpScene(engine.scene()).dump(2).c_str());
    std::fflush(stdout);
    return 0;
}

}  // namespace tarvok_app
