#include "run/level_run.hpp"

#include <cmath>
#include <optional>

#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "core/main/level_manager.hpp"
#include "platform/debug/debug_console.hpp"
#include "platform/engine/engine.hpp"
#include "platform/services/analytics.hpp"
#include "player/player_report.hpp"
#include "run/level_report.hpp"
#include "run/meta_report.hpp"

namespace Tarvok::Run {

using Main::CORE;
using Main::GameStates;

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

DebugCommands SplitDebugCommands(const std::vector<std::string>& commands) {
    DebugCommands out;
    for (const std::string& c : commands)
        (c.find('=') != std::string::npos ? out.values : out.actions).push_back(c);
    return out;
}

std::vector<std::string> ApplyDebugCommands(platform::Engine& engine,
                                            const std::vector<std::string>& commands) {
    std::vector<std::string> errors;
    for (const std::string& c : commands) {
        platform::DebugApplyResult r = engine.debugConsole().apply(c);
        if (!r.ok) errors.push_back("--debug \"" + c + "\": " + r.message);
    }
    return errors;
}

void RunFrame(platform::Engine& engine, const LevelRunOptions& options, FrameBudget& frames) {
    if (options.step)
        options.step(engine, options.frameSeconds);
    else
        engine.runFrame(options.frameSeconds);
    --frames.left;
    if (options.afterFrame && !options.afterFrame(engine)) frames.stopped = true;
}

LevelRun PlayLevel(platform::Engine& engine, int ordinal, const LevelRunOptions& options,
                   FrameBudget& frames) {
    LevelRun run;
    nlohmann::ordered_json& line = run.line;
    line["level"] = ordinal;
    // One frame so that every component has started and the level is built.
    RunFrame(engine, options, frames);
    Main::GameData* data = CORE::DATA.get();
    Main::LevelManager* lm = CORE::LEVELMANAGER.get();
    if (data == nullptr || lm == nullptr) {
        run.errors.push_back("the game scene has no game data or level manager");
        return run;
    }
    line["level_number"] = Main::SaturatingAdd(data->LastLevel(), 1);
    line["seed"] = options.seed;
    line["skill"] = options.skill;
    run.built = lm->LevelBuilt();
    const int64_t firstEvent = engine.analytics().lastSequence();
    const int32_t moneyStart = data->Money();
    const std::vector<Autopilot::UpgradePurchase> purchases = PurchasesMade(engine);
    if (options.beforeStart) options.beforeStart(engine);
    PressStart(engine);
    run.errors = ApplyDebugCommands(engine, options.actions);
    // The tier the level starts from (the bought bullet upgrade), so a rise inside the level
    // shows against the "tier" it ends on.
    const int32_t tierStart = Runner::FillPlayerReport(engine.scene()).tier;
    const double startTime = engine.time().time;
    const uint64_t startFrame = engine.time().frameCount;
    while (!frames.spent()) {
        data = CORE::DATA.get();
        if (data == nullptr || !Main::IsInPlay(data->GameState())) break;
        if (engine.time().time - startTime >= options.maxSeconds) break;
        RunFrame(engine, options, frames);
    }
    data = CORE::DATA.get();
    lm = CORE::LEVELMANAGER.get();
    line["index"] = lm ? lm->currentLevelIndex : -1;
    line["result"] = data ? resultName(data->GameState()) : "Timeout";
    line["seconds"] = std::round((engine.time().time - startTime) * 1000.0) / 1000.0;
    line["frames"] = engine.time().frameCount - startFrame;
    line["money_start"] = moneyStart;
    line["money_end"] = data ? data->Money() : moneyStart;
    AddLevelReport(engine, line);
    line["tier_start"] = tierStart;
    // A win offers the wheel, whose choice saves the money and loads the next level.
    std::optional<Tools::SpinWheel::WheelChoice> wheel;
    if (data && data->GameState() == GameStates::Win)
        wheel = PlayWheelToChoice(engine, [&] {
            if (frames.spent()) return false;
            RunFrame(engine, options, frames);
            return true;
        });
    if (wheel) line["money_end"] = wheel->money;
    run.nextLevelLoaded = wheel.has_value();
    AddMetaReport(line, purchases, wheel);
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    int64_t lastEvent = firstEvent;
    for (const auto& ev : engine.analytics().recordedSince(firstEvent)) {
        events.push_back(
            {{"event", std::string(platform::analyticsEventName(ev.kind))}, {"level", ev.level}});
        lastEvent = ev.sequence;
    }
    line["analytics"] = std::move(events);
    // Copied into the report line, the events are handed on, so the table does not grow over a
    // long run; when they are being sent, only the server's acknowledgement removes them.
    if (!engine.analyticsSending()) engine.analytics().handOn(lastEvent);
    return run;
}

}  // namespace Tarvok::Run
