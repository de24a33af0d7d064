/*
 * Registers the game's debug entries as small closures that read or write one value, or run one
 * action. The closures look up the UI manager, level manager and game data through CORE when they
 * run, so registration can come before those objects exist, and an action whose object is missing
 * does nothing. Level, tutorial and money values go straight to the settings store.
 */
#include "core/main/game_debug_options.hpp"

#include <algorithm>

#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "core/main/level_manager.hpp"
#include "core/main/ui_manager.hpp"
#include "platform/debug/debug_console.hpp"
#include "platform/engine/engine.hpp"
#include "platform/store/settings_store.hpp"

namespace Tarvok::Main {

void RegisterGameDebugOptions(platform::Engine& engine) {
    auto& console = engine.debugConsole();
    // Captured by value in the closures, which run after this call has returned, so the engine
    // must outlive its console entries.
    platform::Engine* e = &engine;
    console.addAction("Set Level", "Reset", [] {
        if (UIManager* ui = CORE::UI.get()) ui->ResetGame();
    });
    // Negative input is raised to 0 before it is stored: -3 becomes 0, 7 stays 7.
    console.addInt(
        "Set Level", "LastLevel", [e] { return GameData::StoredLastLevel(e->store()); },
        [e](int32_t v) { GameData::StoreLastLevel(e->store(), std::max(0, v)); });
    console.addBool(
        "Set Level", "TutorialFinished",
        [e] { return GameData::StoredTutorialFinished(e->store()); },
        [e](bool v) { GameData::StoreTutorialFinished(e->store(), v); });
    console.addAction("Level Manager", "FinishGame", [] {
        if (LevelManager* lm = CORE::LEVELMANAGER.get()) lm->FinishGame();
    });
    console.addAction("Level Manager", "GameOver", [] {
        if (LevelManager* lm = CORE::LEVELMANAGER.get()) lm->GameOver();
    });
    console.addInt(
        "Settings", "Money", [e] { return GameData::StoredMoney(e->store()); },
        [e](int32_t v) { GameData::StoreMoney(e->store(), std::max(0, v)); });
    // The settings panel's sound switch, for runs without a finger on it.
    // Before the game scene there is no game data yet: the store alone keeps the value.
    console.addBool(
        "Settings", "Sound",
        [e] { return CORE::DATA ? CORE::DATA->Sound() : GameData::StoredSound(e->store()); },
        [e](bool v) {
            if (GameData* d = CORE::DATA.get())
                d->SetSound(v);
            else
                GameData::StoreSound(e->store(), v);
        });
}

}  // namespace Tarvok::Main
