// The HUD on screens of every common shape: its controls lie inside the screen (and its safe
// area) and none covers another, and the start prompt stays clear of the player.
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
    const char* controls[] = {"SettingsButton", "LevelText",       "Money",
                              "LevelProgress",  "StartPanel/Hint", "StartPanel/SwipeHint"};

    Tarvok::Content::GameOptions o;
    o.assetsDir = std::string(TARVOK_SOURCE_DIR) + "/assets";
    o.profileDir = ":memory:";
    Tarvok::Content::Game game(o);
    platform::Engine& e = game.engine();
    e.log().setEcho(false);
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
        EXPECT_GT(playerY, safe.min.y);
        EXPECT_LT(playerY, safe.max().y);
    }
}

}  // namespace
