/*
 * Adds console entries that read and change the money and the level of each upgrade. The callbacks
 * work on the running game's data when it exists and on the settings store otherwise for money,
 * and on the store alone for levels. After a change they refresh the scene's upgrade buttons,
 * which do not watch the store themselves.
 */
#include "meta/upgrade_debug_options.hpp"

#include <algorithm>

#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "meta/upgrade_button.hpp"
#include "meta/upgrade_data.hpp"
#include "platform/debug/debug_console.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/remote_config.hpp"
#include "platform/store/settings_store.hpp"

namespace Tarvok::Tools::UpgradeSystem {

namespace {
void refreshAll(platform::Scene& scene) {
    for (UpgradeButton* b : scene.findObjectsOfType<UpgradeButton>(true))
        b->ButtonOrganizer();
}
}  // namespace

void RegisterUpgradeDebugOptions(platform::Engine& engine,
                                 const std::vector<std::shared_ptr<const UpgradeData>>& upgrades) {
    // The callbacks keep this pointer after the function returns, so the engine must outlive the
    // console entries.
    platform::Engine* e = &engine;
    auto& console = engine.debugConsole();
    console.addInt(
        "Upgrades", "Money",
        [e] {
            Main::GameData* d = Main::CORE::DATA.get();
            return d ? d->Money() : Main::GameData::StoredMoney(e->store());
        },
        [e](int32_t v) {
            v = std::max(0, v);
            if (Main::GameData* d = Main::CORE::DATA.get()) {
                d->GiveMoney(v);
                d->SaveMoney();
            } else {
                Main::GameData::StoreMoney(e->store(), v);
            }
            refreshAll(e->scene());
        });
    for (const auto& data : upgrades) {
        if (!data) continue;
        // The callbacks hold their own shared_ptr copy, so the upgrade's data stays alive with
        // them.
        console.addInt(
            "Upgrades", data->UpgradeName + " Level",
            [e, data] { return Main::GameData::StoredUpgradeLevel(e->store(), data->UpgradeName); },
            [e, data](int32_t v) {
                // As purchases up to that level would leave it: the level and the value of the
                // last level bought (none at level 0), together.
                const std::vector<float> values = data->ValuesPerLevel(e->remoteConfig());
                // With 3 values, an input of 5 becomes level 3 and stores values[2]; an input of
                // -1 becomes level 0 and removes the stored value.
                const int32_t level = std::clamp(v, 0, static_cast<int32_t>(values.size()));
                auto& store = e->store();
                store.atomically([&] {
                    const bool value =
                        level > 0
                            ? Main::GameData::StoreUpgradeValue(
                                  store, data->UpgradeName, values[static_cast<size_t>(level - 1)])
                            : Main::GameData::ForgetUpgradeValue(store, data->UpgradeName);
                    // If the value could not be written, the level is not tried and the
                    // transaction reports failure.
                    return value &&
                           Main::GameData::StoreUpgradeLevel(store, data->UpgradeName, level);
                });
                // Storing the level again looks redundant, but SetLevel is what updates LevelText;
                // ButtonOrganizer leaves it alone. Reading Level() shows what the store really
                // holds, even if the transaction failed.
                for (UpgradeButton* b : e->scene().findObjectsOfType<UpgradeButton>(true))
                    if (b->upgradeName() == data->UpgradeName) b->SetLevel(b->Level());
                refreshAll(e->scene());
            });
    }
}

}  // namespace Tarvok::Tools::UpgradeSystem
