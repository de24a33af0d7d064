#pragma once
// A multiplier gate across the track. Bullets knock its planks off first, then move its value
// within the clamp (green above 0, red otherwise). Running through a FIRERATE gate hands its
// value to the player's fire-rate bonus; the gate and every gate standing within a box around
// it then sink 3 units over 0.3 s and stop reacting. Gates in that box stand beside each other
// as a choice: a gate shot up never climbs level with a gate beside it that started better, so
// a strong gun improves the worse side without turning it into the better one. The visual
// model is one of the variants of GateVariants, chosen by the remote configuration.
#include <memory>
#include <string>
#include <vector>

#include "core/level_editor/level_object.hpp"
#include "platform/feedback/feedback_player.hpp"
#include "platform/physics/collider.hpp"
#include "platform/scene/component.hpp"
#include "platform/spline/spline_follower.hpp"
#include "track/items.hpp"

namespace Tarvok::Tools::Runner {
class PlayerSM;
}

namespace Tarvok::Runner {

using Tools::Runner::PlayerSM;

class MultiplierGate : public platform::ComponentOf<MultiplierGate>,
                       public Tools::LevelEditor::ILevelObject {
public:
    enum class PowerType : int32_t { FIRERATE = 0, RANGE = 1, DAMAGE = 2 };
    /// Records refuse a Type that names none of these.
    friend constexpr int32_t enumValueCount(PowerType) { return 3; }

    struct PrefabData {
        PowerType Type = PowerType::FIRERATE;
        float value = 0.0f;
        /// The value stays within [-valueClamp, valueClamp] after each hit.
        float valueClamp = 0.0f;
        /// Planks left (0 to 8).
        int32_t HP = 0;
        bool CanMove = false;
        /// Carried; not read by the game.
        float LoopDuration = 0.0f;
        /// The points of the gate's own path, in the path's local space.
        std::vector<platform::SplinePoint> SplinePoints;
        void visitFields(platform::FieldVisitor& v) {
            v.field("Type", Type);
            v.field("value", value);
            v.field("valueClamp", valueClamp);
            v.field("HP", HP);
            v.field("CanMove", CanMove);
            v.field("LoopDuration", LoopDuration);
            v.field("SplinePoints", SplinePoints);
        }
    };

    PrefabData Data;
    /// The variant models; may be unset.
    std::shared_ptr<const Items> GateVariants;
    /// Parent of the model shown (its first child); the part that sinks.
    platform::Ref<platform::Object> GateContainer;
    /// The contact volume: fitted to the model, disabled once the gate has sunk.
    platform::Ref<platform::BoxCollider> Collider;
    /// Moves the gate along its own path (whose points are the record's SplinePoints).
    platform::Ref<platform::SplineFollower> PathFollower;
    /// The planks in showing order; planks knocked off leave the list.
    std::vector<platform::Ref<platform::Object>> WoodenPlanks;
    /// Played when a hit changes the value.
    platform::Ref<platform::FeedbackPlayer> onBulletHitMMF;
    /// Not played by the game.
    platform::Ref<platform::FeedbackPlayer> onPlayerHitMMF;
    platform::Ref<platform::FeedbackPlayer> onPlayerEffectMMF;

    /// The remote configuration's "GateVariant" (0 without game data).
    int32_t gateVariantIndex() const;
    /// The type's name as the type label shows it.
    static const char* TypeName(PowerType t);

    std::string SaveParameters() override;
    std::string LoadParameters(const std::string& json) override;

    /// The sinking routine of this gate, to be started on it. A gate sinks once: on a gate
    /// that is already sinking or has sunk the routine does nothing.
    platform::Routine DisableGate();
    bool sinking() const { return sinking_; }
    /// The value when the gate started, before any hit.
    float startValue() const { return startValue_; }
    /// The other gates standing beside this one (the ones that sink with it), not sunk yet.
    std::vector<MultiplierGate*> GatesBeside();

    // Contact handling (a trigger contact began).
    void OnBulletHit(const platform::Object& other);
    void OnPlayerHit(const platform::Object& other);

    void start() override;
    void onTriggerEnter(platform::Collider& other) override;
    void visitFields(platform::FieldVisitor& v) override;

    void SetValues();
    void SetWoods();

private:
    void SetGateVariant();
    /// Points the steps of `feedback` that target parts of the model `from` at the same parts
    /// of `to` (the panel and hologram by their role on the gate model, others by path).
    static void RetargetFeedback(platform::FeedbackPlayer& feedback, const platform::Object& from,
                                 platform::Object& to);
    void SetCollider();
    void SetPathFollower();
    platform::SplinePath* Path() const;
    void DropWood(int32_t hp);
    void DisableGates();
    void Pass(PlayerSM& player);

    /// The highest value a hit may leave: one below the lowest gate beside this one that started
    /// better, or the value itself when that is already higher; no bound without such a gate.
    float HitCeiling();
    /// Counts, for the run report, this gate with each gate beside it as a pair met, and those
    /// whose order the hits reversed.
    void CountPairs();

    bool sinking_ = false;
    float startValue_ = 0.0f;
};

}  // namespace Tarvok::Runner
