// The shipped weapon against the shipped track objects: what a bullet meets before its launch,
// and the grid cells counting as the player.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../platform/support/quiet_engine.hpp"
#include "content/game_templates.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "core/main/level_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "player/player_sm.hpp"
#include "track/finish_capsule.hpp"
#include "track/obstacle.hpp"
#include "track/speed_modifier.hpp"
#include "track/track_stats.hpp"
#include "weapon/grid_controller.hpp"

using namespace Tarvok;
using platform::Object;
using platform::Vec3;
using Tools::Runner::PlayerSM;

namespace {

struct ShippedScene {
    platform::Engine e{testing_support::quietConfig()};
    Main::GameData* data = nullptr;
    PlayerSM* player = nullptr;

    ShippedScene() {
        auto& scene = e.scene();
        data = &scene.createObject("GameData").addComponent<Main::GameData>();
        Object& lm = scene.createObject("LevelManager");
        lm.setActive(false);
        lm.addComponent<Main::LevelManager>().LevelListType = Main::LevelListTypes::DataAssetList;
        lm.setActive(true);
        Content::LoadGameTemplates(e, TARVOK_SOURCE_DIR "/assets");
        player = scene.instantiate(*e.templates().find("Player")).getComponent<PlayerSM>();
        frames(1);
        data->SetGameState(Main::GameStates::OnGame);
    }
    ~ShippedScene() { Main::CORE::Clear(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            e.runFrame(1.0f / 60.0f);
    }
    Object& place(const std::string& templateName, const Vec3& at) {
        Object& o = e.scene().instantiate(*e.templates().find(templateName));
        o.node().setPosition(at);
        if (auto* capsule = o.getComponent<Runner::FinishCapsule>()) capsule->HP = 1000.0f;
        return o;
    }
    Runner::TrackStats& stats() { return Runner::TrackStats::Of(e.scene()); }
};

}  // namespace

// A bullet hopping across its mold passes through whatever the player stands in; only once it
// is launched do track objects take its hits.
TEST(WeaponAgainstTrack, ABulletMeetsTrackObjectsOnlyAfterItsLaunch) {
    for (const char* kind : {"MultiplierGate", "Finish Capsule"}) {
        for (float ahead : {0.0f, 4.0f}) {
            SCOPED_TRACE(std::string(kind) + " " + std::to_string(ahead) + " ahead");
            ShippedScene s;
            s.player->playerCollider->setEnabled(false);  // only the bullets can touch it
            s.place(kind, {s.player->node().position().x, 0.0f, ahead});
            s.player->ToggleShooting(true);
            s.frames(120);
            if (ahead == 0.0f)
                EXPECT_EQ(s.stats().hits, 0);  // every bullet was still in its mold there
            else
                EXPECT_GT(s.stats().hits, 3);
        }
    }
}

// An open grid cell on its own (the body's collider off) meets the track as the player does:
// gates let it pass, obstacles topple, money pays, capsules end the run; speed zones listen
// to the body only.
TEST(WeaponAgainstTrack, AnOpenGridCellCountsAsThePlayer) {
    struct Case {
        const char* kind;
        std::function<void(Object&)> setUp;
        std::function<void(ShippedScene&, Object&)> check;
    };
    const Case cases[] = {
        {"MultiplierGate", nullptr,
         [](ShippedScene& s, Object&) { EXPECT_EQ(s.stats().gatesPassed, 1); }},
        {"Obstacle", nullptr,
         [](ShippedScene& s, Object& o) {
             EXPECT_EQ(s.stats().obstacleTopples, 1);
             EXPECT_FLOAT_EQ(o.getComponent<Runner::Obstacle>()->Data.HP, 1.0f);
         }},
        {"Money", nullptr, [](ShippedScene& s, Object&) { EXPECT_EQ(s.stats().pickups, 1); }},
        {"Finish Capsule", nullptr,
         [](ShippedScene& s, Object&) { EXPECT_EQ(s.data->GameState(), Main::GameStates::Win); }},
        {"SpeedModifier",
         [](Object& o) {
             EXPECT_EQ(
                 o.getComponent<Runner::SpeedModifier>()->LoadParameters(R"({"Multiplier": 0.5})"),
                 "");
         },
         [](ShippedScene& s, Object&) { EXPECT_FLOAT_EQ(s.player->speed, s.player->initSpeed()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ShippedScene s;
        Runner::GridController* cell = s.player->NewGrid();
        ASSERT_NE(cell, nullptr);
        s.player->playerCollider->setEnabled(false);
        s.frames(1);
        const Vec3 at = cell->node().position();
        Object& o = s.place(c.kind, {at.x, 0.0f, at.z});
        if (c.setUp) c.setUp(o);
        s.frames(3);
        c.check(s, o);
    }
}
