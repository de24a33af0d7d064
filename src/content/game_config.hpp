#pragma once
// The editor values of the game scene, read from assets/game.json:
//   { "LevelManager": { ... }, "GameData": { ... },
//     "remoteConfig": { "url": "", "timeoutSeconds": 10 }, "analytics": { "url": "" } }
// Missing keys keep the defaults below; a bad file is reported with its name and the key, and
// the defaults are used.
#include <string>

#include "core/main/level_manager.hpp"
#include "platform/scene/fields.hpp"

namespace platform {
class Log;
}

namespace Tarvok::Content {

struct LevelManagerSettings {
    Main::LevelListTypes LevelListType = Main::LevelListTypes::DataAssetFromFolder;
    std::string levelFolderPath = "LevelPrefabs";
    int32_t levelObjectCount = 0;
    std::string SOFolderPath = "Levels";
    /// 0: count the files of the levels folder at start-up.
    int32_t dataAssetCount = 0;
    bool customLevel = false;
    int32_t customLevelNo = 0;
    int32_t startIndexAfterLoop = 0;

    void visitFields(platform::FieldVisitor& v) {
        v.field("LevelListType", LevelListType);
        v.field("levelFolderPath", levelFolderPath);
        v.field("levelObjectCount", levelObjectCount);
        v.field("SOFolderPath", SOFolderPath);
        v.field("dataAssetCount", dataAssetCount);
        v.field("customLevel", customLevel);
        v.field("customLevelNo", customLevelNo);
        v.field("startIndexAfterLoop", startIndexAfterLoop);
    }
};

struct GameDataSettings {
    int32_t MoneyPerBill = 10;
    int32_t MoneyPerEnemy = 10;
    bool DynamicGameSpeed = false;

    void visitFields(platform::FieldVisitor& v) {
        v.field("MoneyPerBill", MoneyPerBill);
        v.field("MoneyPerEnemy", MoneyPerEnemy);
        v.field("DynamicGameSpeed", DynamicGameSpeed);
    }
};

/// Where the live services talk to; empty URLs (the shipped build's) mean no server.
struct RemoteConfigSettings {
    std::string url;
    /// The fetch at start gives up after this.
    float timeoutSeconds = 10.0f;

    void visitFields(platform::FieldVisitor& v) {
        v.field("url", url);
        v.field("timeoutSeconds", timeoutSeconds);
    }
};

struct AnalyticsSettings {
    std::string url;

    void visitFields(platform::FieldVisitor& v) { v.field("url", url); }
};

struct GameConfig {
    LevelManagerSettings LevelManager;
    GameDataSettings GameData;
    RemoteConfigSettings remoteConfig;
    AnalyticsSettings analytics;

    void visitFields(platform::FieldVisitor& v) {
        v.field("LevelManager", LevelManager);
        v.field("GameData", GameData);
        v.field("remoteConfig", remoteConfig);
        v.field("analytics", analytics);
    }
};

/// Reads `<assetsDir>/game.json`; problems are logged and leave the defaults in place.
GameConfig LoadGameConfig(const std::string& assetsDir, platform::Log& log);

}  // namespace Tarvok::Content
