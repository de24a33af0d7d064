/*
 * Drives an enemy through its approach, its hits and its removal. While the run is in play, update
 * compares its z with the player's to set it running and, later, sinking. Contacts go first to the
 * bullet handler, which lowers currentHealth and may end in Die, then to the player handler, which
 * topples the player and sinks the enemy. The fade after death and the sinking can overlap, and
 * both finish in Remove.
 */
#include "track/enemy_controller.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "platform/engine/engine.hpp"
#include "platform/json/record.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/far_sleep.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_sm.hpp"
#include "track/player_contact.hpp"
#include "track/track_path.hpp"
#include "track/track_stats.hpp"
#include "weapon/projectile.hpp"

namespace Tarvok::Runner {

namespace {

constexpr platform::Color kBlinkColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr platform::Color kDeadColor{0.5f, 0.5f, 0.5f, 1.0f};
constexpr float kBlinkSeconds = 0.1f;
// With the two fade times below, this sets the end of a killed enemy: 1 s to grey, 0.5 s of
// waiting and 1 s to fade, 2.5 s in all unless sinking removes it sooner.
constexpr float kGreySeconds = 1.0f;
constexpr float kFadeDelay = 0.5f;
constexpr float kFadeSeconds = 1.0f;
constexpr float kMoneyEffectSeconds = 5.0f;
const platform::Vec3 kMoneyEffectOffset{0.0f, 1.5f, 0.0f};

// Stops every tween of the enemy's own node and removes the enemy; once only, whichever of
// the fade and the sinking ends first.
void Remove(platform::Component& enemy) {
    if (enemy.object().isDestroying()) return;
    enemy.engine().tweens().killTarget(enemy.object());
    enemy.scene().destroy(enemy.object());
}

}  // namespace

PlayerSM* EnemyController::Player() {
    if (_player.empty()) _player = platform::Ref<PlayerSM>(scene().findObjectOfType<PlayerSM>());
    return _player.get();
}

float EnemyController::LevelHealth(float recordHealth, int32_t lastLevel) {
    float health = recordHealth;
    // The two steps add up: a record of 20 stays 20 up to level 20, becomes 25 from level 21 and
    // 35 from level 31.
    if (lastLevel > 20) health += 5.0f;
    if (lastLevel > 30) health += 10.0f;
    return health;
}

std::string EnemyController::HealthText(float health) {
    // Whole hit points: a fractional damage leaves "29.5" otherwise. Rounded up, so an enemy
    // that still stands never reads 0.
    return fmt::format("{}", static_cast<int64_t>(std::ceil(health)));
}

// The level increase and the hits change currentHealth, not Data, so neither gets into the saved
// record.
std::string EnemyController::SaveParameters() {
    return platform::saveRecord(Data);
}

std::string EnemyController::LoadParameters(const std::string& json) {
    if (json.empty()) return {};
    return platform::loadRecord(Data, json).message;
}

void EnemyController::start() {
    Main::GameData* data = Main::CORE::DATA.get();
    // Health is taken from the record once, here; a later SetHealth changes the record but not the
    // health left.
    currentHealth = LevelHealth(Data.Health, data ? data->LastLevel() : 0);
    ShowHealth();
    DetachPath();
}

void EnemyController::DetachPath() {
    TrackPath::LeaveInPlace(object(), TrackPath::Of(follower));
}

void EnemyController::update() {
    // Far down the track the player is neither near enough to set it running nor past it.
    if (engine().farSleep().sleepIfFar(*this)) return;
    Main::GameData* data = Main::CORE::DATA.get();
    if (data && Main::IsInPlay(data->GameState())) CheckDistance();
}

void EnemyController::CheckDistance() {
    PlayerSM* player = Player();
    if (player == nullptr) return;
    const float z = node().position().z;
    const float playerZ = player->node().position().z;
    // With the player at z 100, the enemy is set running once its z is below 120 and sinks once it
    // is below 104. Its present position counts, so running along the path shifts both moments.
    if (!isMoving && z - playerZ < kRunDistance) {
        Move();
        isMoving = true;  // also when it may not move: the check is not repeated
    }
    if (z < playerZ + kPassDistance && !sinking_) Sink(kPassedSinkDelay);
}

void EnemyController::Move() {
    if (!Data.CanMove) return;
    if (auto* f = follower.get()) f->follow = true;
    if (auto* a = anim.get()) a->setTrigger("Running");
}

void EnemyController::Sink(float delay) {
    // Raised before the delay starts, so that CheckDistance does not begin another sink on the
    // next update.
    sinking_ = true;
    platform::Ref<EnemyController> self(this);
    platform::TweenHandle h = engine().tweens().moveY(object(), kSinkDepth, kSinkSeconds);
    if (delay > 0.0f) h.delay(delay);
    h.onComplete([self] {
        if (EnemyController* e = self.get()) Remove(*e);
    });
}

void EnemyController::ShowHealth() {
    if (auto* t = tmp.get()) t->text = HealthText(currentHealth);
}

void EnemyController::OnBulletHit(const platform::Object& other) {
    auto* bullet = other.getComponent<Projectile>();
    // A bullet already used up by another target this step deals nothing more.
    if (bullet == nullptr || bullet->spent()) return;
    ++TrackStats::Of(scene()).hits;
    TakeHit(bullet->damage);
    bullet->Destroy();
}

void EnemyController::TakeHit(float damage) {
    if (auto* f = onBulletHitMMF.get()) f->play();
    currentHealth -= damage;
    Blink();
    ShowHealth();
    // A hit on an enemy already dead still plays, blinks and lowers the number, but does not kill
    // again. The label is hidden here and not in Die.
    if (currentHealth <= 0.0f && !isDead) {
        Die();
        if (auto* t = tmp.get())
            if (platform::Object* holder = t->object().parent()) holder->setActive(false);
    }
}

void EnemyController::Blink() {
    // A second blink begun halfway would start from a half-white colour and return to that. One
    // blink is 0.1 s to white and 0.1 s back, so hits within 0.2 s share it.
    if (blinkTween.isRunning()) return;
    platform::SkinnedRenderer* body = mr.get();
    if (body == nullptr) return;
    platform::Ref<EnemyController> self(this);
    blinkTween = engine()
                     .tweens()
                     .color(*body, kBlinkColor, kBlinkSeconds)
                     .loops(2, platform::LoopType::Yoyo)
                     .onComplete([self] {
                         if (EnemyController* e = self.get()) e->blinkTween.reset();
                     });
}

void EnemyController::Die() {
    if (isDead) return;
    isDead = true;
    ++TrackStats::Of(scene()).enemiesKilled;
    // The follower and the animator let go first, or they would keep posing the figure against the
    // physics started below.
    if (auto* f = follower.get()) f->follow = false;
    if (auto* a = anim.get()) a->setEnabled(false);

    Main::GameData* data = Main::CORE::DATA.get();
    if (data) {
        // The reward comes in two parts, each saved when paid: with MoneyPerEnemy at 20, a balance
        // of 100 goes to 105 here and to 125 further down. Without game data nothing is paid, but
        // the death still runs.
        data->SetMoney(Main::SaturatingAdd(data->Money(), kKillMoney));
        data->SaveMoney();
    }

    // The rag doll takes over: its limbs fall and collide; the enemy's own collider is done.
    for (platform::Rigidbody* body : object().getComponentsInChildren<platform::Rigidbody>(true))
        body->isKinematic = false;
    for (platform::Collider* c : object().getComponentsInChildren<platform::Collider>(true))
        c->setEnabled(true);
    // Comes after the loop above, so the enemy's own colliders end up off even if that search
    // returned them too.
    for (platform::Collider* c : object().getComponents<platform::Collider>())
        c->setEnabled(false);
    // Has to wait until the bodies are no longer kinematic, since a kinematic body ignores forces.
    Force();

    // Without a body renderer there is no fade, and the dead enemy stays until sinking removes it.
    if (platform::SkinnedRenderer* body = mr.get()) {
        platform::Ref<EnemyController> self(this);
        engine().tweens().color(*body, kDeadColor, kGreySeconds).onComplete([self] {
            EnemyController* e = self.get();
            platform::SkinnedRenderer* r = e ? e->mr.get() : nullptr;
            if (r == nullptr) return;
            e->engine().tweens().fade(*r, 0.0f, kFadeSeconds).delay(kFadeDelay).onComplete([self] {
                if (EnemyController* en = self.get()) Remove(*en);
            });
        });
    }

    if (data) {
        data->SetMoney(Main::SaturatingAdd(data->Money(), data->MoneyPerEnemy));
        data->SaveMoney();
    }

    if (platform::Object* tpl = moneyParticle.get()) {
        platform::Object& fx = scene().instantiate(*tpl, node().position() + kMoneyEffectOffset,
                                                   platform::fromEuler({-90.0f, 0.0f, 0.0f}));
        scene().destroy(fx, kMoneyEffectSeconds);
    }
}

void EnemyController::Force() {
    // An impulse is divided by the mass: the push of 15 adds a speed of 5 to a body of mass 3, and
    // 15 to one of mass 1.
    for (platform::Rigidbody* body : object().getComponentsInChildren<platform::Rigidbody>(true))
        body->addForce(kThrow, platform::ForceMode::Impulse);
}

void EnemyController::OnPlayerHit(const platform::Object& other) {
    PlayerContactOf(other).forEach([this](PlayerSM& player) {
        ++TrackStats::Of(scene()).enemyTopples;
        player.Topple();
        Sink(0.0f);
    });
}

void EnemyController::onTriggerEnter(platform::Collider& other) {
    OnBulletHit(other.object());
    OnPlayerHit(other.object());
}

void EnemyController::visitFields(platform::FieldVisitor& v) {
    // sinking_, the player reference and the blink handle are not visited, unlike isMoving and
    // isDead.
    v.field("currentHealth", currentHealth);
    v.field("follower", follower);
    v.field("anim", anim);
    v.field("mr", mr);
    v.field("tmp", tmp);
    v.field("onBulletHitMMF", onBulletHitMMF);
    v.field("onPlayerHitMMF", onPlayerHitMMF);
    v.field("onPlayerEffectMMF", onPlayerEffectMMF);
    v.field("moneyParticle", moneyParticle);
    v.field("isMoving", isMoving);
    v.field("isDead", isDead);
    v.field("Data", Data);
}

}  // namespace Tarvok::Runner
