#include "cards/card_states.hpp"

#include "cards/card_rules.hpp"
#include "cards/card_sm.hpp"
#include "cards/second_area_controller.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/tween/tween_system.hpp"
#include "track/player_contact.hpp"
#include "track/track_stats.hpp"
#include "weapon/grid_controller.hpp"
#include "weapon/projectile.hpp"

namespace Tarvok::Runner {

namespace {
constexpr float kWobbleScale = 4.0f;
// The card starts its hop when it is less than this far ahead of the player.
constexpr float kHopDistance = 2.0f;
}  // namespace

void OnBall::OnStart() {
    CardSM* c = card.get();
    if (c == nullptr) return;
    c->SetCard();
    c->SetSprite();
    c->SetUpgradeNameText();
    c->SetValueText();
}

void OnGate::OnStart() {
    CardSM* c = card.get();
    if (c == nullptr) return;
    c->SetCard();
    // Every kind shows its own icon and background, not only the two SetCard dresses.
    c->SetSprite();
    c->SetValueText();
    c->SetUpgradeNameText();
}

void OnGroud::OnStart() {
    CardSM* c = card.get();
    if (c == nullptr) return;
    if (const Main::GameData* data = Main::CORE::DATA.get()) player = data->player;
    if (platform::Collider* col = c->collider()) col->setEnabled(true);
}

void OnGroud::OnUpdate() {
    CardSM* c = card.get();
    platform::Object* p = player.get();
    if (c == nullptr || p == nullptr || isMoving) return;
    if (c->node().position().z < p->node().position().z + kHopDistance) {
        isMoving = true;
        c->MoveToProductLine();
    }
}

void OnGroud::OnOverlapBegin(platform::Collider& other) {
    CardSM* c = card.get();
    if (c == nullptr) return;
    platform::Object& o = other.object();
    if (auto* bullet = o.getComponent<Projectile>(); bullet != nullptr && !bullet->spent()) {
        ++TrackStats::Of(c->scene()).hits;
        if (auto* f = c->onBulletHitMMF.get()) f->play();
        c->SetValueText();
        c->SetStars();
        Feedback();
        bullet->Destroy();
        if (c->cardType == CardSM::CardType::Double && c->value >= kTripleOnHit)
            if (auto* t = c->upgradeNameText.get()) t->text = kTripleName;
    }
    // The player's body and its grid cells both send the card on its hop again.
    const PlayerContact contact = PlayerContactOf(o);
    contact.forEach([c](PlayerSM&) {
        c->engine().tweens().killTarget(c->object());
        c->MoveToProductLine();
    });
    // The placement stop parks it in a slot (or, with every slot taken, it stays where it
    // stopped).
    if (auto* area = o.getComponent<SecondAreaController>()) {
        c->engine().tweens().killTarget(c->object());
        area->GetCard(c->object());
    }
}

void OnGroud::Feedback() {
    CardSM* c = card.get();
    if (c == nullptr || !*feedbackFinished) return;
    *feedbackFinished = false;
    platform::Object& o = c->object();
    o.node().setLocalScale(platform::Vec3(kWobbleScale));
    const platform::Vec3 punch = WobblePunch(punchDirCounter);
    ++punchDirCounter;
    auto& tweens = c->engine().tweens();
    platform::Ref<platform::Object> target(o);
    tweens.punchScale(o, punch, 0.25f, 10, 1.0f).ease(platform::Ease::InCubic).onComplete([target] {
        if (platform::Object* t = target.get())
            t->node().setLocalScale(platform::Vec3(kWobbleScale));
    });
    platform::Random& rng = c->engine().random();
    const float x = rng.range(-40.0f, 40.0f);
    const float y = rng.range(-20.0f, 20.0f);
    const float z = rng.range(-20.0f, 20.0f);
    std::shared_ptr<bool> finished = feedbackFinished;
    tweens.punchRotation(o, {x, y, z}, 0.3f, 10, 1.0f)
        .ease(platform::Ease::OutCubic)
        .onComplete([target, finished] {
            if (platform::Object* t = target.get())
                t->scene()
                    .engine()
                    .tweens()
                    .rotate(*t, platform::fromEuler({-90.0f, 0.0f, 0.0f}), 0.1f)
                    .ease(platform::Ease::Linear);
            *finished = true;
        });
}

namespace {
void SetLayerDeep(platform::Object& o, int layer) {
    o.setLayer(layer);
    for (platform::Object* child : o.children())
        SetLayerDeep(*child, layer);
}
}  // namespace

void OnSlot::OnStart() {
    if (CardSM* c = card.get()) c->ShowCellLabel(false);
}

void OnGrid::OnStart() {
    CardSM* c = card.get();
    if (c == nullptr) return;
    // On a grid cell the card rides in the weapon's layer, where hopping bullets meet it (and
    // launched ones and the track's objects see it no more than they see the cell).
    // (The cell's layer: its drop target sits on a layer of its own.)
    platform::Object* rest = c->object().parent();
    if (auto* cell = c->getComponentInParent<GridController>()) rest = &cell->object();
    if (rest != nullptr) SetLayerDeep(c->object(), rest->layer());
    if (platform::Collider* col = c->collider()) col->setEnabled(true);
    c->ShowCellLabel(true);
}

void OnGrid::OnOverlapBegin(platform::Collider& other) {
    CardSM* c = card.get();
    if (c == nullptr) return;
    if (auto* bullet = other.object().getComponent<Projectile>()) c->ApplyTo(*bullet);
}

}  // namespace Tarvok::Runner
