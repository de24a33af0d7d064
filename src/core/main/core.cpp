/*
 * Defines the shared slots through which the main components find each other, and the call that
 * empties them.
 */
#include "core/main/core.hpp"

#include "core/main/debugger.hpp"
#include "core/main/fx_manager.hpp"
#include "core/main/game_data.hpp"
#include "core/main/level_manager.hpp"
#include "core/main/sdk.hpp"
#include "core/main/ui_manager.hpp"

namespace Tarvok::Main {

platform::Ref<::Tarvok::Main::SDK> CORE::SDK;
platform::Ref<FXManager> CORE::FX;
platform::Ref<UIManager> CORE::UI;
platform::Ref<GameData> CORE::DATA;
platform::Ref<Debugger> CORE::DEBUG;
platform::Ref<LevelManager> CORE::LEVELMANAGER;

// A slot added to CORE needs its reset here too, or it would outlive the engine it refers to.
void CORE::Clear() {
    SDK.reset();
    FX.reset();
    UI.reset();
    DATA.reset();
    DEBUG.reset();
    LEVELMANAGER.reset();
}

}  // namespace Tarvok::Main
