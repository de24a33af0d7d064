#pragma once
// A card gate: a card on a grid cell, standing on the track. Shots improve the card (a range or
// damage card fills the gate's bar, and a full bar adds the shot's damage to the card and spins
// it; the other kinds light the card's next star). Running through the gate hands the card and
// its grid cell to the player, where they become a new grid cell with the card on it; the gate
// and the gates standing beside it are then disabled (multiplier gates sink). A gate hands out
// its card once. It may follow its own path, and may run away along it at the player's speed
// once the player comes near.
#include <string>
#include <vector>

#include "cards/card_sm.hpp"
#include "core/level_editor/level_object.hpp"
#include "platform/feedback/feedback_player.hpp"
#include "platform/scene/component.hpp"
#include "platform/spline/spline_follower.hpp"

namespace Tarvok::Tools::Runner {
class PlayerSM;
}

namespace Tarvok::Runner {

using Tools::Runner::PlayerSM;

class CardGateController : public platform::ComponentOf<CardGateController>,
                           public Tools::LevelEditor::ILevelObject {
public:
    /// Carried for the editor; the game does not read it.
    enum class CardType : int32_t { FireRange = 0, Damage = 1 };

    struct PrefabData {
        /// Divisor of the bar's rise per hit: a hit of damage d adds 100 / (gateBarMultiplier x d)
        /// to the fill (0 to 100). Must be above 0.
        float gateBarMultiplier = 0.0f;
        /// Kind of the card, and its starting value (shots on the gate raise it; the player gets
        /// the card with what it shows).
        CardSM::CardType cardType = CardSM::CardType::Bigger;
        float cardValue = 0.0f;
        /// Follows its path from the start.
        bool canMove = false;
        /// Carried; not read by the game.
        float LoopDuration = 0.0f;
        /// The points of the gate's path, in the path's local space.
        std::vector<platform::SplinePoint> SplinePoints;
        /// Runs away along its path when the player comes within PlayerDistance (world units,
        /// centre to centre).
        bool CanEscape = false;
        float PlayerDistance = 1.0f;
        void visitFields(platform::FieldVisitor& v) {
            v.field("gateBarMultiplier", gateBarMultiplier);
            v.field("cardType", cardType);
            v.field("cardValue", cardValue);
            v.field("canMove", canMove);
            v.field("LoopDuration", LoopDuration);
            v.field("SplinePoints", SplinePoints);
            v.field("CanEscape", CanEscape);
            v.field("PlayerDistance", PlayerDistance);
        }
    };

    /// The gate's frame and bar; they sink once the card is taken (the gate's object and
    /// collider stay). May be unset.
    platform::Ref<platform::Object> frame;
    /// The grid cell model under the card; it goes to the player with the card.
    platform::Ref<platform::Object> grid;
    /// The card on the gate; its parent node is what spins.
    platform::Ref<CardSM> card;
    /// The bar: blend shape 0 of its skinned mesh is the fill (0 empty, 100 full). May be unset.
    platform::Ref<platform::Object> gateBar;
    /// Played on every bullet hit.
    platform::Ref<platform::FeedbackPlayer> onBulletHitMMF;
    /// Played when the player passes this gate, and when a passed gate nearby disables it.
    platform::Ref<platform::FeedbackPlayer> onPlayerHitMMF;
    /// Played when the gate's disable routine runs.
    platform::Ref<platform::FeedbackPlayer> onPlayerEffectMMF;
    platform::Ref<platform::SplineFollower> PathFollower;
    PrefabData Data;

    std::string SaveParameters() override;
    std::string LoadParameters(const std::string& json) override;

    /// The disable routine of this gate, to be started on it: its effect plays and it stops
    /// moving. It keeps its card and its contacts.
    platform::Routine DisableGate();

    bool passed() const { return passed_; }
    bool escaping() const { return escaping_; }
    /// The bar's fill (0 to 100); 0 without a bar.
    float fill() const;

    void start() override;
    void onTriggerEnter(platform::Collider& other) override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    void SetCard();
    void SetPathFollower();
    void SetGateFillAmount(float damage);
    void PlayFeedback();
    void DisableGates();
    void Pass(PlayerSM& player);
    void LetGo(CardSM& card, platform::Object& cellModel);
    platform::Routine PrepareToEscapeFromPlayer();
    platform::SplinePath* Path() const;

    bool passed_ = false;
    bool escaping_ = false;
};

/// What is wrong with a card gate's record for a level file, or empty.
std::string CheckCardGateRecord(const CardGateController::PrefabData& data);

}  // namespace Tarvok::Runner
