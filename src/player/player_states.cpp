/*
 * Moves the player while it runs, arranges the stop in the placement area and silences the weapon
 * at the finish. Running has two inputs: the frame update pushes forward, and finger events steer
 * sideways through a subscription tied to the state's life. The placement state switches the
 * collider, cell bodies, camera, HUD controls and mold layout on entry and back again on exit.
 */
#include "player/player_states.hpp"

#include <algorithm>
#include <cmath>

#include "cards/second_area_controller.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "core/main/ui_manager.hpp"
#include "meta/tutorial_sm.hpp"
#include "platform/engine/engine.hpp"
#include "platform/render/virtual_camera.hpp"
#include "platform/scene/object.hpp"
#include "platform/tween/tween_system.hpp"
#include "player/player_sm.hpp"
#include "weapon/mold_controller.hpp"

namespace Tarvok::Tools::Runner {

using Main::CORE;

// --- Move --------------------------------------------------------------------------------

void Move::OnStart() {
    // A second start without a stop would otherwise leave two handlers, and every swipe would
    // count double.
    Unsubscribe();
    // The handler captures this state by raw pointer, so both stopping and destruction must remove
    // it, or a later finger event would call into a dead state.
    player.engine().input().onFingerUpdate.add(
        [this](const platform::Finger& f) { HandleFingerTap(f); }, platform::Ref<PlayerSM>(player));
    subscribed_ = true;
}

void Move::Unsubscribe() {
    if (!subscribed_) return;
    player.engine().input().onFingerUpdate.removeOwner(platform::Ref<PlayerSM>(player).base());
    subscribed_ = false;
}

void Move::OnStop() {
    Unsubscribe();
}

void Move::OnDestroyed() {
    Unsubscribe();
}

void Move::OnUpdate() {
    platform::Node& node = player.node();
    float dt = player.engine().time().deltaTime;
    // The sign of the speed is kept, so the negative speed of a topple carries the player
    // backwards.
    const platform::Vec3 next = node.position() + platform::kForward * player.speed * dt;
    if (std::isfinite(next.z)) node.setPosition(next);  // a broken speed moves nothing
}

void Move::HandleFingerTap(const platform::Finger& finger) {
    platform::Node& node = player.node();
    platform::Vec3 p = node.localPosition();
    float dt = player.engine().time().deltaTime;
    // A nan or an infinity from any source of fingers moves nothing; once in the position it
    // would end the level at once and stay for every level after it.
    const float x = p.x + finger.screenDelta.x * dt;
    if (!std::isfinite(x)) return;
    // With swipeClamp 3, x at 2.9 and a 30 pixel move in a 1/60 s frame, 2.9 + 0.5 is cut to 3.
    // The clamp must not be negative, as std::clamp needs ordered bounds.
    p.x = std::clamp(x, -player.swipeClamp, player.swipeClamp);
    node.setLocalPosition(p);
}

// --- Idle --------------------------------------------------------------------------------

namespace {
void SetActive(const platform::Ref<platform::Object>& o, bool active) {
    if (platform::Object* obj = o.get()) obj->setActive(active);
}

// The placement view: the stop's own camera, else the one set on the player.
platform::Ref<platform::Object> PlacementCamera(const PlayerSM& player) {
    // Looked up anew on entry and on exit, so both reach the same object only while the stop and
    // its camera stay the same.
    if (auto* area = Tarvok::Runner::SecondAreaController::instance.get())
        if (auto* cam = area->secondAreaCam.get())
            return platform::Ref<platform::Object>(cam->object());
    return player.placementCamera;
}
}  // namespace

void Idle::OnStart() {
    player.engine().log().info("Idle State");
    player.ToggleShooting(false);
    if (auto* c = player.playerCollider.get()) c->setEnabled(false);
    player.SetCellBodies(false);
    SetActive(PlacementCamera(player), true);
    player.engine().tweens().moveLocalX(player.object(), 0.0f, 0.3f);
    if (auto* ui = CORE::UI.get()) SetActive(ui->completeButton, true);
    const Main::GameData* data = CORE::DATA.get();
    // Without game data the tutorial is left alone, just as when it is already finished.
    if (data != nullptr && !data->TutorialFinished())
        if (auto* tutorial = Tarvok::Tutorial::TutorialSM::instance.get())
            tutorial->ChangeState(std::make_shared<Tarvok::Tutorial::EnableFinger>(*tutorial));
    if (auto* ui = CORE::UI.get()) SetActive(ui->slider, false);
    for (auto& m : player.Molds)
        if (auto* mold = m.get()) mold->SetGridParent(true);
}

void Idle::OnStop() {
    if (auto* ui = CORE::UI.get()) {
        SetActive(ui->completeButton, false);
        SetActive(ui->slider, true);
    }
    if (auto* c = player.playerCollider.get()) c->setEnabled(true);
    player.SetCellBodies(true);
    SetActive(PlacementCamera(player), false);
    player.ToggleShooting(true);
    for (auto& m : player.Molds)
        if (auto* mold = m.get()) mold->SetGridParent(false);
}

// --- Die ---------------------------------------------------------------------------------

void Die::OnStart() {
    player.ToggleShooting(false);
}

}  // namespace Tarvok::Tools::Runner
