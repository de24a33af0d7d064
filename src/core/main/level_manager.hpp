#pragma once
// Which level is played, how it is built, and the level's start, win and loss.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.hpp"
#include "platform/scene/data_asset.hpp"
#include "platform/scene/events.hpp"

namespace Tarvok::Tools::LevelEditor {
class LevelEditor;
}

namespace Tarvok::Main {

enum class LevelListTypes : int32_t {
    PrefabList = 0,           // pick from levelPrefabs
    PrefabFromFolder = 1,     // load a template from levelFolderPath
    DataAssetList = 2,        // pick from levelDataAssets
    DataAssetFromFolder = 3,  // load a data asset from SOFolderPath
};

class LevelManager : public platform::ComponentOf<LevelManager> {
public:
    LevelListTypes LevelListType = LevelListTypes::DataAssetFromFolder;
    std::vector<platform::Ref<platform::Object>> levelPrefabs;
    std::vector<std::shared_ptr<const platform::DataAsset>> levelDataAssets;
    std::string levelFolderPath;
    int32_t levelObjectCount = 0;
    std::string SOFolderPath;
    int32_t dataAssetCount = 0;
    bool customLevel = false;
    /// 0-based level played when customLevel is set (not negative).
    int32_t customLevelNo = 0;
    /// 0-based number of the level being played; set at start.
    int32_t currentLevel = 0;
    /// Where the sequence starts again once every level was played (0 .. count - 1).
    int32_t startIndexAfterLoop = 0;

    platform::EventList<> OnLevelLoad;
    platform::EventList<> OnLevelStart;
    platform::EventList<> OnLevelEnd;

    // Run time.
    platform::Ref<platform::Object> currentLevelObject;
    std::shared_ptr<const platform::DataAsset> currentSO;
    platform::Ref<Tools::LevelEditor::LevelEditor> LevelEditor;
    /// The asset index chosen at start (-1 before, or when no level was available).
    int32_t currentLevelIndex = -1;

    void StartGame();
    void FinishGame();
    void GameOver();
    /// Counts the levels in the two resource folders (an authoring action).
    void GetLevelCount();
    /// The asset index of level `currentLevel` among `n` levels.
    int GetLevelIndex(int n) const;

    /// Whether start() built a level (false: no level was available or its data could not be
    /// read; the reason is in the log).
    bool LevelBuilt() const { return levelBuilt_; }

    void awake() override;
    void start() override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    bool levelBuilt_ = false;
    void SetCurrentLevelObject();
    void Initialize_Prefab();
    void Initialize_SO();
    void PlayFeedback(const char* name);
    int clampedLoopStart(int n) const;
};

/// The level index rule on its own: levels in order once, then s .. n-1 for ever.
int LevelIndex(int level, int count, int startIndexAfterLoop);

}  // namespace Tarvok::Main
