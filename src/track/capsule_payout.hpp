#pragma once
// What a broken finish capsule pays. The payout sits on an object under the capsule, hidden in
// the template; the capsule's destroy feedback shows it, and as it shows it pays the capsule's
// worth once, while the level is in play, and plays its own feedback with the amount ("+36").
// The HUD sees the money rise and flies coins into the counter. A capsule further along the
// finish pays more, and so does every later level, so the distance reached shows in the money.
#include <cstdint>

#include "platform/feedback/feedback_player.hpp"
#include "platform/scene/component.hpp"

namespace Tarvok::Runner {

class CapsulePayout : public platform::ComponentOf<CapsulePayout> {
public:
    /// Coins of a first-row capsule in the first level; the worth grows from it (see Value).
    int32_t Coins = 1;
    /// Played as it pays, with the amount as its text.
    platform::Ref<platform::FeedbackPlayer> OnPayMMF;

    /// CapsuleWorth of the capsule this stands under, in the current level; 0 without game
    /// data or without a capsule above it.
    int32_t Value() const;
    /// Whether it has paid in this level.
    bool paid() const { return paid_; }

    void onEnable() override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    bool paid_ = false;
};

/// The worth of a capsule in row `row` (0 at the finish line) of the level with 0-based number
/// `level`: coins x (row + 1) x (level + 1), saturating at the int32 range; negative inputs
/// count as 0.
int32_t CapsuleWorth(int32_t coins, int32_t row, int32_t level);

}  // namespace Tarvok::Runner
