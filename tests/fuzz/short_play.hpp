#pragma once
// A short play of the game scene with scripted input, shared by the targets whose input ends
// in a run: a fresh game (an in-memory store), the stored values and events given, the start
// pressed, a capped number of frames. A frame never crashes, and the game keeps its parts.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "content/game.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "core/main/level_manager.hpp"
#include "fuzz_support.hpp"
#include "platform/input/input.hpp"
#include "platform/store/store_snapshot.hpp"
#include "run/level_report.hpp"
#include "run/level_run.hpp"

namespace fuzzing {

struct ShortPlay {
    Tarvok::Content::GameOptions game;
    std::vector<platform::StoredValue> store;
    std::vector<platform::ScriptedInput> events;
    /// Debug commands as a recording's header holds them.
    std::vector<std::string> debug;
    float frameSeconds = 1.0f / 30.0f;
    /// At most this many frames (a recording or script may ask for more).
    int frames = 60;
    /// Called after each frame with the engine (a replay hashes its state there).
    std::function<void(platform::Engine&)> afterFrame;
};

inline void playShort(ShortPlay play, std::string_view input) {
    play.game.assetsDir = assetsDir();
    play.game.profileDir = ":memory:";
    play.game.autopilotFeedsInput = false;
    Tarvok::Content::Game game(play.game);
    platform::Engine& e = game.engine();
    e.log().setEcho(false);
    platform::restoreStore(e.store(), play.store);
    e.input().playScript(std::move(play.events));
    const Tarvok::Run::DebugCommands debug = Tarvok::Run::SplitDebugCommands(play.debug);
    (void)Tarvok::Run::ApplyDebugCommands(e, debug.values);
    game.loadGameScene();
    e.runFrame(play.frameSeconds);
    Tarvok::Run::PressStart(e);
    (void)Tarvok::Run::ApplyDebugCommands(e, debug.actions);
    for (int frame = 0; frame < play.frames; ++frame) {
        e.runFrame(play.frameSeconds);
        if (play.afterFrame) play.afterFrame(e);
    }
    if (!Tarvok::Main::CORE::DATA || !Tarvok::Main::CORE::LEVELMANAGER)
        broken("the game scene lost its game data or level manager", input);
}

}  // namespace fuzzing
