#pragma once
// Every key the game keeps in the settings store. Only GameData reads and writes them (the
// upgrade code and the debug options through its Stored/Store functions).
#include <string>
#include <string_view>

namespace Tarvok::Main::StoreKeys {

inline constexpr const char* kLastLevel = "LastLevel";
inline constexpr const char* kMoney = "Money";
inline constexpr const char* kTutorialFinished = "TutorialFinished";
inline constexpr const char* kHighScore = "HighScore";
inline constexpr const char* kSound = "Sound";
inline constexpr const char* kVibration = "Vibration";
inline constexpr const char* kFPS = "FPS";
/// Sending analytics: on unless the player turned it off.
inline constexpr const char* kAnalytics = "Analytics";
// The upgrades' bought values are kept under their names; these are the four the game reads.
inline constexpr const char* kFireRate = "Fire Rate";
inline constexpr const char* kFireRange = "Fire Range";
inline constexpr const char* kBullet = "Bullet";
inline constexpr const char* kIncome = "Income";

/// Where an upgrade's level is kept, beside its value.
inline std::string UpgradeLevel(std::string_view upgrade) {
    return std::string(upgrade) + "_Level";
}

}  // namespace Tarvok::Main::StoreKeys
