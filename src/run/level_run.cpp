/*
 * Drives one level frame by frame from its first frame to a finished report line. LevelPlay moves
 * through building, play and the wheel to its end, and each step runs at most one frame through
 * RunFrame, which charges the caller's shared budget. Starting values are noted as play begins,
 * the game's figures are taken as it ends, and the wheel's outcome and the analytics events are
 * added last.
 */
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

// Any state but Win or Fail reads as "Timeout", including a level still in play when the frame
// budget ran out.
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
    // "Category/Option=2" goes to the values and "Category/Action" to the actions; each list keeps
    // the order given.
    for (const std::string& c : commands)
        (c.find('=') != std::string::npos ? out.values : out.actions).push_back(c);
    return out;
}

std::vector<std::string> ApplyDebugCommands(platform::Engine& engine,
                                            const std::vector<std::string>& commands) {
    std::vector<std::string> errors;
    // A failed command is noted and the remaining ones still run.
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
    // The frame is charged before the hook is asked, so the frame on which the hook stops the run
    // counts too. Nothing here clears the stop, so it also holds for a later level given the same
    // budget.
    --frames.left;
    if (options.afterFrame && !options.afterFrame(engine)) frames.stopped = true;
}

LevelPlay::LevelPlay(platform::Engine& engine, int ordinal, const LevelRunOptions& options,
                     FrameBudget& frames)
    : engine_(engine), options_(options), frames_(frames) {
    // Set at construction, so a level that could not begin still carries its ordinal.
    run_.line["level"] = ordinal;
}

LevelPlay::~LevelPlay() = default;

bool LevelPlay::step() {
    switch (phase_) {
        // This frame runs without a look at the budget, so even a spent budget is charged for it.
        case Phase::Build:
            // One frame so that every component has started and the level is built.
            RunFrame(engine_, options_, frames_);
            // Without the game's data the level cannot be played: over, with no result.
            phase_ = begin() ? Phase::Play : Phase::Over;
            return true;
        case Phase::Play: {
            const Main::GameData* data = CORE::DATA.get();
            if (!frames_.spent() && data != nullptr && Main::IsInPlay(data->GameState()) &&
                engine_.time().time - startTime_ < options_.maxSeconds) {
                RunFrame(engine_, options_, frames_);
                return true;
            }
            endPlay();
            // No frame has run in this call yet, so it goes straight on to the wheel phase. That
            // is one level of recursion, as endPlay has already changed the phase.
            return step();
        }
        case Phase::Wheel:
            // Without a win there is no wheel, and the report is finished at once.
            if (wheel_ && wheel_->wantsFrame() && !frames_.spent()) {
                RunFrame(engine_, options_, frames_);
                return true;
            }
            finish();
            return false;
        case Phase::Over:
            break;
    }
    return false;
}

bool LevelPlay::begin() {
    nlohmann::ordered_json& line = run_.line;
    Main::GameData* data = CORE::DATA.get();
    Main::LevelManager* lm = CORE::LEVELMANAGER.get();
    if (data == nullptr || lm == nullptr) {
        run_.errors.push_back("the game scene has no game data or level manager");
        return false;
    }
    // Saturating, so a stored level at the integer's maximum stays there instead of overflowing; a
    // stored 4 gives 5.
    line["level_number"] = Main::SaturatingAdd(data->LastLevel(), 1);
    line["seed"] = options_.seed;
    line["skill"] = options_.skill;
    run_.built = lm->LevelBuilt();
    // Marked before the start tap, so events the tap sets off are part of this level's list, while
    // those of the build frame are not.
    firstEvent_ = engine_.analytics().lastSequence();
    moneyStart_ = data->Money();
    purchases_ = PurchasesMade(engine_);
    if (options_.beforeStart) options_.beforeStart(engine_);
    PressStart(engine_);
    run_.errors = ApplyDebugCommands(engine_, options_.actions);
    // The tier the level starts from (the bought bullet upgrade), so a rise inside the level
    // shows against the "tier" it ends on.
    tierStart_ = Runner::FillPlayerReport(engine_.scene()).tier;
    // The clock starts after the tap and the actions, so the build frame counts toward neither
    // "seconds" nor "frames".
    startTime_ = engine_.time().time;
    startFrame_ = engine_.time().frameCount;
    return true;
}

void LevelPlay::endPlay() {
    nlohmann::ordered_json& line = run_.line;
    const Main::GameData* data = CORE::DATA.get();
    const Main::LevelManager* lm = CORE::LEVELMANAGER.get();
    line["index"] = lm ? lm->currentLevelIndex : -1;
    line["result"] = data ? resultName(data->GameState()) : "Timeout";
    line["seconds"] = std::round((engine_.time().time - startTime_) * 1000.0) / 1000.0;
    line["frames"] = engine_.time().frameCount - startFrame_;
    line["money_start"] = moneyStart_;
    line["money_end"] = data ? data->Money() : moneyStart_;
    // Has to come before the wheel runs, because the wheel's choice loads the next level and the
    // scene read here would be gone.
    AddLevelReport(engine_, line);
    line["tier_start"] = tierStart_;
    // A win offers the wheel, whose choice saves the money and loads the next level.
    if (data && data->GameState() == GameStates::Win)
        wheel_ = std::make_unique<WheelToChoice>(engine_);
    phase_ = Phase::Wheel;
}

void LevelPlay::finish() {
    phase_ = Phase::Over;
    nlohmann::ordered_json& line = run_.line;
    std::optional<Tools::SpinWheel::WheelChoice> wheel;
    if (wheel_) wheel = wheel_->choice();
    // Replaces the amount noted when play ended with the money after the wheel's choice.
    if (wheel) line["money_end"] = wheel->money;
    run_.nextLevelLoaded = wheel.has_value();
    AddMetaReport(line, purchases_, wheel);
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    // Starts at the level's own mark, so when no event was recorded the hand-on reaches no further
    // than that.
    int64_t lastEvent = firstEvent_;
    for (const auto& ev : engine_.analytics().recordedSince(firstEvent_)) {
        events.push_back(
            {{"event", std::string(platform::analyticsEventName(ev.kind))}, {"level", ev.level}});
        lastEvent = ev.sequence;
    }
    line["analytics"] = std::move(events);
    // Copied into the report line, the events are handed on, so the table does not grow over a
    // long run; when they are being sent, only the server's acknowledgement removes them.
    if (!engine_.analyticsSending()) engine_.analytics().handOn(lastEvent);
}

LevelRun PlayLevel(platform::Engine& engine, int ordinal, const LevelRunOptions& options,
                   FrameBudget& frames) {
    LevelPlay play(engine, ordinal, options, frames);
    // Each step does its work in the condition; the loop ends on the false that follows the
    // finished report.
    while (play.step()) {
    }
    return std::move(play.result());
}

}  // namespace Tarvok::Run
