/*
 * Runs a timed burst that spawns copies of a cracked ball's pieces and then has the Evolver take
 * up the saved value. The ball, its piece count and the random pick are read afresh at each step,
 * so a ball that vanishes during the burst only leaves the remaining steps empty.
 */
#include "weapon/bullet_button_helper.hpp"

#include "meta/progress_bar_helper.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "track/ball_rules.hpp"
#include "track/cracked_ball_controller.hpp"
#include "weapon/evolver.hpp"

namespace Tarvok::Runner {

namespace {
constexpr int kBurstPieces = 10;
constexpr float kBurstGap = 0.1f;
}  // namespace

Evolver* BulletButtonHelper::evolver() {
    // The search is repeated as long as the reference gives null, so an Evolver that appears later
    // is still found.
    if (_evolver.get() == nullptr)
        if (Evolver* ev = scene().findObjectOfType<Evolver>())
            _evolver = platform::Ref<Evolver>(ev);
    return _evolver.get();
}

void BulletButtonHelper::CreatePiece() {
    startRoutine(PieceBurst());
}

platform::Routine BulletButtonHelper::PieceBurst() {
    for (int i = 0; i < kBurstPieces; ++i) {
        const CrackedBallController* ball = crackedBall.get();
        const int32_t count = ball ? static_cast<int32_t>(ball->pieces.size()) : 0;
        // A ball with no pieces gives nothing to copy; the burst still ends as usual.
        const int32_t index = BallRules::PieceIndex(count, random_);
        const platform::Object* original =
            index >= 0 ? ball->pieces[static_cast<size_t>(index)].get() : nullptr;
        if (original != nullptr) {
            platform::Object& copy =
                scene().instantiate(*original, spawnPos, platform::identityRotation());
            if (auto* helper = copy.getComponent<ProgressBarHelper>()) {
                helper->timer = 0.0f;
                helper->pieceValue = 0.0f;
                helper->setEnabled(true);
            }
            auto* body = copy.getComponent<platform::Rigidbody>();
            if (body == nullptr) body = &copy.addComponent<platform::Rigidbody>();
            // A kinematic body is not moved by gravity or collisions, which leaves the copy's path
            // to script.
            body->isKinematic = true;
        }
        co_await platform::WaitSeconds{kBurstGap};
    }
    // The wait also follows the last piece, so this comes about 10 x 0.1 = 1 second after the
    // start, whether or not pieces were spawned.
    if (Evolver* ev = evolver()) ev->BulletUpgradeButton();
}

void BulletButtonHelper::visitFields(platform::FieldVisitor& v) {
    v.field("crackedBall", crackedBall);
    v.field("spawnPos", spawnPos);
    v.field("_evolver", _evolver);
}

}  // namespace Tarvok::Runner
