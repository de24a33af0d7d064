#pragma once
// A barrier that slides across the track and back, bouncing at the ends of its sweep: from
// where it is placed, Sweep world units sideways (negative: to the left) at Speed units per
// second. The first contact with the player's body or one of its grid cells knocks the player
// back and spends the barrier (its hit feedback bursts it), so no row of barriers blocks the
// way for ever; it cannot be shot down and never kills. A Speed or Sweep out of bounds (a barrier
// too fast to dodge, or one sent off the track) is logged and the barrier uses the nearest bound.
#include <string>

#include "core/level_editor/level_object.hpp"
#include "platform/feedback/feedback_player.hpp"
#include "platform/math/types.hpp"
#include "platform/scene/component.hpp"

namespace Tarvok::Tools::LevelEditor {
class KindCheck;
}

namespace Tarvok::Runner {

/// The fastest a barrier slides: faster, a player could not step out of its way.
inline constexpr float kMaxBarrierSpeed = 6.0f;
/// The widest sweep: the width of the track's three lanes and a half on either side.
inline constexpr float kMaxBarrierSweep = 6.0f;

class BouncingBarrier : public platform::ComponentOf<BouncingBarrier>,
                        public Tools::LevelEditor::ILevelObject {
public:
    struct PrefabData {
        /// Sideways travel from the placed x, world units; the sign picks the side.
        float Sweep = 4.0f;
        /// Units per second along the sweep; 0 stands still.
        float Speed = 2.0f;
        void visitFields(platform::FieldVisitor& v) {
            v.field("Sweep", Sweep);
            v.field("Speed", Speed);
        }
    };

    PrefabData Data;
    /// Plays when the barrier knocks the player back (bursts and hides it in the game's content).
    platform::Ref<platform::FeedbackPlayer> OnHitMMF;

    /// It has knocked the player back: further contacts do nothing.
    bool spent() const { return spent_; }

    std::string SaveParameters() override;
    std::string LoadParameters(const std::string& json) override;

    /// Speed and Sweep as the barrier moves them: within their bounds.
    float AppliedSpeed() const;
    float AppliedSweep() const;
    /// Why the record cannot be used as it is (every key out of bounds), or empty.
    std::string BoundsProblem() const;
    void CheckRecord(Tools::LevelEditor::KindCheck& check) const;

    /// Sideways offset from the placed x after `travelled` units along the sweep.
    float OffsetAfter(float travelled) const;
    /// World x of the barrier `seconds` from now.
    float XIn(float seconds) const;

    /// A contact with `other` began.
    void OnPlayerHit(const platform::Object& other);

    void start() override;
    void update() override;
    void onTriggerEnter(platform::Collider& other) override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    platform::Vec3 origin_{};
    float travelled_ = 0.0f;
    bool spent_ = false;
};

}  // namespace Tarvok::Runner
