// The HUD of the game scene before the level starts: taps reach the control under the finger.
#include <gtest/gtest.h>

#include <vector>

#include "content/game.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/store/settings_store.hpp"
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

// Opened, the settings toggles stand in one column under the settings button, each whole on
// the screen and clear of the button, of one another and of the evolution bar; on the narrow
// and the tall phone shapes alike.
TEST(Hud, SettingsToggleColumnStandsClear) {
    Tarvok::Content::GameOptions o;
    o.assetsDir = std::string(TARVOK_SOURCE_DIR) + "/assets";
    o.profileDir = ":memory:";
    Tarvok::Content::Game game(o);
    platform::Engine& e = game.engine();
    e.log().setEcho(false);
    game.loadGameScene();
    const float dt = 1.0f / 60.0f;
    for (platform::Vec2 screen :
         {platform::Vec2{540, 960}, platform::Vec2{540, 1170}, platform::Vec2{1080, 2340}}) {
        SCOPED_TRACE(screen.y);
        e.setScreenSize(screen);
        e.runFrame(dt);
        auto* settings = e.scene().find("SettingsButton")->getComponent<platform::UIToggle>();
        if (!settings->isOn()) platform::clickUI(e.scene(), centreOf(e, "SettingsButton"));
        for (int i = 0; i < 30; ++i)
            e.runFrame(dt);
        const char* names[] = {"SettingsButton",  "EvolutionBar", "SoundToggle",
                               "VibrationToggle", "FPSToggle",    "AnalyticsToggle"};
        std::vector<platform::ScreenRect> rects;
        for (const char* name : names) {
            const platform::ScreenRect r =
                e.scene().find(name)->getComponent<platform::RectNode>()->screenRect();
            EXPECT_GE(r.min.x, 0.0f) << name;
            EXPECT_GE(r.min.y, 0.0f) << name;
            EXPECT_LE(r.max().x, screen.x) << name;
            EXPECT_LE(r.max().y, screen.y) << name;
            for (size_t i = 0; i < rects.size(); ++i) {
                const platform::ScreenRect& q = rects[i];
                EXPECT_FALSE(r.min.x < q.max().x && q.min.x < r.max().x && r.min.y < q.max().y &&
                             q.min.y < r.max().y)
                    << name << " covers " << names[i];
            }
            if (rects.size() >= 2) {  // the toggles, after the button and the bar
                EXPECT_NEAR(r.center().x, rects[0].center().x, 0.5f)
                    << name << " leaves the column";
            }
            rects.push_back(r);
        }
    }
    CORE::Clear();
}

// The evolution bar leaves the run of a level without cracked balls, and stays in one with.
TEST(Hud, EvolutionBarOnlyWhereBallsFillIt) {
    struct Case {
        int lastLevel;  // stored 0-based
        bool shown;
    } cases[] = {{0, false}, {2, false}, {1, true}, {4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastLevel);
        Tarvok::Content::GameOptions o;
        o.assetsDir = std::string(TARVOK_SOURCE_DIR) + "/assets";
        o.profileDir = ":memory:";
        Tarvok::Content::Game game(o);
        platform::Engine& e = game.engine();
        e.log().setEcho(false);
        e.store().setInt("LastLevel", c.lastLevel);
        e.store().setInt("TutorialFinished", 1);
        game.loadGameScene();
        e.runFrame(1.0f / 60.0f);
        platform::Object* bar = e.scene().find("EvolutionBar");
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->activeInHierarchy()) << "before the start";
        platform::Object* hint = e.scene().find("HUD")->findChild("StartPanel/Hint");
        platform::clickUI(e.scene(),
                          hint->getComponent<platform::RectNode>()->screenRect().center());
        for (int i = 0; i < 10; ++i)
            e.runFrame(1.0f / 60.0f);
        ASSERT_TRUE(Tarvok::Main::IsInPlay(CORE::DATA->GameState()));
        EXPECT_EQ(bar->activeInHierarchy(), c.shown);
        CORE::Clear();
    }
}

}  // namespace
