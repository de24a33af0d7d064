/*
 * Chooses the level to play, builds it and moves the game state through start, win and loss.
 * start() settles the level number, SetCurrentLevelObject() turns it into an asset index and
 * fetches the prefab or data asset, and one of the Initialize methods builds it and raises
 * OnLevelLoad. StartGame() then puts the state in play, which FinishGame() and GameOver() require
 * before they act.
 */
#include "core/main/level_manager.hpp"

#include <fmt/format.h>

#include "core/level_editor/level_editor.hpp"
#include "core/main/core.hpp"
#include "core/main/fx_manager.hpp"
#include "core/main/game_data.hpp"
#include "core/main/ui_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/ui/ui_text.hpp"

namespace Tarvok::Main {

using Tools::LevelEditor::LevelData;

// The early returns and clamps keep both divisors above zero: s ends up in 0..count-1, so count -
// s is at least 1. With count 5 and s 2, levels 0 to 4 map to themselves, level 5 gives 2 + 0 % 3
// = 2, level 7 gives 4 and level 8 gives 2 again.
int LevelIndex(int level, int count, int s) {
    if (count <= 0) return 0;
    if (level < 0) level = 0;
    if (level < count) return level % count;
    if (s < 0 || s >= count) s = 0;
    return s + ((level - count) % (count - s));
}

int LevelManager::clampedLoopStart(int n) const {
    if (startIndexAfterLoop >= 0 && startIndexAfterLoop < n) return startIndexAfterLoop;
    engine().log().errorf("Level Manager: startIndexAfterLoop {} is outside 0..{}; using 0",
                          startIndexAfterLoop, n - 1);
    return 0;
}

// The loop start is looked at only after the first pass, so a bad value is logged only once it
// matters.
int LevelManager::GetLevelIndex(int n) const {
    if (currentLevel >= n) return LevelIndex(currentLevel, n, clampedLoopStart(n));
    return LevelIndex(currentLevel, n, 0);
}

void LevelManager::awake() {
    LevelEditor = platform::Ref<Tools::LevelEditor::LevelEditor>(
        scene().findObjectOfType<Tools::LevelEditor::LevelEditor>());
    CORE::LEVELMANAGER = platform::Ref<LevelManager>(this);
}

void LevelManager::start() {
    if (customLevel) {
        if (customLevelNo < 0) {
            engine().log().errorf("Level Manager: customLevelNo {} is negative; using 0",
                                  customLevelNo);
        }
        currentLevel = customLevelNo < 0 ? 0 : customLevelNo;
    } else {
        currentLevel = CORE::DATA ? CORE::DATA->LastLevel() : 0;
    }
    if (UIManager* ui = CORE::UI.get()) {
        if (ui->levelText)
            ui->levelText->text = fmt::format("Level {}", SaturatingAdd(currentLevel, 1));
    }
    SetCurrentLevelObject();
    switch (LevelListType) {
        case LevelListTypes::PrefabList:
        case LevelListTypes::PrefabFromFolder:
            Initialize_Prefab();
            break;
        case LevelListTypes::DataAssetList:
        case LevelListTypes::DataAssetFromFolder:
            Initialize_SO();
            break;
    }
}

// An empty list or a zero count returns early and leaves the index and the asset as they were; the
// Initialize method then logs an error if the asset is empty.
void LevelManager::SetCurrentLevelObject() {
    auto& templates = engine().templates();
    switch (LevelListType) {
        case LevelListTypes::PrefabList: {
            int n = static_cast<int>(levelPrefabs.size());
            if (n <= 0) return;
            currentLevelIndex = GetLevelIndex(n);
            currentLevelObject = levelPrefabs[currentLevelIndex];
            break;
        }
        case LevelListTypes::PrefabFromFolder: {
            // The count comes from the field, which GetLevelCount() fills, not from the folder as
            // it is now. With 3 levels the names asked for run from "Level 0" to "Level 2".
            int n = levelObjectCount;
            if (n <= 0) return;
            currentLevelIndex = GetLevelIndex(n);
            currentLevelObject = platform::Ref<platform::Object>(
                templates.load(fmt::format("{0}/Level {1}", levelFolderPath, currentLevelIndex)));
            break;
        }
        case LevelListTypes::DataAssetList: {
            int n = static_cast<int>(levelDataAssets.size());
            if (n <= 0) return;
            currentLevelIndex = GetLevelIndex(n);
            currentSO = levelDataAssets[currentLevelIndex];
            break;
        }
        case LevelListTypes::DataAssetFromFolder: {
            int n = dataAssetCount;
            if (n <= 0) return;
            currentLevelIndex = GetLevelIndex(n);
            currentSO =
                templates.loadAsset(fmt::format("{0}/Level {1}", SOFolderPath, currentLevelIndex));
            break;
        }
    }
}

void LevelManager::Initialize_Prefab() {
    platform::Object* tpl = currentLevelObject.get();
    if (tpl == nullptr) {
        engine().log().errorf("Level Manager: level {} could not be built (no level in \"{}\")",
                              SaturatingAdd(currentLevel, 1), levelFolderPath);
        return;
    }
    scene().instantiate(*tpl, tpl->node().localPosition(), tpl->node().localRotation());
    // Set before the event, so listeners already see LevelBuilt() as true.
    levelBuilt_ = true;
    OnLevelLoad.invoke();
}

void LevelManager::Initialize_SO() {
    if (!currentSO) {
        engine().log().errorf("Level Manager: level {} could not be built (no level in \"{}\")",
                              SaturatingAdd(currentLevel, 1), SOFolderPath);
        return;
    }
    if (auto* loader = LevelEditor.get()) {
        // The cast gives null for an asset that is not LevelData. The loader is still called, but
        // levelBuilt_ becomes false. OnLevelLoad fires either way, so listeners can ask
        // LevelBuilt() whether there is a level.
        auto data = std::dynamic_pointer_cast<const LevelData>(currentSO);
        loader->SetLevelData(data);
        loader->LoadData();
        levelBuilt_ = data != nullptr;
    }
    OnLevelLoad.invoke();
}

void LevelManager::PlayFeedback(const char* name) {
    if (FXManager* fx = CORE::FX.get()) fx->Play(name);
}

void LevelManager::StartGame() {
    PlayFeedback("OnStart");
    // Listeners run before the state changes, so they still see the old one.
    OnLevelStart.invoke();
    if (GameData* data = CORE::DATA.get()) {
        data->SetGameState(data->TutorialFinished() ? GameStates::OnGame : GameStates::Tutorial);
    }
}

void LevelManager::FinishGame() {
    GameData* data = CORE::DATA.get();
    // Win and Fail are not in play, so a second finish, or a finish after a loss, stops here and
    // does not advance the level again.
    if (data == nullptr || !IsInPlay(data->GameState())) return;
    OnLevelEnd.invoke();
    PlayFeedback("OnWin");
    data->SetGameState(GameStates::Win);
    // Counts on from the stored number, not from currentLevel: with customLevelNo 7 and a stored
    // 4, the new value is 5.
    data->SetLastLevel(SaturatingAdd(data->LastLevel(), 1));
}

void LevelManager::GameOver() {
    GameData* data = CORE::DATA.get();
    if (data == nullptr || !IsInPlay(data->GameState())) return;
    OnLevelEnd.invoke();
    PlayFeedback("OnLose");
    // LastLevel is left alone, so a loss does not move the player on to the next level.
    data->SetGameState(GameStates::Fail);
}

// Both counts serve as n in the folder modes, so they need refreshing after levels are added to or
// removed from either folder.
void LevelManager::GetLevelCount() {
    auto& templates = engine().templates();
    levelObjectCount = static_cast<int32_t>(templates.pathsIn(levelFolderPath).size());
    dataAssetCount = templates.countAssets(SOFolderPath);
}

void LevelManager::visitFields(platform::FieldVisitor& v) {
    v.field("LevelListType", LevelListType);
    v.field("levelPrefabs", levelPrefabs);
    v.field("levelDataAssets", levelDataAssets);
    v.field("levelFolderPath", levelFolderPath);
    v.field("levelObjectCount", levelObjectCount);
    v.field("SOFolderPath", SOFolderPath);
    v.field("dataAssetCount", dataAssetCount);
    v.field("customLevel", customLevel);
    v.field("customLevelNo", customLevelNo);
    v.field("currentLevel", currentLevel);
    v.field("startIndexAfterLoop", startIndexAfterLoop);
    v.field("OnLevelLoad", OnLevelLoad);
    v.field("OnLevelStart", OnLevelStart);
    v.field("OnLevelEnd", OnLevelEnd);
    v.field("currentLevelObject", currentLevelObject);
    v.field("currentSO", currentSO);
    v.field("LevelEditor", LevelEditor);
    v.field("currentLevelIndex", currentLevelIndex);
}

}  // namespace Tarvok::Main
