#include "meta/upgrade_debug_options.hpp"

#include <algorithm>

#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "meta/upgrade_button.hpp"
#include "platform/debug/debug_console.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"

namespace Tarvok::Tools::UpgradeSystem {

namespace {
void refreshAll(platform::Scene& scene) {
    for (UpgradeButton* b : scene.findObjectsOfType<UpgradeButton>(true))
        b->ButtonOrganizer();
}
}  // namespace

void RegisterUpgradeDebugOptions(UpgradeButton& button) {
    if (!button.UpgradeData) return;
    platform::Engine* e = &button.engine();
    platform::Ref<UpgradeButton> self(button);
    auto& console = e->debugConsole();
    console.addInt(
        "Upgrades", "Money",
        [] {
            Main::GameData* d = Main::CORE::DATA.get();
            return d ? d->Money() : 0;
        },
        [self](int32_t v) {
            Main::GameData* d = Main::CORE::DATA.get();
            if (d == nullptr || !self) return;
            d->GiveMoney(std::max(0, v));
            d->SaveMoney();
            refreshAll(self->scene());
        },
        self.base());
    console.addInt(
        "Upgrades", button.UpgradeData->UpgradeName + " Level",
        [self] { return self ? self->Level() : 0; },
        [self](int32_t v) {
            if (!self) return;
            self->SetLevel(v);
            refreshAll(self->scene());
        },
        self.base());
}

}  // namespace Tarvok::Tools::UpgradeSystem
