#pragma once
// A money pickup. Each contact that begins with the player's body, and each with one of its
// grid cells, pays Value, plays the pickup feedback, saves the money and leaves a money effect
// for 5 s. The pickup itself stays; its feedback hides it in the game's content.
#include <cstdint>

#include "platform/feedback/feedback_player.hpp"
#include "platform/scene/component.hpp"

namespace Tarvok::Runner {

class Money : public platform::ComponentOf<Money> {
public:
    platform::Ref<platform::FeedbackPlayer> OnPlayerPickUpMMF;
    /// The money effect template.
    platform::Ref<platform::Object> moneyParticle;

    /// MoneyPerBill x (the level number + 1); 0 without game data.
    int32_t Value() const;

    /// A contact with `other` began.
    void OnPlayerHit(const platform::Object& other);

    void onTriggerEnter(platform::Collider& other) override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    void PickUp();
};

}  // namespace Tarvok::Runner
