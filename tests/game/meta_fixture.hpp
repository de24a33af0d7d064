#pragma once
// The game's HUD with the upgrade row and the wheel, on the hand-driven game scene, selling
// small upgrade tables made here (three levels each, a different price row per upgrade).
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "content/hud.hpp"
#include "content/meta/meta_hud.hpp"
#include "content/meta/upgrade_assets.hpp"
#include "meta/upgrade_button.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_raycaster.hpp"
#include "support_game_fixture.hpp"

namespace game_testing {

using Tarvok::Tools::UpgradeSystem::UpgradeButton;
using Tarvok::Tools::UpgradeSystem::UpgradeData;

inline std::shared_ptr<UpgradeData> SmallUpgrade(const std::string& name, int32_t firstPrice) {
    auto d = std::make_shared<UpgradeData>();
    d->UpgradeName = name;
    d->pricesRemoteKey = name + "_Prices";
    d->valuesRemoteKey = name + "_Values";
    d->defaultUpgradeData = {{firstPrice, 1.1f}, {firstPrice * 2, 1.25f}, {firstPrice * 4, 1.5f}};
    return d;
}

struct MetaFixture : ::testing::Test, GameFixture {
    platform::Object* hud = nullptr;

    /// A profile that has played `lastLevel` levels and holds `money`.
    void buildMeta(int32_t lastLevel, int32_t money) {
        store().setInt("LastLevel", lastLevel);
        store().setInt("Money", money);
        int32_t price = 100;
        for (const std::string& name : Tarvok::Content::UpgradeNames()) {
            e().templates().addAsset("Upgrades/" + name, SmallUpgrade(name, price));
            price += 50;
        }
        build();
        Tarvok::Content::RegisterUpgradeDebugOptions(e());
        hud = &Tarvok::Content::BuildHud(e(), *levels, *data);
        Tarvok::Content::BuildMetaHud(e(), *hud);
        frame();
    }

    UpgradeButton& button(const std::string& name) {
        for (UpgradeButton* b : e().scene().findObjectsOfType<UpgradeButton>(true))
            if (b->upgradeName() == name) return *b;
        throw std::runtime_error("no upgrade button " + name);
    }
    platform::Object* find(const std::string& name) { return e().scene().find(name); }

    /// A tap in the middle of an object, through the UI's hit test.
    bool tap(const platform::Object& o) {
        auto* r = o.getComponent<platform::RectNode>();
        return r && platform::clickUI(e().scene(), r->screenRect().center());
    }
};

}  // namespace game_testing
