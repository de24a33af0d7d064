#pragma once
// An obstacle on the track. Each contact with the player's body or one of its grid cells
// knocks the player back and takes one hit point; at 0 or less the destruction feedback plays
// (again at every later contact). Projectiles are ignored; the obstacle never kills.
#include <string>

#include "core/level_editor/level_object.hpp"
#include "platform/feedback/feedback_player.hpp"
#include "platform/scene/component.hpp"

namespace Tarvok::Runner {

class Obstacle : public platform::ComponentOf<Obstacle>, public Tools::LevelEditor::ILevelObject {
public:
    struct PrefabData {
        /// Hit points left.
        float HP = 2.0f;
        void visitFields(platform::FieldVisitor& v) { v.field("HP", HP); }
    };

    PrefabData Data;
    /// The destruction feedback (hides the obstacle in the game's content).
    platform::Ref<platform::FeedbackPlayer> OnDestroyMMF;

    std::string SaveParameters() override;
    std::string LoadParameters(const std::string& json) override;

    /// A contact with `other` began.
    void OnPlayerHit(const platform::Object& other);

    void onTriggerEnter(platform::Collider& other) override;
    void visitFields(platform::FieldVisitor& v) override;
};

}  // namespace Tarvok::Runner
