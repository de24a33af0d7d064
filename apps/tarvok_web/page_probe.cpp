/*
 * Builds the JSON snapshot that tarvok_probe in main.cpp returns to the page. ProbePage gathers
 * engine counters, core state and the level report, then lets controls and upgrades walk the scene
 * for things to press. Positions pass through onPage (world points) or screenOnPage (screen
 * points), which turn them into CSS pixels. Parts that need a missing object are skipped, so
 * readers must expect absent fields.
 */
#include "page_probe.hpp"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "cards/card_sm.hpp"
#include "cards/drag_drop.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "core/main/ui_manager.hpp"
#include "meta/upgrade_button.hpp"
#include "platform/engine/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_text.hpp"
#include "platform/ui/ui_toggle.hpp"
#include "platform/window/window.hpp"
#include "player/player_sm.hpp"
#include "run/level_report.hpp"

namespace tarvok_web {

namespace {

using Tarvok::Main::CORE;
using Tarvok::Tools::DragDrop::SnapArea;

/// A world point as CSS pixels from the canvas's top left (the engine's screen has y up).
nlohmann::ordered_json onPage(const platform::Camera& camera, const platform::Window& window,
                              const platform::Vec3& world) {
    const platform::Vec3 s = camera.worldToScreenPoint(world);
    const platform::Vec2 px = window.pixels();
    const double cssWidth = EM_ASM_DOUBLE({ return Module.canvas.clientWidth; });
    // Canvas pixels per CSS pixel differ on dense displays. With 1600x1200 pixels laid out 800 CSS
    // pixels wide, the scale is 0.5, and the screen point (400, 900) becomes (200, 150) after the
    // y flip. A width of zero on either side falls back to a scale of 1.
    const double scale = cssWidth > 0.0 && px.x > 0.0f ? cssWidth / px.x : 1.0;
    return {s.x * scale, (px.y - s.y) * scale};
}

/// A screen point (pixels, y up) as CSS pixels from the canvas's top left.
nlohmann::ordered_json screenOnPage(const platform::Window& window, const platform::Vec2& p) {
    const platform::Vec2 px = window.pixels();
    const double cssWidth = EM_ASM_DOUBLE({ return Module.canvas.clientWidth; });
    const double scale = cssWidth > 0.0 && px.x > 0.0f ? cssWidth / px.x : 1.0;
    // Two numbers in braces become a JSON array, [x, y].
    return {p.x * scale, (px.y - p.y) * scale};
}

/// The controls a finger presses in the tests, where they are shown: their centre on the page,
/// and a toggle's state.
nlohmann::ordered_json controls(platform::Scene& scene, const platform::Window& window) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const char* name : {"SettingsButton", "SoundToggle", "VibrationToggle", "FPSToggle",
                             "AnalyticsToggle", "ClaimButton", "DeclineButton"}) {
        const platform::Object* o = scene.find(name);
        const auto* rect = o ? o->getComponent<platform::RectNode>() : nullptr;
        // A control that is missing, has no rectangle or is hidden gets no entry, so a test can
        // take a name's presence to mean it can be seen.
        if (rect == nullptr || !o->activeInHierarchy()) continue;
        nlohmann::ordered_json c;
        c["at"] = screenOnPage(window, rect->screenRect().center());
        // The "on" field exists for toggles alone; plain buttons carry just "at".
        if (const auto* t = o->getComponent<platform::UIToggle>()) c["on"] = t->isOn();
        out[name] = std::move(c);
    }
    return out;
}

/// The start screen's upgrades: name, levels bought, the next one's price, where to press.
nlohmann::ordered_json upgrades(platform::Scene& scene, const platform::Window& window) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (Tarvok::Tools::UpgradeSystem::UpgradeButton* b :
         scene.findObjectsOfType<Tarvok::Tools::UpgradeSystem::UpgradeButton>()) {
        const auto* rect = b->object().getComponent<platform::RectNode>();
        // Hidden upgrades are left out, so the array is empty when none are shown.
        if (rect == nullptr || !b->object().activeInHierarchy()) continue;
        out.push_back({{"name", b->upgradeName()},
                       {"level", b->Level()},
                       {"price", b->cost()},
                       {"at", screenOnPage(window, rect->screenRect().center())}});
    }
    return out;
}

// A card counts as parked when its direct parent carries a SnapArea; a card without a parent does
// not.
bool parked(const platform::Object& card) {
    const platform::Object* p = card.parent();
    return p != nullptr && p->getComponent<SnapArea>() != nullptr;
}

/// An empty cell on the weapon: a snap area under a grid cell with nothing below it.
bool emptyCell(const platform::Object& o) {
    // The name tells the grid's cells from other snap areas. An area holding a parked card has
    // that card as a child, so it never counts as empty.
    return o.activeInHierarchy() && o.name() == "Snap Area" && o.children().size() == 0;
}

}  // namespace

std::string ProbePage(platform::Engine& engine, platform::Window& window, const FrameCost& cost) {
    nlohmann::ordered_json out;
    out["frames"] = engine.time().frameCount;
    // Updated by playFrame alone, so it stays 0 in a run stepped by autopilotFrame.
    out["frame_ms"] = cost.frameMs;
    out["draw_ms"] = window.lastDrawSeconds() * 1000.0;
    // The core's data and UI may not exist yet, so each is tested before it is read.
    if (const auto* data = CORE::DATA.get()) out["state"] = static_cast<int>(data->GameState());
    if (auto* ui = CORE::UI.get()) {
        if (auto* t = ui->levelText.get()) out["level_text"] = t->text;
        if (auto* t = ui->moneyText.get()) out["money_text"] = t->text;
    }
    nlohmann::ordered_json report;
    Tarvok::Run::AddLevelReport(engine, report);
    out["report"] = std::move(report);
    platform::Scene& scene = engine.scene();
    if (auto* player = scene.findObjectOfType<Tarvok::Tools::Runner::PlayerSM>()) {
        const platform::Vec3 p = player->object().node().position();
        // Height (y) is dropped: the pair is x across the track and z along it.
        out["player"] = {p.x, p.z};
    }
    out["controls"] = controls(scene, window);
    out["upgrades"] = upgrades(scene, window);
    const platform::Camera* camera = platform::Camera::main(scene);
    // Controls and upgrades are already in the snapshot, since they need no camera. The drag
    // points are world positions and cannot be projected without one, so the snapshot ends here.
    if (camera == nullptr) return out.dump();
    // Each loop keeps the first match in the order the scene returns them and ignores the rest.
    std::optional<platform::Vec3> card, cell;
    for (Tarvok::Runner::CardSM* c : scene.findObjectsOfType<Tarvok::Runner::CardSM>())
        if (!card && parked(c->object())) card = c->object().node().position();
    for (SnapArea* a : scene.findObjectsOfType<SnapArea>())
        if (!cell && emptyCell(a->object())) cell = a->object().node().position();
    // A drag needs both ends, so the field is left out when no card is parked or no cell is free.
    // Its two points are [x, y] pairs in CSS pixels, ready to press and release at.
    if (card && cell)
        out["drag"] = {{"card", onPage(*camera, window, *card)},
                       {"cell", onPage(*camera, window, *cell)}};
    return out.dump();
}

}  // namespace tarvok_web
