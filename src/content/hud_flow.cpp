/*
 * Matches the HUD's panels to the game state on every update, doing nothing while there is no game
 * data.
 */
#include "content/hud_flow.hpp"

#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "track/cracked_ball_controller.hpp"

namespace Tarvok::Content {

namespace {
void show(const platform::Ref<platform::Object>& o, bool visible) {
    // Called every frame, so it acts only on a real change.
    if (o && o->activeSelf() != visible) o->setActive(visible);
}
}  // namespace

void HudFlow::update() {
    Main::GameData* data = Main::CORE::DATA.get();
    if (data == nullptr) return;
    Main::GameStates s = data->GameState();
    show(startPanel, s == Main::GameStates::PreGame);
    // Counts real seconds spent in the Win state and falls back to 0 in any other, so each win
    // waits the full hold.
    wonFor_ = s == Main::GameStates::Win ? wonFor_ + engine().time().unscaledDeltaTime : 0.0f;
    show(winPanel, s == Main::GameStates::Win && wonFor_ >= winHoldSeconds);
    show(failPanel, s == Main::GameStates::Fail);
    // A negative value means not searched yet; the scene is searched once and the answer kept.
    if (levelHasBalls_ < 0)
        levelHasBalls_ = scene().findObjectOfType<Runner::CrackedBallController>() ? 1 : 0;
    if (levelHasBalls_ == 0 && Main::IsInPlay(s)) show(evolutionBar, false);
}

}  // namespace Tarvok::Content
