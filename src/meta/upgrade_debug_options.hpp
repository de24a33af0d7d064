#pragma once
// Debug console options of the upgrades, for trying the start screen by hand:
//
//     "Upgrades/Money"            the balance (in memory, in the store and on screen)
//     "Upgrades/<name> Level"     levels bought of an upgrade (clamped as the button does)
//
// Both refresh every upgrade button. They belong to the scene's buttons and go with them.
namespace Tarvok::Tools::UpgradeSystem {

class UpgradeButton;

void RegisterUpgradeDebugOptions(UpgradeButton& button);

}  // namespace Tarvok::Tools::UpgradeSystem
