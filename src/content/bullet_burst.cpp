/*
 * Gives the scene a helper whose pieces come from a stored ball template, then hangs a debug
 * console action on it. Running the action sets the spawn point from the player's position and has
 * the helper create the pieces.
 */
#include "content/bullet_burst.hpp"

#include "platform/debug/debug_console.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "player/player_sm.hpp"
#include "track/cracked_ball_controller.hpp"
#include "weapon/bullet_button_helper.hpp"

namespace Tarvok::Content {

void AddBulletBurst(platform::Engine& e) {
    auto& helper =
        e.scene().createObject("BulletButtonHelper").addComponent<Runner::BulletButtonHelper>();
    if (platform::Object* ball = e.templates().find("CrackedBall Empty"))
        helper.crackedBall = platform::Ref<Runner::CrackedBallController>(
            ball->getComponent<Runner::CrackedBallController>());
    platform::Ref<Runner::BulletButtonHelper> ref(helper);
    e.debugConsole().addAction(
        "Weapon", "CreatePiece",
        [ref] {
            // The Ref is resolved on each call, since the action may be run after the helper is
            // gone.
            Runner::BulletButtonHelper* h = ref.get();
            if (h == nullptr) return;
            // Without a player the spawn point keeps its last value; a player at z 30 gives z 32.
            if (auto* p = h->scene().findObjectOfType<Runner::PlayerSM>())
                h->spawnPos = p->node().position() + platform::Vec3(0.0f, 1.2f, 2.0f);
            h->CreatePiece();
        },
        platform::Ref<platform::Component>(helper).base());
}

}  // namespace Tarvok::Content
