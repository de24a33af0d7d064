#pragma once
// The level loader: builds a level data asset under the level parent.
#include <memory>

#include "core/level_editor/level_object.hpp"
#include "platform/scene/component.hpp"

namespace Tarvok::Tools::LevelEditor {

class LevelEditor : public platform::ComponentOf<LevelEditor> {
public:
    /// The parent under which the level's objects are placed.
    platform::Ref<platform::Object> levelParent;

    std::shared_ptr<const LevelData> GetLevelData() const { return levelData; }
    void SetLevelData(std::shared_ptr<const LevelData> data) { levelData = std::move(data); }

    /// Builds the level held in levelData (nothing when it is empty).
    void LoadData();
    /// Removes the current level: destroys the parent's children at once.
    void Clear();

    // Authoring commands with a two-step confirmation.
    void SaveDataSure() {
        SaveSure = true;
        ClearSure = false;
    }
    void NotSure() { SaveSure = false; }
    void SaveData() { SaveSure = false; }
    void ClearQuestion() {
        SaveSure = false;
        ClearSure = true;
    }
    void ClearNot() { ClearSure = false; }
    bool saveSure() const { return SaveSure; }
    bool clearSure() const { return ClearSure; }

    /// What a save must produce for the current children of the level parent.
    LevelData Capture() const;

    void visitFields(platform::FieldVisitor& v) override;

private:
    bool SaveSure = false;
    bool ClearSure = false;
    std::shared_ptr<const LevelData> levelData;
};

}  // namespace Tarvok::Tools::LevelEditor
