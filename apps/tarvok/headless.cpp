// Headless play: the game scene at a fixed frame time, started as the UI would, one report
// line per level.
#include "headless.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/game.hpp"
#include "content/game_scene.hpp"
#include "content/level_report.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "core/main/level_manager.hpp"
#include "core/main/ui_manager.hpp"
#include "platform/debug/debug_console.hpp"
#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/input/input_script.hpp"
#include "platform/scene/dump.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/analytics.hpp"

namespace tarvok_app {

using Tarvok::Main::CORE;
using Tarvok::Main::GameStates;

namespace {

const char* resultName(GameStates s) {
    switch (s) {
        case GameStates::Win:
            return "Win";
        case GameStates::Fail:
            return "Fail";
        default:
            return "Timeout";
    }
}

}  // namespace

bool ReadInputScript(const std::string& file, platform::Log& log,
                     std::vector<platform::ScriptedInput>& out) {
    out.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "error: cannot read the input script %s\n", file.c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    out = platform::parseInputScript(text.str(), file, log);
    return true;
}

bool LoadInputScript(platform::Engine& engine, const std::string& file) {
    std::vector<platform::ScriptedInput> script;
    if (!ReadInputScript(file, engine.log(), script)) return false;
    engine.input().playScript(std::move(script));
    return true;
}

int RunHeadless(const HeadlessOptions& options) {
    Tarvok::Content::Game game(options.game);
    platform::Engine& engine = game.engine();
    const float dt = options.fps > 0.0f ? 1.0f / options.fps : 1.0f / 60.0f;
    int64_t framesLeft = options.frames > 0 ? options.frames : INT64_MAX;
    if (!options.inputScript.empty() && !LoadInputScript(engine, options.inputScript)) return 2;
    if (options.onReady) options.onReady(engine);
    game.loadGameScene();
    bool stopped = false;
    auto frame = [&] {
        engine.runFrame(dt);
        --framesLeft;
        if (options.afterFrame && !options.afterFrame(engine)) stopped = true;
    };

    int exitCode = 0;
    for (int played = 1; played <= options.levels && framesLeft > 0 && !stopped; ++played) {
        // One frame so that every component has started and the level is built.
        frame();
        Tarvok::Main::GameData* data = CORE::DATA.get();
        Tarvok::Main::LevelManager* lm = CORE::LEVELMANAGER.get();
        if (data == nullptr || lm == nullptr) {
            std::fprintf(stderr, "error: the game scene has no game data or level manager\n");
            return 1;
        }
        const auto before = engine.analytics().events();
        const int64_t firstEvent = before.empty() ? 0 : before.back().sequence;
        const int32_t moneyStart = data->Money();
        Tarvok::Content::PressStart(engine);
        for (const std::string& d : options.debug) {
            auto r = engine.debugConsole().apply(d);
            if (!r.ok) {
                std::fprintf(stderr, "error: --debug \"%s\": %s\n", d.c_str(), r.message.c_str());
                exitCode = 2;
            }
        }
        const double startTime = engine.time().time;
        const uint64_t startFrame = engine.time().frameCount;
        while (framesLeft > 0 && !stopped) {
            data = CORE::DATA.get();
            if (data == nullptr || !Tarvok::Main::IsInPlay(data->GameState())) break;
            if (engine.time().time - startTime >= options.maxSeconds) break;
            frame();
        }
        data = CORE::DATA.get();
        lm = CORE::LEVELMANAGER.get();
        nlohmann::ordered_json line;
        line["level"] = played;
        line["seed"] = options.game.seed;
        line["skill"] = options.game.skill;
        line["index"] = lm ? lm->currentLevelIndex : -1;
        line["result"] = data ? resultName(data->GameState()) : "Timeout";
        line["seconds"] = std::round((engine.time().time - startTime) * 1000.0) / 1000.0;
        line["frames"] = engine.time().frameCount - startFrame;
        line["money_start"] = moneyStart;
        line["money_end"] = data ? data->Money() : moneyStart;
        Tarvok::Content::AddLevelReport(engine, line);
        nlohmann::ordered_json events = nlohmann::ordered_json::array();
        for (const auto& ev : engine.analytics().eventsSince(firstEvent))
            events.push_back({{"event", std::string(platform::analyticsEventName(ev.kind))},
                              {"level", ev.level}});
        line["analytics"] = std::move(events);
        std::printf("%s\n", line.dump().c_str());
        std::fflush(stdout);

        if (played < options.levels && !stopped) {
            // Next level or retry, as the result panel's button does it.
            if (auto* ui = CORE::UI.get()) ui->ResetGame();
            frame();
        }
    }
    if (options.dump) std::printf("%s\n", platform::dumpScene(engine.scene()).dump(2).c_str());
    return exitCode;
}

}  // namespace tarvok_app
