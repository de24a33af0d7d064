// The HUD on screens of every common shape: its controls lie inside the screen (and its safe
// area) and none covers another, and the start prompt and the upgrade row stay clear of the
// player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/game.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "platform/engine/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/ui/rect_node.hpp"

namespace {

using platform::ScreenRect;
using platform::Vec2;

struct Screen {
    const char* name;
    Vec2 pixels;
    platform::Engine::ScreenInsets insets;
};

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

TEST(HudLayout, ControlsStayInsideTheSafeAreaAndApartOnEveryScreenShape) {
    const Screen screens[] = {
        {"9:16", {1080, 1920}, {}},
        {"9:19.5", {1080, 2340}, {}},
        {"9:21", {1080, 2520}, {}},
        {"3:4", {1536, 2048}, {}},
        {"9:19.5 with a notch and a home bar", {1170, 2532}, {0, 141, 0, 102}},
        {"small window", {360, 640}, {}},
        {"landscape window", {1280, 720}, {}},
    };
    const char* controls[] = {"SettingsButton",      "LevelText",       "Money",
                              "LevelProgress",       "StartPanel/Hint", "StartPanel/SwipeHint",
                              "StartPanel/Upgrades", "EvolutionBar"};

    Tarvok::Content::GameOptions o;
    o.assetsDir = std::string(TARVOK_SOURCE_DIR) + "/assets";
    o.profileDir = ":memory:";
    Tarvok::Content::Game game(o);
    platform::Engine& e = game.engine();
    e.log().setEcho(false);
    e.store().setInt("LastLevel", 1);  // a profile that has played: the upgrades are on sale
    game.loadGameScene();

    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        e.setScreenSize(s.pixels);
        e.setSafeAreaInsets(s.insets);
        e.runFrame(1.0f / 60.0f);
        platform::Object* hud = e.scene().find("HUD");
        ASSERT_NE(hud, nullptr);
        const ScreenRect safe{{s.insets.left, s.insets.bottom},
                              {s.pixels.x - s.insets.left - s.insets.right,
                               s.pixels.y - s.insets.top - s.insets.bottom}};
        std::vector<ScreenRect> rects;
        for (const char* name : controls) {
            platform::Object* o = hud->findChild(name);
            ASSERT_NE(o, nullptr) << name;
            EXPECT_TRUE(o->activeInHierarchy()) << name;
            const ScreenRect r = o->getComponent<platform::RectNode>()->screenRect();
            EXPECT_GE(r.min.x, safe.min.x - 0.5f) << name;
            EXPECT_GE(r.min.y, safe.min.y - 0.5f) << name;
            EXPECT_LE(r.max().x, safe.max().x + 0.5f) << name;
            EXPECT_LE(r.max().y, safe.max().y + 0.5f) << name;
            for (size_t i = 0; i < rects.size(); ++i)
                EXPECT_FALSE(Overlap(r, rects[i])) << name << " covers " << controls[i];
            rects.push_back(r);
        }
        // The start prompt lies below the player, so the carrier shows whole above it.
        auto* data = Tarvok::Main::CORE::DATA.get();
        auto* camera = platform::Camera::main(e.scene());
        ASSERT_TRUE(data && data->player && camera);
        const float playerY = camera->worldToScreenPoint(data->player->node().position()).y;
        EXPECT_LT(rects[5].max().y, playerY) << "the swipe hint covers the player";
        // The upgrade row stands above the carrier and its gun slots.
        const float topY =
            camera->worldToScreenPoint(data->player->node().position() + platform::Vec3{0, 1.5f, 0})
                .y;
        EXPECT_GT(rects[6].min.y, topY) << "the upgrade row covers the player";
        EXPECT_GT(playerY, safe.min.y);
        EXPECT_LT(playerY, safe.max().y);
    }
}

// The win panel over the play HUD that stays: the title, the earnings, the wheel with its
// pointer, the bonus and the two buttons, each clear of the others and of the bars at the top.
TEST(HudLayout, WinPanelPartsStandApart) {
    Tarvok::Content::GameOptions o;
    o.assetsDir = std::string(TARVOK_SOURCE_DIR) + "/assets";
    o.profileDir = ":memory:";
    Tarvok::Content::Game game(o);
    platform::Engine& e = game.engine();
    e.log().setEcho(false);
    game.loadGameScene();
    e.runFrame(1.0f / 60.0f);
    Tarvok::Main::CORE::DATA->SetGameState(Tarvok::Main::GameStates::Win);
    for (int f = 0; f < 60; ++f)
        e.runFrame(1.0f / 60.0f);
    platform::Object* hud = e.scene().find("HUD");
    ASSERT_NE(hud, nullptr);
    const std::string pointer = "WinPanel/WheelPanel/Pointer", rim = "WinPanel/WheelPanel/Rim";
    const std::string parts[] = {
        "LevelProgress", "EvolutionBar",   "WinPanel/Title",       "WinPanel/Earnings",     rim,
        pointer,         "WinPanel/Bonus", "WinPanel/ClaimButton", "WinPanel/DeclineButton"};
    std::vector<ScreenRect> rects;
    for (const std::string& name : parts) {
        platform::Object* p = hud->findChild(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_TRUE(p->activeInHierarchy()) << name;
        const ScreenRect r = p->getComponent<platform::RectNode>()->screenRect();
        for (size_t i = 0; i < rects.size(); ++i) {
            if (name == pointer && parts[i] == rim) continue;  // its tip reaches into the rim
            EXPECT_FALSE(Overlap(r, rects[i])) << name << " covers " << parts[i];
        }
        rects.push_back(r);
    }
}

}  // namespace
