/*
 * Drives one run of a scene, either freely through frame() or level by level through playLevel()
 * and nextLevel(). Both ways draw on one frame budget and share the flags that keep the start tap
 * and the debug actions from being repeated. begin() comes first, as it writes the debug values
 * and loads the scene.
 */
#include "run/run_driver.hpp"

#include <utility>

#include "content/game.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "core/main/ui_manager.hpp"
#include "run/level_report.hpp"

namespace Tarvok::Run {

using Main::CORE;

// False as well while no game data exists.
bool LevelInPlay() {
    const Main::GameData* data = CORE::DATA.get();
    return data != nullptr && Main::IsInPlay(data->GameState());
}

RunDriver::RunDriver(Content::Game& game, RunPlan plan)
    : game_(game), engine_(game.engine()), plan_(std::move(plan)) {
    debug_ = SplitDebugCommands(plan_.debug);
    // playLevel() hands the actions over with the level options; frame() runs them from `debug_`.
    plan_.level.actions = debug_.actions;
    // With no actions, frame() has nothing to wait for.
    acted_ = debug_.actions.empty();
    if (plan_.frames > 0) frames_.left = plan_.frames;
}

void RunDriver::addErrors(std::vector<std::string> errors) {
    for (std::string& e : errors)
        errors_.push_back(std::move(e));
}

std::vector<std::string> RunDriver::takeErrors() {
    return std::exchange(errors_, {});
}

void RunDriver::begin() {
    // Values are written before the scene reads them.
    addErrors(ApplyDebugCommands(engine_, debug_.values));
    game_.loadScene(plan_.scene);
}

bool RunDriver::frame() {
    if (over()) return false;
    if (plan_.beforeFrame && !plan_.beforeFrame(engine_)) {
        closed_ = true;
        return false;
    }
    RunFrame(engine_, plan_.level, frames_);
    ++framesRun_;
    if (!tapped_) {
        // The start tap once the first frame has built the level.
        tapped_ = true;
        if (plan_.tapStart) PressStart(engine_);
    }
    if (!acted_ && LevelInPlay()) {
        acted_ = true;
        addErrors(ApplyDebugCommands(engine_, debug_.actions));
    }
    return !over();
}

// Only the tap is renewed; actions already run are not run again.
void RunDriver::reloadFromDisk() {
    game_.reloadFromDisk();
    tapped_ = false;
}

LevelRun RunDriver::playLevel(int ordinal) {
    const int64_t before = frames_.left;
    LevelRun run = PlayLevel(engine_, ordinal, plan_.level, frames_);
    // PlayLevel draws on the shared budget, so the drop in `left` is the number of frames it ran.
    framesRun_ += before - frames_.left;
    // The tap and the actions are the level's own.
    tapped_ = acted_ = true;
    return run;
}

void RunDriver::nextLevel() {
    if (auto* ui = CORE::UI.get()) ui->ResetGame();
    RunFrame(engine_, plan_.level, frames_);
    ++framesRun_;
}

}  // namespace Tarvok::Run
