/*
 * Takes a ball from its start to its break. At start the record in Data is adjusted to the level,
 * then shown on the label and passed to the card and the path follower. Bullet contacts reach
 * TakeDamage, which either lowers Data.value and starts the per-hit effects or calls Explode.
 * DropSomePiece, VisualFeedback and Explode all work on the same pieces list, and broken_ shuts
 * out further hits.
 */
#include "track/cracked_ball_controller.hpp"

#include <fmt/format.h>

#include "cards/card_states.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "meta/progress_bar_helper.hpp"
#include "platform/engine/engine.hpp"
#include "platform/json/record.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_sm.hpp"
#include "tools/number_text.hpp"
#include "track/ball_rules.hpp"
#include "track/track_path.hpp"
#include "track/track_stats.hpp"
#include "weapon/projectile.hpp"

namespace Tarvok::Runner {

using namespace BallRules;

platform::SplinePath* CrackedBallController::Path() const {
    return TrackPath::Of(PathFollower);
}

void CrackedBallController::start() {
    const Main::GameData* data = Main::CORE::DATA.get();
    // Without game data the level counts as 0. The result goes back into Data, so from here on
    // Data.value is the damage left, not the record's figure.
    Data.value = ValueForLevel(Data.value, data ? data->LastLevel() : 0);
    SetText();
    if (!card.empty()) SetCard();
    SetPathFollower();
    // Taken after the level adjustment and left alone by hits, so the feedback keeps one scale
    // while Data.value falls.
    initValue = Data.value;
    if (Data.CanEscape) startRoutine(PrepareToEscapeFromPlayer());
}

void CrackedBallController::SetText() {
    if (platform::TextLabel* t = ballValueText.get())
        t->text = Extentions::GeneralNumber(Data.value);
}

void CrackedBallController::SetCard() {
    CardSM* c = card.get();
    if (c == nullptr) return;
    c->cardType = Data.cardType;
    c->value = Data.cardValue;
    c->ChangeState(std::make_shared<OnBall>(*c));
}

void CrackedBallController::SetPathFollower() {
    platform::SplineFollower* f = PathFollower.get();
    if (f == nullptr) return;
    TrackPath::LeaveInPlace(object(), Path());
    f->follow = Data.canMove;
}

platform::Routine CrackedBallController::PrepareToEscapeFromPlayer() {
    return TrackPath::RunAwayFromPlayer(*this, PathFollower, Data.PlayerDistance, escaping_);
}

void CrackedBallController::onTriggerEnter(platform::Collider& other) {
    OnBulletHit(other);
}

void CrackedBallController::OnBulletHit(platform::Collider& other) {
    auto* bullet = other.object().getComponent<Projectile>();
    // A broken ball takes no more hits, also from bullets that met it in the step it broke.
    if (bullet == nullptr || bullet->spent() || broken_) return;
    ++TrackStats::Of(scene()).hits;
    if (auto* f = onBulletHitMMF.get()) f->play();
    TakeDamage(bullet->damage);
    bullet->Destroy();
}

void CrackedBallController::TakeDamage(float damage) {
    if (broken_) return;
    // With 10 left, hits of 4 leave 6 and then 2; the third finds 2 - 4 = -2 and breaks the ball,
    // as exactly 0 would. That last hit skips the per-hit effects, because Explode deals with the
    // pieces itself.
    if (Data.value - damage <= 0.0f) {
        Explode();
        return;
    }
    Data.value -= damage;
    startRoutine(DropSomePiece());
    VisualFeedback();
    SetText();
}

void CrackedBallController::Throw(platform::Object& piece) {
    auto* body = piece.getComponent<platform::Rigidbody>();
    if (body == nullptr) body = &piece.addComponent<platform::Rigidbody>();
    body->addExplosionForce(kExplosionForce, node().position(), kExplosionRadius);
}

namespace {
void StartFlight(platform::Object& piece) {
    if (auto* helper = piece.getComponent<ProgressBarHelper>()) {
        // Both numbers are set before the helper is switched on, so it starts with them in place.
        helper->timer = kPieceDelay;
        helper->pieceValue = kPieceValue;
        helper->setEnabled(true);
    }
}
}  // namespace

platform::Routine CrackedBallController::DropSomePiece() {
    for (int pass = 0; pass < kPiecesPerHit; ++pass) {
        // Picked afresh on each pass: the list has shrunk, and the routine of another hit may have
        // taken pieces during the wait. On a negative index the pass takes nothing and only waits.
        const int32_t index = PieceIndex(static_cast<int32_t>(pieces.size()), engine().random());
        if (index >= 0) {
            // Copied out before the erase, which moves other pieces into this slot. Once off the
            // list, the piece is left out of later spreads and of Explode.
            platform::Ref<platform::Object> taken = pieces[static_cast<size_t>(index)];
            pieces.erase(pieces.begin() + index);
            if (platform::Object* piece = taken.get()) {
                Throw(*piece);
                StartFlight(*piece);
            }
        }
        co_await platform::WaitSeconds{0.1f};
    }
}

void CrackedBallController::VisualFeedback() {
    // Hits during the 0.2 s punch add no spread: of hits at 0, 0.1 and 0.25 s, the first and third
    // push the pieces out. The 0.1 s moves are shorter than the punch, so the next spread starts
    // from settled positions.
    if (feedbackTween->isRunning()) return;
    auto& tweens = engine().tweens();
    const float spread = SpreadFactor(initValue);
    // A tougher ball lowers its label less: 0.025 for a starting value of 10, 0.0025 for 100. A
    // ball that started at 0 would otherwise divide by zero.
    const float labelDrop = initValue > 0.0f ? 0.25f / initValue : 0.0f;
    platform::TextLabel* label = ballValueText.get();
    for (auto& p : pieces) {
        platform::Object* piece = p.get();
        if (piece == nullptr) continue;
        // Scaling the local position moves a piece along its line from the ball's origin: a factor
        // of 1.1 would take one from 0.5 to 0.55.
        tweens.moveLocal(*piece, piece->node().localPosition() * spread, 0.1f);
        if (label)
            tweens.moveLocalZ(label->object(), label->node().localPosition().z - labelDrop, 0.1f);
    }
    // Compact, so that the tween's callback does not allocate.
    const platform::CompactRef<CrackedBallController> self =
        platform::Ref<CrackedBallController>(this);
    *feedbackTween =
        tweens.punchScale(object(), platform::Vec3(0.1f), 0.2f, 10, 1.0f).onComplete([self] {
            if (CrackedBallController* b = self.get()) b->feedbackTween.value.reset();
        });
}

void CrackedBallController::Explode() {
    // Set first, so a hit that arrives while the ball comes apart is turned away by OnBulletHit
    // and TakeDamage.
    broken_ = true;
    TrackStats& stats = TrackStats::Of(scene());
    ++stats.ballsBroken;
    DropCard();
    if (auto* c = getComponent<platform::Collider>()) c->setEnabled(false);
    if (platform::TextLabel* t = ballValueText.get()) t->object().setActive(false);
    if (platform::Object* g = glow.get()) {
        platform::Ref<platform::Object> target(*g);
        engine().tweens().scale(*g, platform::Vec3(0.01f), 0.3f).onComplete([target] {
            if (platform::Object* o = target.get()) o->scene().destroy(*o);
        });
    }
    for (auto& p : pieces) {
        platform::Object* piece = p.get();
        if (piece == nullptr) continue;
        StartFlight(*piece);
        // A spread from the last hit may still run in the ball's space: it ends where it was
        // going before the piece leaves the ball, or it would go on in world space.
        engine().tweens().killTarget(*piece, /*complete=*/true);
        piece->setParent(nullptr, true);
        Throw(*piece);
    }
}

void CrackedBallController::DropCard() {
    CardSM* c = card.get();
    if (c == nullptr) return;
    ++TrackStats::Of(scene()).cardsDropped;
    // Freed before the jump: without a parent the card moves in world space, which matches the
    // world position read below, and a ball still travelling cannot drag it along.
    c->object().setParent(nullptr, true);
    const platform::Vec3 at = node().position();
    platform::Ref<CardSM> target(c);
    engine()
        .tweens()
        .jump(c->object(), {at.x, kCardLandingHeight, at.z}, 1.0f, 1, kCardJumpSeconds)
        .onComplete([target] {
            if (CardSM* landed = target.get())
                landed->ChangeState(std::make_shared<OnGroud>(*landed));
        });
}

std::string CrackedBallController::SaveParameters() {
    return TrackPath::Save(Data, Path());
}

std::string CrackedBallController::LoadParameters(const std::string& json) {
    // A detached copy is one the level check tries records on.
    return TrackPath::Load(Data, json, CheckBallRecord, slotId().empty(), Path());
}

// Returns at the first problem, so a record with several shows them one at a time. The card kind
// is compared as a number because a record can hold one outside the enum.
std::string CheckBallRecord(const CrackedBallController::PrefabData& data) {
    const auto type = static_cast<int32_t>(data.cardType);
    if (type < 0 || type >= CardSM::kCardTypeCount)
        return fmt::format("cardType: {} is not a card kind (0 to {})", type,
                           CardSM::kCardTypeCount - 1);
    if (data.CanEscape && data.SplinePoints.size() < 2)
        return "CanEscape: the ball has no path to run along (SplinePoints needs 2 points)";
    if (data.canMove && data.SplinePoints.size() < 2)
        return "canMove: the ball has no path to move along (SplinePoints needs 2 points)";
    return {};
}

// broken_, escaping_ and feedbackTween are not visited; they belong to the ball in play.
void CrackedBallController::visitFields(platform::FieldVisitor& v) {
    v.field("ballValueText", ballValueText);
    v.field("card", card);
    v.field("glow", glow);
    v.field("PathFollower", PathFollower);
    v.field("initValue", initValue);
    v.field("pieces", pieces);
    v.field("onBulletHitMMF", onBulletHitMMF);
    v.field("onPlayerHitMMF", onPlayerHitMMF);
    v.field("onPlayerEffectMMF", onPlayerEffectMMF);
    v.field("Data", Data);
}

}  // namespace Tarvok::Runner
