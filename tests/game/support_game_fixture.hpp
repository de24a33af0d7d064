/*
 * Builds a small game scene in code and steps it by hand, so that tests can drive the game's
 * managers without loading the game's own scene. A test constructs the fixture, calls build()
 * once, then works through the pointers and frame(). Those pointers are null until build() and
 * refer to objects that live in the engine's scene. Teardown removes the engine before it empties
 * the CORE registry, so state kept there does not carry over to the next test.
 */
#pragma once
// A hand-driven game scene: the registry components, the loader and its level parent, and a
// few templates, on an in-memory store.
#include <memory>

#include "../platform/support/quiet_engine.hpp"
#include "core/level_editor/level_editor.hpp"
#include "core/main/core.hpp"
#include "core/main/fx_manager.hpp"
#include "core/main/game_data.hpp"
#include "core/main/level_manager.hpp"
#include "core/main/ui_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/ui/ui_text.hpp"

namespace game_testing {

struct GameFixture {
    std::unique_ptr<platform::Engine> engine;
    Tarvok::Main::GameData* data = nullptr;
    Tarvok::Main::LevelManager* levels = nullptr;
    Tarvok::Main::UIManager* ui = nullptr;
    Tarvok::Tools::LevelEditor::LevelEditor* loader = nullptr;
    platform::Object* levelParent = nullptr;

    GameFixture() { engine = std::make_unique<platform::Engine>(testing_support::quietConfig()); }
    // The reset is explicit because members are destroyed only after this body, which would leave
    // the scene alive while CORE is cleared.
    ~GameFixture() {
        engine.reset();
        Tarvok::Main::CORE::Clear();
    }

    platform::Engine& e() { return *engine; }
    platform::SettingsStore& store() { return engine->store(); }

    /// Builds the scene; `configure` sets the level manager's editor values before it awakens.
    template <class F>
    void build(F&& configure) {
        auto& s = engine->scene();
        data = &s.createObject("GameData").addComponent<Tarvok::Main::GameData>();
        s.createObject("FX").addComponent<Tarvok::Main::FXManager>();
        platform::Object& hud = s.createObject("HUD");
        ui = &hud.addComponent<Tarvok::Main::UIManager>();
        ui->levelText = platform::Ref<platform::UIText>(
            s.createObject("LevelText", &hud).addComponent<platform::UIText>());
        ui->moneyText = platform::Ref<platform::UIText>(
            s.createObject("MoneyText", &hud).addComponent<platform::UIText>());
        levelParent = &s.createObject("Level");
        loader = &s.createObject("Loader").addComponent<Tarvok::Tools::LevelEditor::LevelEditor>();
        loader->levelParent = platform::Ref<platform::Object>(levelParent);
        platform::Object& lm = s.createObject("LevelManager");
        // Kept inactive while the component is added, so that it does not awaken before configure
        // has set its values. Activating it last also means the data, UI and loader objects
        // already exist when it awakens.
        lm.setActive(false);
        levels = &lm.addComponent<Tarvok::Main::LevelManager>();
        configure(*levels);
        lm.setActive(true);
    }
    void build() {
        build([](Tarvok::Main::LevelManager&) {});
    }
    // One step at 60 frames a second; 60 calls make one second of game time.
    void frame() { engine->runFrame(1.0f / 60.0f); }
};

}  // namespace game_testing
