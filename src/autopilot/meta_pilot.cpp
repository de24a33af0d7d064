/*
 * Plays the screens between levels by clicking UI objects found in the scene. update() picks the
 * path from the game state: PreGame does its buying in a single call, while Win spreads the wheel
 * over frames, first drawing a spin time and a choice, then counting frame time, then clicking a
 * button. bought_ and chosen_ are not set back, so each path finishes once per instance.
 */
#include "autopilot/meta_pilot.hpp"

#include <algorithm>
#include <array>

#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "meta/spin_wheel.hpp"
#include "meta/upgrade_button.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_raycaster.hpp"

namespace Tarvok::Autopilot {

using Tools::UpgradeSystem::UpgradeButton;

namespace {

// Lower is better; a name that matches none of the four gets 4 and so loses ties to them.
int preference(const std::string& name) {
    static const std::array<const char*, 4> order{"Fire Rate", "Income", "Fire Range", "Bullet"};
    for (size_t i = 0; i < order.size(); ++i)
        if (name == order[i]) return static_cast<int>(i);
    return static_cast<int>(order.size());
}

// A uniform draw in [0, 1) from a splitmix64 state, advanced.
float unitDraw(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // The shift leaves 24 bits, which a float holds exactly, so the largest result is
    // 16777215/16777216, below 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

bool tap(platform::Scene& scene, const platform::Object& o) {
    auto* rect = o.getComponent<platform::RectNode>();
    return rect != nullptr && platform::clickUI(scene, rect->screenRect().center());
}

}  // namespace

void MetaPilot::update() {
    Main::GameData* data = Main::CORE::DATA.get();
    if (data == nullptr) return;
    if (data->GameState() == Main::GameStates::PreGame && !bought_) BuyUpgrades();
    if (data->GameState() == Main::GameStates::Win) PlayWheel();
}

void MetaPilot::BuyUpgrades() {
    // Set before the loop so that its early returns also end the buying.
    bought_ = true;
    // A purchase changes every button's price and looks; choose again after each.
    for (int guard = 0; guard < 1000; ++guard) {
        UpgradeButton* best = nullptr;
        for (UpgradeButton* b : scene().findObjectsOfType<UpgradeButton>()) {
            if (!b->isActiveAndEnabled() || !b->DoIHaveMoney()) continue;
            // Income at level 2 beats Fire Rate at level 3; with both at level 2, Fire Rate wins
            // by 0 to 1.
            if (best == nullptr || b->Level() < best->Level() ||
                (b->Level() == best->Level() &&
                 preference(b->upgradeName()) < preference(best->upgradeName())))
                best = b;
        }
        if (best == nullptr) return;
        const int32_t level = best->Level(), price = best->cost();
        tap(scene(), best->object());
        if (best->Level() != level + 1) return;  // the tap did not buy: stop rather than loop
        purchases_.push_back({best->upgradeName(), level + 1, price});
    }
}

void MetaPilot::PlayWheel() {
    if (chosen_) return;
    Tools::SpinWheel::SpinWheel* wheel = scene().findObjectOfType<Tools::SpinWheel::SpinWheel>();
    if (wheel == nullptr || !wheel->isActiveAndEnabled()) return;
    if (spinSeconds_ < 0.0f) {
        // The + 1 keeps level 0 from zeroing the product, and max() keeps a negative level from
        // becoming a huge unsigned number. The spin time takes the first draw and the choice the
        // second; swapping them changes what a seed gives.
        uint64_t state =
            seed ^ (0x6a09e667f3bcc909ull *
                    (static_cast<uint64_t>(std::max(0, Main::CORE::DATA->LastLevel())) + 1));
        spinSeconds_ = minSpin + (maxSpin - minSpin) * unitDraw(state);
        decline_ = unitDraw(state) < declineChance;
        spun_ = 0.0f;
        return;
    }
    spun_ += engine().time().deltaTime;
    if (spun_ < spinSeconds_) return;
    platform::Object* panel = wheel->object().parent();
    if (panel == nullptr) return;
    for (platform::Object* child : panel->children()) {
        if (child->name() == (decline_ ? "DeclineButton" : "ClaimButton")) {
            // Set only once the button is found, so a missing one is looked for again next frame.
            chosen_ = true;
            tap(scene(), *child);
            return;
        }
    }
}

void MetaPilot::visitFields(platform::FieldVisitor& v) {
    v.field("minSpin", minSpin);
    v.field("maxSpin", maxSpin);
    v.field("declineChance", declineChance);
}

}  // namespace Tarvok::Autopilot
