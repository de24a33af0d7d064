/*
 * Carries a piece from its place in the world to the point under a HUD label, then hands its value
 * to the player's evolver and destroys it. start launches the Flight routine, which asks targetPos
 * for the destination on each frame; targetPos in turn combines the player's position, the label
 * found by currentIcon and the main camera. Missing pieces of that chain change only the
 * destination, so the flight still runs to its end.
 */
#include "meta/progress_bar_helper.hpp"

#include <algorithm>

#include "core/main/core.hpp"
#include "core/main/ui_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/tween/tween_system.hpp"
#include "platform/ui/rect_node.hpp"
#include "player/player_sm.hpp"
#include "tools/canvas.hpp"
#include "track/track_stats.hpp"
#include "weapon/evolver.hpp"
#include "weapon/xp_bar.hpp"

namespace Tarvok {

namespace {
// The glide takes half the flight; the credit comes at its end.
constexpr float kGlideRate = 2.0f;
constexpr float kFlightSeconds = 1.0f;
// Frame times summed in floats may fall a hair short of a whole second.
constexpr float kTimeSlack = 1e-5f;
}  // namespace

PlayerSM* ProgressBarHelper::Player() {
    // The search runs again whenever the cached reference no longer resolves; if it finds nothing,
    // the result is null and the next call tries once more.
    if (_player.empty() || _player.get() == nullptr)
        if (PlayerSM* p = scene().findObjectOfType<PlayerSM>())
            _player = platform::Ref<PlayerSM>(p);
    return _player.get();
}

platform::Object* ProgressBarHelper::currentIcon() const {
    Main::UIManager* ui = Main::CORE::UI.get();
    platform::Object* slider = ui ? ui->slider.get() : nullptr;
    if (slider == nullptr) return nullptr;
    auto* bar = slider->getComponent<Runner::XPBar>();
    if (bar == nullptr || bar->percentText.empty()) return nullptr;
    return &bar->percentText->object();
}

platform::Vec3 ProgressBarHelper::targetPos() {
    PlayerSM* p = Player();
    // Without a player the plane passes through the piece itself, so the fallback target is its
    // own position.
    const platform::Vec3 planePos = p ? p->node().position() : node().position();
    platform::Object* icon = currentIcon();
    const platform::Camera* camera = platform::Camera::main(scene());
    auto* rect = icon ? icon->getComponent<platform::RectNode>() : nullptr;
    if (rect == nullptr || camera == nullptr) return planePos;
    return Extentions::Canvas::GetOverlayToWorldPosition(*camera, rect->screenPosition(), planePos,
                                                         -camera->node().forward());
}

void ProgressBarHelper::start() {
    startRoutine(Flight());
}

platform::Routine ProgressBarHelper::Flight() {
    if (timer > 0.0f) co_await platform::WaitSeconds{timer};
    engine().tweens().scale(object(), platform::Vec3(1.0f), 0.2f);
    isMoving = true;
    // Physics must let go of the body before the glide, or it would move the piece against the
    // positions set below.
    if (auto* body = getComponent<platform::Rigidbody>()) body->isKinematic = true;
    const platform::Vec3 from = node().position();
    float t = 0.0f;
    for (;;) {
        // The start point is fixed but the target is computed anew each frame, so the piece
        // follows a moving player or camera. At t = 0.25 the factor is 0.5, halfway; from t = 0.5
        // on it is clamped to 1 and the piece sits on the target.
        node().setPosition(glm::mix(from, targetPos(), std::clamp(kGlideRate * t, 0.0f, 1.0f)));
        co_await platform::NextFrame{};
        t += engine().time().deltaTime;
        if (t + kTimeSlack >= kFlightSeconds) break;
    }
    credited_ = true;
    // A piece worth 0 is neither credited nor counted. The count rises for any other value, even
    // when no player or evolver was there to take it.
    if (pieceValue != 0.0f) {
        if (PlayerSM* p = Player())
            if (Runner::Evolver* ev = p->evolver()) ev->UpdateCurrency(pieceValue);
        ++Runner::TrackStats::Of(scene()).piecesCredited;
    }
    // The scale tween is dropped before its target is destroyed, so it cannot go on working on a
    // dead object.
    engine().tweens().killTarget(object());
    scene().destroy(object());
}

void ProgressBarHelper::visitFields(platform::FieldVisitor& v) {
    v.field("_player", _player);
    v.field("pieceValue", pieceValue);
    v.field("isMoving", isMoving);
    v.field("timer", timer);
}

}  // namespace Tarvok
