// The HUD of the game scene before the level starts: taps reach the control under the finger.
#include <gtest/gtest.h>

#include "content/game.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_raycaster.hpp"
#include "platform/ui/ui_toggle.hpp"

namespace {

using Tarvok::Main::CORE;
using Tarvok::Main::GameStates;

platform::Vec2 centreOf(platform::Engine& e, const char* name) {
    platform::Object* o = e.scene().find(name);
    EXPECT_NE(o, nullptr) << name;
    if (o == nullptr) return {};
    return o->getComponent<platform::RectNode>()->screenRect().center();
}

// The settings button and the toggles it slides out each take their own taps; only a tap on
// the free screen starts the level. The full-screen start control used to lie over them all.
TEST(Hud, ControlsBeforeTheStartTakeTheirOwnTaps) {
    Tarvok::Content::GameOptions o;
    o.assetsDir = std::string(TARVOK_SOURCE_DIR) + "/assets";
    o.profileDir = ":memory:";
    Tarvok::Content::Game game(o);
    platform::Engine& e = game.engine();
    e.log().setEcho(false);
    game.loadGameScene();
    const float dt = 1.0f / 60.0f;
    e.runFrame(dt);
    Tarvok::Main::GameData* data = CORE::DATA.get();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->GameState(), GameStates::PreGame);

    auto* settings = e.scene().find("SettingsButton")->getComponent<platform::UIToggle>();
    platform::clickUI(e.scene(), centreOf(e, "SettingsButton"));
    EXPECT_TRUE(settings->isOn());
    EXPECT_EQ(data->GameState(), GameStates::PreGame);
    for (int i = 0; i < 30; ++i)  // the toggles slide out
        e.runFrame(dt);

    struct Case {
        const char* control;
        bool (Tarvok::Main::GameData::*flag)() const;
    };
    for (const Case& c : {Case{"SoundToggle", &Tarvok::Main::GameData::Sound},
                          Case{"VibrationToggle", &Tarvok::Main::GameData::Vibration},
                          Case{"FPSToggle", &Tarvok::Main::GameData::FPS}}) {
        const bool before = (data->*c.flag)();
        platform::clickUI(e.scene(), centreOf(e, c.control));
        EXPECT_NE((data->*c.flag)(), before) << c.control;
        EXPECT_EQ(data->GameState(), GameStates::PreGame) << c.control;
    }
    platform::clickUI(e.scene(), centreOf(e, "SettingsButton"));
    EXPECT_FALSE(settings->isOn());
    EXPECT_EQ(data->GameState(), GameStates::PreGame);

    platform::clickUI(e.scene(), centreOf(e, "StartPanel"));
    EXPECT_NE(data->GameState(), GameStates::PreGame);
    CORE::Clear();
}

}  // namespace
