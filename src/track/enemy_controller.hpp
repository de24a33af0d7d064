#pragma once
// An enemy: a figure on the track with its health above its head. When the player comes
// within 20 units it starts running along its own path (if it may move). Bullets lower its
// health and make it blink; at 0 or less it dies: the figure becomes a rag doll thrown
// forward that greys and fades, and the player earns 5 + MoneyPerEnemy, shown by a money
// effect. Touching the player's body or one of its grid cells knocks the player back and
// sinks the enemy; an enemy the player has passed (less than 4 units ahead) sinks too and
// is removed. Enemies never end the run.
#include <cstdint>
#include <string>

#include "core/level_editor/level_object.hpp"
#include "platform/animation/animator.hpp"
#include "platform/feedback/feedback_player.hpp"
#include "platform/render/skinned_renderer.hpp"
#include "platform/render/text_label.hpp"
#include "platform/scene/component.hpp"
#include "platform/spline/spline_follower.hpp"
#include "platform/tween/tween_system.hpp"

namespace Tarvok::Tools::Runner {
class PlayerSM;
}

namespace Tarvok::Runner {

using Tools::Runner::PlayerSM;

class EnemyController : public platform::ComponentOf<EnemyController>,
                        public Tools::LevelEditor::ILevelObject {
public:
    struct PrefabData {
        /// Starting health before the level increase.
        float Health = 0.0f;
        /// Whether the enemy runs along its path when the player comes near.
        bool CanMove = false;
        void visitFields(platform::FieldVisitor& v) {
            v.field("Health", Health);
            v.field("CanMove", CanMove);
        }
    };

    /// The player comes nearer than this (world z) and the enemy starts running.
    static constexpr float kRunDistance = 20.0f;
    /// The enemy is less than this ahead of the player (or behind it) and it sinks.
    static constexpr float kPassDistance = 4.0f;
    /// Sinking goes down to this world y.
    static constexpr float kSinkDepth = -2.0f;
    static constexpr float kSinkSeconds = 0.5f;
    /// The wait before an enemy the player has passed sinks.
    static constexpr float kPassedSinkDelay = 0.5f;
    /// Money paid at once on a kill, before MoneyPerEnemy.
    static constexpr int32_t kKillMoney = 5;
    /// The push of every rag-doll body on a kill, along the track away from the player.
    static constexpr platform::Vec3 kThrow{0.0f, 0.0f, 15.0f};

    /// Health left.
    float currentHealth = 0.0f;
    /// Moves the enemy along its path (path, speed and wrap set on the template). Off at start.
    platform::Ref<platform::SplineFollower> follower;
    /// Has the trigger "Running".
    platform::Ref<platform::Animator> anim;
    /// The body; its main colour blinks, greys and fades (alpha).
    platform::Ref<platform::SkinnedRenderer> mr;
    /// Shows currentHealth; its parent is the label's holder, hidden when the enemy dies.
    platform::Ref<platform::TextLabel> tmp;
    /// Played on every bullet hit.
    platform::Ref<platform::FeedbackPlayer> onBulletHitMMF;
    /// Not played by the game.
    platform::Ref<platform::FeedbackPlayer> onPlayerHitMMF;
    platform::Ref<platform::FeedbackPlayer> onPlayerEffectMMF;
    /// The money effect left above the enemy when it dies (for 5 s).
    platform::Ref<platform::Object> moneyParticle;
    /// The start-running check has fired (also when the enemy may not move).
    bool isMoving = false;
    bool isDead = false;
    /// The running blink, or empty.
    platform::TweenHandle blinkTween;
    PrefabData Data;

    /// The player, looked up in the scene on first use and kept.
    PlayerSM* Player();
    float Health() const { return Data.Health; }
    void SetHealth(float value) { Data.Health = value; }
    bool CanMove() const { return Data.CanMove; }
    void SetCanMove(bool value) { Data.CanMove = value; }
    /// Going down into the ground (touched the player, or passed by it).
    bool sinking() const { return sinking_; }

    /// Health at the start: the record's plus 5 above level 20 and 10 more above level 30.
    static float LevelHealth(float recordHealth, int32_t lastLevel);
    /// Health as the label shows it: the shortest text of the number ("15", "-3", "2.5").
    static std::string HealthText(float health);

    std::string SaveParameters() override;
    std::string LoadParameters(const std::string& json) override;

    void TakeHit(float damage);
    void Blink();
    void Move();
    void Die();

    // Contact handling (a trigger contact began): a bullet, then the player.
    void OnBulletHit(const platform::Object& other);
    void OnPlayerHit(const platform::Object& other);

    void start() override;
    void update() override;
    void onTriggerEnter(platform::Collider& other) override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    void CheckDistance();
    void Force();
    /// Down to kSinkDepth after `delay`, then gone.
    void Sink(float delay);
    void ShowHealth();
    void DetachPath();

    platform::Ref<PlayerSM> _player;
    bool sinking_ = false;
};

}  // namespace Tarvok::Runner
