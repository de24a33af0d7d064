#pragma once
// The finish line: rows of three capsules beyond its origin with hit points growing by row,
// the finish gun behind the last row, the weapon showcase 10 units further (where the track's
// spline now ends) and the high-score flag at the best distance so far. When the level ends
// the reached distance may raise the high score and move the flag. A player that gets past
// the last row without touching a capsule still ends the run there, as a capsule would.
#include <optional>
#include <string>

#include "core/level_editor/level_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/scene/component.hpp"
#include "platform/spline/spline_path.hpp"
#include "player/player_sm.hpp"

namespace Tarvok::Tools::LevelEditor {
class KindCheck;
}

namespace Tarvok::Runner {

class Finish : public platform::ComponentOf<Finish>, public Tools::LevelEditor::ILevelObject {
public:
    struct PrefabData {
        /// Distance along local z between two rows.
        float DistanceBetweenCapsules = 7.0f;
        /// Number of rows.
        int32_t Length = 20;
        /// Local z of the first row.
        int32_t InitialPosition = 15;
        /// Hit points of the first row; the base of every row's.
        int32_t InitialHP = 5;
        void visitFields(platform::FieldVisitor& v) {
            v.field("DistanceBetweenCapsules", DistanceBetweenCapsules);
            v.field("Length", Length);
            v.field("InitialPosition", InitialPosition);
            v.field("InitialHP", InitialHP);
        }
    };

    /// The high-score marker, directly under the finish.
    platform::Ref<platform::Object> HighScoreFlag;
    /// One capsule (a template whose root carries FinishCapsule).
    platform::Ref<platform::Object> Capsule;
    /// Parent of the capsules and of the finish gun.
    platform::Ref<platform::Object> CapsuleArea;
    platform::Ref<platform::Object> WeaponShowcase;
    platform::Ref<platform::Object> finishGunPrefab;
    /// Not read by the game.
    platform::Ref<platform::Collider> Collider;
    PrefabData Data;

    /// The track's spline path (the scene's one Enviroment holds it); null without one.
    platform::SplinePath* MapSpline();

    std::string SaveParameters() override;
    std::string LoadParameters(const std::string& json) override;
    /// For `level check`: an active finish ends the run; a Length that builds no row of
    /// capsules leaves nothing to end it at the finish.
    void CheckRecord(Tools::LevelEditor::KindCheck& check) const;

    /// Moves the flag to a reached distance that beats the high score, over `duration` s.
    platform::Routine HighScoreRoutine(float duration);

    /// Local z past which a running player has gone through every row; none without rows.
    std::optional<float> lastRowZ() const { return lastRowZ_; }

    void start() override;
    void update() override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    void LayoutCapsules();
    void PlaceShowcase();
    float BuiltEndZ() const;
    platform::Ref<platform::SplinePath> _mapSline;
    std::optional<float> lastRowZ_;
    platform::Ref<PlayerSM> player_;
};

}  // namespace Tarvok::Runner
