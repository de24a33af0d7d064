#pragma once
// A card: one bullet upgrade of a kind and a strength. It starts in a cracked ball or on a card
// gate, falls to the track when its ball breaks (shots there light its stars and raise its
// value), hops to the product line beside the track when the player comes near and slides on
// towards the placement stop; from a slot it is dragged onto a grid cell, where it changes
// every bullet that hops across the cell.
//
// States (card_states.hpp): OnBall, OnGate, OnGroud, OnSlot, OnGrid. The card has no state
// until its holder gives it one.
#include <cstdint>
#include <string>
#include <vector>

#include "core/states/state_machine.hpp"
#include "platform/feedback/feedback_player.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label.hpp"

namespace Tarvok::Runner {

class Projectile;

class CardSM : public platform::ComponentOf<CardSM, Tools::States::StateMachine> {
public:
    enum class CardType : int32_t {
        Bigger = 0,
        Critical = 1,
        Double = 2,
        Ricochet = 3,
        Range = 4,
        Damage = 5
    };
    static constexpr int kCardTypeCount = 6;
    /// Records name only these kinds: a level record with another number is refused.
    friend constexpr int32_t enumValueCount(CardType) { return kCardTypeCount; }
    /// The kind's name as the name label shows it ("Bigger" ... "Damage").
    static const char* TypeName(CardType type);

    CardType cardType = CardType::Bigger;
    /// The card's strength: shown on the value label, handed to bullets by range and damage
    /// cards, and what makes a double card "Triple".
    float value = 0.0f;
    /// Not read by the game.
    bool onGrid = false;
    bool ballCard = false;
    /// The snap area (a grid cell's or a slot) the card last came to rest in.
    platform::Ref<platform::Object> lastParent;
    /// The kind's name, or "Triple".
    platform::Ref<platform::TextLabel> upgradeNameText;
    /// "+ " and the value.
    platform::Ref<platform::TextLabel> valueText;
    /// The card's one short label on a grid cell ("+15", "x2"), in place of the name and value
    /// labels, which would lie over the neighbouring cells'. May be unset.
    platform::Ref<platform::TextLabel> cellLabel;
    platform::Ref<platform::SpriteRenderer> icon;
    /// Played when a bullet hits the card on the track.
    platform::Ref<platform::FeedbackPlayer> onBulletHitMMF;
    /// Not played by the card.
    platform::Ref<platform::FeedbackPlayer> onPlayerHitMMF;
    /// Not played by the card; a card gate plays it when its card finds no room and bursts.
    platform::Ref<platform::FeedbackPlayer> onPlayerEffectMMF;
    /// Icon sprite per kind, indexed by the kind's value.
    std::vector<std::string> spriteList;
    /// The card body; its second material carries the background texture ("_MainTex").
    platform::Ref<platform::MeshRenderer> cardBgMaterial;
    /// Background texture per kind, indexed by the kind's value.
    std::vector<std::string> cardBgMatList;
    /// Empty star marks in filling order, and the stars lit over them (same length).
    std::vector<platform::Ref<platform::Object>> starsBG;
    std::vector<platform::Ref<platform::Object>> stars;
    /// Every star was lit at the last CheckStars.
    bool allStarsOpen = false;
    /// Not read by the game.
    int32_t hitCount = 0;

    /// Prepares range and damage cards (no stars, their sprite); the others are left as they are.
    void SetCard();
    /// Range and damage cards show no stars.
    void FireRange();
    void Damage();
    /// The kind's icon and background.
    void SetSprite();
    void SetValueText();
    void SetUpgradeNameText();
    /// On a grid cell the card shows only its cell label; off it, its name and value labels
    /// as they were.
    void ShowCellLabel(bool onCell);
    /// Lights the next star, then CheckStars.
    void SetStars();
    /// A full row (as the previous check left it) turns into one point of value.
    void CheckStars();
    /// Sends the card from the track to the product line and on along it.
    void MoveToProductLine();

    /// Applies the card's effect to a bullet passing its grid cell.
    void ApplyTo(Projectile& bullet) const;
    bool isTriple() const;
    /// The card's own collider (the first on its object), or null.
    platform::Collider* collider() const;

    void visitFields(platform::FieldVisitor& v) override;

private:
    void RefreshCellLabel();
    // Whether the name and value labels were shown before the cell label took their place.
    bool nameShown_ = true;
    bool valueShown_ = true;
};

}  // namespace Tarvok::Runner
