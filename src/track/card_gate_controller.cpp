#include "track/card_gate_controller.hpp"

#include <cmath>

#include <fmt/format.h>

#include "cards/card_rules.hpp"
#include "cards/card_states.hpp"
#include "cards/second_area_controller.hpp"
#include "platform/engine/engine.hpp"
#include "platform/json/record.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/skinned_renderer.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/tween/tween_system.hpp"
#include "player/player_sm.hpp"
#include "track/card_gate_rules.hpp"
#include "track/gate_rules.hpp"
#include "track/multiplier_gate.hpp"
#include "track/player_contact.hpp"
#include "track/track_path.hpp"
#include "track/track_stats.hpp"
#include "weapon/projectile.hpp"

namespace Tarvok::Runner {

namespace {
// A card let go turns face up (as cards lie on the track) and its cell model shrinks away.
constexpr platform::Vec3 kCardRestEuler{-90.0f, 0.0f, 0.0f};
constexpr float kLetGoSeconds = 0.25f;

platform::SkinnedRenderer* Bar(const platform::Ref<platform::Object>& gateBar) {
    platform::Object* bar = gateBar.get();
    return bar ? bar->getComponent<platform::SkinnedRenderer>() : nullptr;
}
}  // namespace

platform::SplinePath* CardGateController::Path() const {
    return TrackPath::Of(PathFollower);
}

// The blend shape weight is the only store of the fill, so the value is read back from the mesh
// and not from a member.
float CardGateController::fill() const {
    platform::SkinnedRenderer* bar = Bar(gateBar);
    return bar && bar->blendShapeCount() > 0 ? bar->blendShapeWeight(0) : 0.0f;
}

void CardGateController::start() {
    SetCard();
    SetPathFollower();
    if (Data.CanEscape) startRoutine(PrepareToEscapeFromPlayer());
}

void CardGateController::SetCard() {
    CardSM* c = card.get();
    if (c == nullptr) return;
    c->cardType = Data.cardType;
    c->value = Data.cardValue;
    // Kind and value are set first, so that the card enters OnGate with the record's data already
    // in place.
    c->ChangeState(std::make_shared<OnGate>(*c));
}

void CardGateController::SetPathFollower() {
    platform::SplineFollower* f = PathFollower.get();
    if (f == nullptr) return;
    TrackPath::LeaveInPlace(object(), Path());
    f->follow = Data.canMove;
}

void CardGateController::onTriggerEnter(platform::Collider& other) {
    platform::Object& o = other.object();
    // A spent bullet counts no hit and plays no feedback, even if its collider still touches the
    // gate.
    if (auto* bullet = o.getComponent<Projectile>(); bullet != nullptr && !bullet->spent()) {
        ++TrackStats::Of(scene()).hits;
        if (auto* f = onBulletHitMMF.get()) f->play();
        // Once passed, the card rides on the weapon: a late hit on the gate leaves it alone.
        if (CardSM* c = passed_ ? nullptr : card.get()) {
            const bool barKind =
                c->cardType == CardSM::CardType::Range || c->cardType == CardSM::CardType::Damage;
            // The bar only serves range and damage cards that still have stars to open; other
            // cards are refreshed directly and leave the fill untouched.
            if (c->allStarsOpen || !barKind) {
                c->SetValueText();
                c->SetStars();
            } else {
                SetGateFillAmount(bullet->damage);
            }
        }
        bullet->Destroy();
    }
    // This runs for bullets and other colliders alike; PlayerContactOf decides whether a player is
    // behind the contact.
    PlayerContactOf(o).forEach([this](PlayerSM& player) { Pass(player); });
}

void CardGateController::Pass(PlayerSM& player) {
    // The gate's collider stays on after it is passed, so the body and then each grid cell
    // of the weapon touch it: the card goes to the first of them only.
    if (passed_) return;
    CardSM* c = card.get();
    platform::Object* g = grid.get();
    if (c == nullptr || g == nullptr) return;
    passed_ = true;
    if (auto* f = onPlayerHitMMF.get()) f->play();
    // What the shots raised the card to is what the player gets: the gate showed that number.
    if (player.GetCard(*c, g->node(), c->value))
        ++TrackStats::Of(scene()).cardGatesPassed;
    else
        LetGo(*c, *g);
    if (auto* f = PathFollower.get()) f->follow = false;
    DisableGates();
    if (platform::Object* model = frame.get())
        engine().tweens().moveLocalY(*model, model->node().localPosition().y - 3.0f, 0.3f);
}

// A full weapon has no cell for the card. It takes the road a ball's card takes, along the
// product line to a placement stop ahead that has a free slot and lies within the line's reach;
// with no such stop it bursts where it is. Its cell model goes either way.
void CardGateController::LetGo(CardSM& c, platform::Object& cellModel) {
    auto& tweens = engine().tweens();
    platform::Ref<platform::Object> model(cellModel);
    tweens.killTarget(cellModel);
    tweens.scale(cellModel, platform::Vec3(0.01f), kLetGoSeconds).onComplete([model] {
        if (platform::Object* m = model.get()) m->scene().destroy(*m);
    });
    const float z = c.node().position().z;
    // The product line ends at the first stop it meets: only that one can take the card.
    const SecondAreaController* next = nullptr;
    float nearest = kProductLineReach;
    for (const SecondAreaController* stop : scene().findObjectsOfType<SecondAreaController>()) {
        const float ahead = stop->node().position().z - z;
        if (ahead > 0.0f && ahead <= nearest) {
            nearest = ahead;
            next = stop;
        }
    }
    bool stopAhead = false;
    if (next != nullptr)
        for (const auto& slot : next->cardSlots)
            if (const platform::Object* s = slot.get(); s != nullptr && s->childCount() == 0)
                stopAhead = true;
    tweens.killTarget(c.object());
    if (stopAhead) {
        c.object().setParent(nullptr, true);
        tweens.rotate(c.object(), platform::fromEuler(kCardRestEuler), kLetGoSeconds);
        // Beside the player already: it hops to the product line on its first frame there.
        c.ChangeState(std::make_shared<OnGroud>(c));
        return;
    }
    if (auto* f = c.onPlayerEffectMMF.get()) f->play();
    platform::Ref<platform::Object> card(c.object());
    tweens.punchScale(c.object(), platform::Vec3(0.6f), kLetGoSeconds, 8, 1.0f).onComplete([card] {
        platform::Object* o = card.get();
        if (o == nullptr) return;
        o->engine().tweens().scale(*o, platform::Vec3(0.01f), kLetGoSeconds).onComplete([card] {
            if (platform::Object* gone = card.get()) gone->scene().destroy(*gone);
        });
    });
}

void CardGateController::SetGateFillAmount(float damage) {
    platform::SkinnedRenderer* bar = Bar(gateBar);
    if (bar == nullptr || bar->blendShapeCount() == 0) return;
    // The damage is in the divisor, so a stronger shot lifts the bar less: with a multiplier of 2,
    // damage 5 adds 10 (ten hits to fill) and damage 10 adds 5 (twenty hits).
    const float step = CardGateRules::FillStep(Data.gateBarMultiplier, damage);
    if (step == 0.0f) return;  // no damage, or a record without a usable multiplier
    const float w = bar->blendShapeWeight(0) + step;
    bar->setBlendShapeWeight(0, w);
    // Rounding up absorbs float error: three steps of 33.33 end just short of 100 and still
    // complete the bar.
    if (!CardGateRules::BarComplete(w)) return;
    // The bar restarts from empty and any excess is dropped: with steps of 60, the second hit
    // reaches 120 and the fill goes back to 0, not 20.
    bar->setBlendShapeWeight(0, 0.0f);
    if (CardSM* c = card.get()) {
        // Only the damage of the shot that completes the bar is added; earlier shots counted
        // towards the fill alone.
        c->value += damage;
        c->SetStars();
        c->SetValueText();
    }
    PlayFeedback();
}

// Turns the card's parent by a full circle around z, so it ends in the orientation it began with.
// A card without a parent does not spin.
void CardGateController::PlayFeedback() {
    CardSM* c = card.get();
    platform::Object* holder = c ? c->object().parent() : nullptr;
    if (holder == nullptr) return;
    engine().tweens().rotateBy(*holder, {0.0f, 0.0f, 360.0f}, 0.3f);
}

void CardGateController::DisableGates() {
    auto* box = getComponent<platform::BoxCollider>();
    // Without a box collider the size is zero, and NeighbourHalfExtents alone decides how far the
    // search reaches.
    const platform::Vec3 size = box ? box->size() : platform::Vec3(0.0f);
    const std::vector<platform::Collider*> found = engine().physics().overlapBox(
        node().position(), GateRules::NeighbourHalfExtents(size), node().rotation());
    for (platform::Collider* col : found) {
        // The multiplier gate is looked for first, so a collider under both kinds of gate is
        // treated as a multiplier gate. The routine is started on the gate that was found, not on
        // this one.
        if (auto* gate = col->object().getComponentInParent<MultiplierGate>(true)) {
            gate->startRoutine(gate->DisableGate());
        } else if (auto* cardGate = col->object().getComponentInParent<CardGateController>(true)) {
            if (auto* f = cardGate->onPlayerHitMMF.get()) f->play();
            cardGate->startRoutine(cardGate->DisableGate());
        }
    }
}

// Leaves passed_ alone, so a card gate disabled by its neighbour can still hand out its own card.
// The co_await at the end makes this function a coroutine; no work follows it.
platform::Routine CardGateController::DisableGate() {
    if (auto* f = onPlayerEffectMMF.get()) f->play();
    if (auto* f = PathFollower.get()) f->follow = false;
    co_await platform::NextFrame{};
}

// Hands back the routine made by TrackPath, so this function is not a coroutine itself.
platform::Routine CardGateController::PrepareToEscapeFromPlayer() {
    return TrackPath::RunAwayFromPlayer(*this, PathFollower, Data.PlayerDistance, escaping_);
}

std::string CardGateController::SaveParameters() {
    return TrackPath::Save(Data, Path());
}

std::string CardGateController::LoadParameters(const std::string& json) {
    // A detached copy is one the level check tries records on.
    return TrackPath::Load(Data, json, CheckCardGateRecord, slotId().empty(), Path());
}

// Reports the first problem it meets, in the order of the tests, and returns an empty string for a
// record that passes them all.
std::string CheckCardGateRecord(const CardGateController::PrefabData& data) {
    const auto type = static_cast<int32_t>(data.cardType);
    if (type < 0 || type >= CardSM::kCardTypeCount)
        return fmt::format("cardType: {} is not a card kind (0 to {})", type,
                           CardSM::kCardTypeCount - 1);
    // The negated comparison also rejects NaN, which a plain "<= 0" test would let through;
    // isfinite then rejects infinity.
    if (!(data.gateBarMultiplier > 0.0f) || !std::isfinite(data.gateBarMultiplier))
        return fmt::format(
            "gateBarMultiplier: {} must be above 0 (the bar's rise per hit is "
            "divided by it)",
            data.gateBarMultiplier);
    if (data.CanEscape && data.SplinePoints.size() < 2)
        return "CanEscape: the gate has no path to run along (SplinePoints needs 2 points)";
    if (data.canMove && data.SplinePoints.size() < 2)
        return "canMove: the gate has no path to move along (SplinePoints needs 2 points)";
    return {};
}

// passed_ and escaping_ are not visited, as they describe the current run and not the gate's
// setup.
void CardGateController::visitFields(platform::FieldVisitor& v) {
    v.field("frame", frame);
    v.field("grid", grid);
    v.field("card", card);
    v.field("gateBar", gateBar);
    v.field("onBulletHitMMF", onBulletHitMMF);
    v.field("onPlayerHitMMF", onPlayerHitMMF);
    v.field("onPlayerEffectMMF", onPlayerEffectMMF);
    v.field("PathFollower", PathFollower);
    v.field("Data", Data);
}

}  // namespace Tarvok::Runner
