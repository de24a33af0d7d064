#pragma once
// One capsule of the finish line. Bullets wear its hit points down; the first capsule the
// player's body or one of its grid cells touches ends the run as won.
#include <cstdint>

#include "platform/feedback/feedback_player.hpp"
#include "platform/render/text_label.hpp"
#include "platform/scene/component.hpp"

namespace Tarvok::Runner {

class FinishCapsule : public platform::ComponentOf<FinishCapsule> {
public:
    /// Played at every hit, by a bullet or by the player.
    platform::Ref<platform::FeedbackPlayer> OnBulletHitMMF;
    /// Played when the hit points reach 0 or less (hides the capsule in the game's content).
    platform::Ref<platform::FeedbackPlayer> OnDestroyMMF;
    /// Not read by the game (the content's destroy feedback shows it: the capsule's payout).
    platform::Ref<platform::Object> Money;
    platform::Ref<platform::TextLabel> hpText;
    /// Current hit points; set by the finish when it places the capsule.
    float HP = 0.0f;
    /// The row it stands in, 0 at the finish line; set by the finish when it places the capsule.
    int32_t Row = 0;

    /// Shows HP as a whole number.
    void UpdateText();

    /// A contact with `other` began.
    void OnContact(const platform::Object& other);

    void onTriggerEnter(platform::Collider& other) override;
    void visitFields(platform::FieldVisitor& v) override;
};

}  // namespace Tarvok::Runner
