#pragma once
// A speed zone: while the player's body is inside, its speed is its initial speed times
// Multiplier; leaving any zone restores the initial speed. Grid cells do not count. A factor
// below kMinMultiplier (0 or less would stop the player or turn it back for ever) is logged
// and the zone uses kMinMultiplier, so every zone can be crossed.
#include <string>

#include "core/level_editor/level_object.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/component.hpp"

namespace Tarvok::Tools::LevelEditor {
class KindCheck;
}

namespace Tarvok::Runner {

/// The least factor a zone applies: the player always keeps running forward.
inline constexpr float kMinMultiplier = 0.1f;

class SpeedModifier : public platform::ComponentOf<SpeedModifier>,
                      public Tools::LevelEditor::ILevelObject {
public:
    struct PrefabData {
        /// Factor on the player's initial speed inside the zone.
        float Multiplier = 1.0f;
        void visitFields(platform::FieldVisitor& v) { v.field("Multiplier", Multiplier); }
    };

    /// The zone's surface; its material's "_SpeedMultiplier" shows the factor.
    platform::Ref<platform::MeshRenderer> ModifierRenderer;
    PrefabData Data;

    std::string SaveParameters() override;
    /// After a load while the game runs the material follows.
    std::string LoadParameters(const std::string& json) override;

    /// The factor the zone applies: Multiplier, or kMinMultiplier when that is smaller.
    float AppliedMultiplier() const;
    /// The slow-zone rule, the one place it is written: a Multiplier below kMinMultiplier
    /// would stop the player or turn it back.
    bool WouldStopThePlayer() const { return Data.Multiplier < kMinMultiplier; }
    /// Why the zone cannot apply Multiplier as it is, or empty. The zone logs it when it
    /// starts, and `level check` reports it.
    std::string SlowFactorProblem() const;
    void CheckRecord(Tools::LevelEditor::KindCheck& check) const;

    void OnEnter(const platform::Object& other);
    void OnExit(const platform::Object& other);

    void start() override;
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    void SetMaterial();
    void ReportSlowFactor();
};

}  // namespace Tarvok::Runner
