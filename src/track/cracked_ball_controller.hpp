#pragma once
// A cracked ball on the track: loose pieces around a glow, a number (the damage it still takes)
// and maybe a card inside. A hit that does not break it lowers the number, knocks two pieces
// off (they fly to the evolution bar and credit evolution currency) and spreads the others a
// little; the hit that would bring the number to 0 or below breaks it: every piece flies off,
// the glow shrinks away and the card hops out onto the track. A ball may follow its own path,
// and may run away along it at the player's speed once the player comes near.
#include <string>
#include <vector>

#include "cards/card_sm.hpp"
#include "core/level_editor/level_object.hpp"
#include "platform/feedback/feedback_player.hpp"
#include "platform/render/text_label.hpp"
#include "platform/scene/component.hpp"
#include "platform/spline/spline_follower.hpp"
#include "platform/tween/tween_system.hpp"
#include "weapon/fresh.hpp"

namespace Tarvok::Runner {

class CrackedBallController : public platform::ComponentOf<CrackedBallController>,
                              public Tools::LevelEditor::ILevelObject {
public:
    struct PrefabData {
        /// Damage the ball takes before it breaks; shown on the ball.
        float value = 0.0f;
        /// Kind and starting value of the card inside.
        CardSM::CardType cardType = CardSM::CardType::Bigger;
        float cardValue = 0.0f;
        /// Follows its path from the start.
        bool canMove = false;
        /// Carried; not read by the game.
        float LoopDuration = 0.0f;
        /// The points of the ball's path, in the path's local space.
        std::vector<platform::SplinePoint> SplinePoints;
        /// Runs away along its path when the player comes within PlayerDistance (world units,
        /// centre to centre).
        bool CanEscape = false;
        float PlayerDistance = 1.0f;
        void visitFields(platform::FieldVisitor& v) {
            v.field("value", value);
            v.field("cardType", cardType);
            v.field("cardValue", cardValue);
            v.field("canMove", canMove);
            v.field("LoopDuration", LoopDuration);
            v.field("SplinePoints", SplinePoints);
            v.field("CanEscape", CanEscape);
            v.field("PlayerDistance", PlayerDistance);
        }
    };

    /// Shows the value; may be unset.
    platform::Ref<platform::TextLabel> ballValueText;
    /// The card inside (a child of the ball); may be unset.
    platform::Ref<CardSM> card;
    /// The glow shell, destroyed when the ball breaks.
    platform::Ref<platform::Object> glow;
    platform::Ref<platform::SplineFollower> PathFollower;
    /// The value when the ball started (after the level's increase); scales the hit feedback.
    float initValue = 0.0f;
    /// The pieces still on the ball; each carries a disabled ProgressBarHelper.
    std::vector<platform::Ref<platform::Object>> pieces;
    /// Played on every bullet hit.
    platform::Ref<platform::FeedbackPlayer> onBulletHitMMF;
    /// Not played by the game.
    platform::Ref<platform::FeedbackPlayer> onPlayerHitMMF;
    platform::Ref<platform::FeedbackPlayer> onPlayerEffectMMF;
    PrefabData Data;

    std::string SaveParameters() override;
    std::string LoadParameters(const std::string& json) override;

    void TakeDamage(float damage);
    void VisualFeedback();

    bool broken() const { return broken_; }
    bool escaping() const { return escaping_; }
    bool feedbackRunning() const { return feedbackTween->isRunning(); }

    void start() override;
    void onTriggerEnter(platform::Collider& other) override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    void SetText();
    void SetCard();
    void SetPathFollower();
    void OnBulletHit(platform::Collider& other);
    void Explode();
    void DropCard();
    void Throw(platform::Object& piece);
    platform::Routine DropSomePiece();
    platform::Routine PrepareToEscapeFromPlayer();
    platform::SplinePath* Path() const;

    Fresh<platform::TweenHandle> feedbackTween;
    bool broken_ = false;
    bool escaping_ = false;
};

/// What is wrong with a ball's record for a level file, or empty.
std::string CheckBallRecord(const CrackedBallController::PrefabData& data);

}  // namespace Tarvok::Runner
