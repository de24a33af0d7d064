// Track objects on a small hand-made scene: obstacles, money, speed zones, the finish line
// and multiplier gates, driven by the contacts their triggers would report.
#include <gtest/gtest.h>

#include "../platform/support/quiet_engine.hpp"
#include "core/main/core.hpp"
#include "core/main/fx_manager.hpp"
#include "core/main/game_data.hpp"
#include "core/main/level_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/services/remote_config.hpp"
#include "platform/spline/spline_follower.hpp"
#include "platform/spline/spline_path.hpp"
#include "platform/store/settings_store.hpp"
#include "player/player_sm.hpp"
#include "track/enviroment.hpp"
#include "track/finish.hpp"
#include "track/finish_capsule.hpp"
#include "track/gate.hpp"
#include "track/health_bar_helper.hpp"
#include "track/money.hpp"
#include "track/multiplier_gate.hpp"
#include "track/obstacle.hpp"
#include "track/speed_modifier.hpp"
#include "track/track_end.hpp"
#include "track/track_stats.hpp"
#include "weapon/grid_controller.hpp"
#include "weapon/projectile.hpp"

using namespace Tarvok::Runner;
using platform::Object;
using platform::Ref;
using platform::Vec3;
using Tarvok::Main::CORE;

namespace {

struct TrackScene : ::testing::Test {
    platform::Engine engine{testing_support::quietConfig()};
    platform::Scene& scene = engine.scene();
    Tarvok::Main::GameData* data = nullptr;
    Tarvok::Main::LevelManager* levels = nullptr;
    PlayerSM* player = nullptr;
    Object* cell = nullptr;

    void SetUp() override {
        data = &scene.createObject("GameData").addComponent<Tarvok::Main::GameData>();
        Object& lm = scene.createObject("LevelManager");
        // The object is inactive while the component is added and its list type chosen, so the
        // choice is already in place when the manager becomes active.
        lm.setActive(false);
        levels = &lm.addComponent<Tarvok::Main::LevelManager>();
        levels->LevelListType = Tarvok::Main::LevelListTypes::DataAssetList;  // no level
        lm.setActive(true);
        Object& p = scene.createObject("Player");
        player = &p.addComponent<PlayerSM>();
        // The speed is set before the first step, so 4 becomes the initial speed that zones and
        // recovery work from. A later change to player->speed does not move it, as the speed zone
        // test shows.
        player->speed = 4.0f;
        cell = &scene.createObject("Cell", &p);
        cell->addComponent<GridController>();
        step();
    }
    // gtest calls TearDown before the fixture's members are destroyed, so CORE is emptied while
    // the engine and the scene still exist. Without it, the static state would carry over into the
    // next test.
    void TearDown() override { CORE::Clear(); }
    // One frame is a sixtieth of a second, so frame counts in the tests divide by 60: step(30) is
    // half a second, step(130) a little over two.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.runFrame(1.0f / 60.0f);
    }
    Object& bullet(float damage) {
        Object& b = scene.createObject("Bullet");
        b.addComponent<Projectile>().damage = damage;
        return b;
    }
    TrackStats& stats() { return TrackStats::Of(scene); }
    // A feedback player on a child object whose one step leaves a mark named after it, so
    // that its plays can be counted.
    Ref<platform::FeedbackPlayer> feedback(Object& parent, const std::string& name) {
        // The template has to exist under this exact name before the feedback plays, since the
        // step refers to it by name alone. plays() builds the same "Mark " + name string to find
        // the copies.
        engine.templates().create("Mark " + name);
        auto& f = scene.createObject(name, &parent).addComponent<platform::FeedbackPlayer>();
        platform::FeedbackStep mark;
        mark.kind = platform::FeedbackKind::SpawnTemplate;
        mark.templateName = "Mark " + name;
        mark.duration = 0.0f;
        f.steps.push_back(mark);
        return Ref<platform::FeedbackPlayer>(f);
    }
    // Counts marks among the root objects, skipping those already being destroyed. Nothing here
    // removes marks, so the number is a running total since the test began. Feedbacks sharing a
    // name within one test would be counted together.
    int plays(const std::string& name) const {
        int n = 0;
        for (Object* o : scene.roots())
            n += o->name() == "Mark " + name && !o->isDestroying();
        return n;
    }
};

TEST_F(TrackScene, ObstacleTopplesOncePerContactAndBreaksAtZero) {
    Object& o = scene.createObject("Obstacle");
    auto& obstacle = o.addComponent<Obstacle>();
    obstacle.OnDestroyMMF = feedback(o, "OnDestroy");
    // The untouched default is 2 hit points, so with one point lost per contact the second contact
    // is the breaking one.
    EXPECT_EQ(obstacle.Data.HP, 2.0f);

    obstacle.OnPlayerHit(player->object());
    EXPECT_EQ(obstacle.Data.HP, 1.0f);
    EXPECT_LT(player->speed, 0.0f);  // thrown back
    EXPECT_EQ(plays("OnDestroy"), 0);

    obstacle.OnPlayerHit(*cell);  // a grid cell counts as the player too
    EXPECT_EQ(obstacle.Data.HP, 0.0f);
    EXPECT_EQ(plays("OnDestroy"), 1);
    // This contact takes the hit points from 0 to -1. The break feedback plays on each contact
    // that leaves them at or below 0, not just on the crossing, which is why the count rises to 2.
    obstacle.OnPlayerHit(player->object());  // still there: again
    EXPECT_EQ(plays("OnDestroy"), 2);
    EXPECT_EQ(stats().obstacleTopples, 3);

    // The -1 was left by the third contact. A bullet of damage 5 changes nothing, so obstacles
    // lose points to the player's contacts but not to shots.
    obstacle.OnPlayerHit(bullet(5));  // bullets are ignored
    EXPECT_EQ(obstacle.Data.HP, -1.0f);
}

// LoadParameters returns an empty string on success and a message otherwise. A key that is absent
// leaves its field as it was, so records can be partial and can be applied on top of earlier
// values.
TEST_F(TrackScene, LevelRecordsLoadPresentKeysOnly) {
    Obstacle o;
    EXPECT_EQ(o.LoadParameters(R"({"HP": 3})"), "");
    EXPECT_EQ(o.Data.HP, 3.0f);
    EXPECT_EQ(o.LoadParameters("{}"), "");
    EXPECT_EQ(o.Data.HP, 3.0f);
    // A value of the wrong type is reported and the field keeps the 3 loaded before, so a bad
    // record does not reset it to the default.
    EXPECT_NE(o.LoadParameters(R"({"HP": "x"})"), "");
    EXPECT_EQ(o.Data.HP, 3.0f);

    Finish f;
    EXPECT_EQ(f.LoadParameters(R"({"Length": 4, "InitialHP": 9})"), "");
    EXPECT_EQ(f.Data.Length, 4);
    // The record names neither of these two fields, so 15 and 7 are the defaults. The layout tests
    // further down rely on the same numbers.
    EXPECT_EQ(f.Data.InitialPosition, 15);
    EXPECT_EQ(f.Data.DistanceBetweenCapsules, 7.0f);

    MultiplierGate g;
    EXPECT_EQ(g.LoadParameters(R"({"Type": 1, "value": -3, "HP": 2})"), "");
    // The type is stored in the record as a number, with 1 standing for RANGE. Renumbering the
    // enum would change the meaning of existing records.
    EXPECT_EQ(g.Data.Type, MultiplierGate::PowerType::RANGE);
    EXPECT_EQ(g.Data.value, -3.0f);
    MultiplierGate back;
    // SaveParameters has to write text that LoadParameters accepts, and the HP of 2 must survive
    // the round trip.
    EXPECT_EQ(back.LoadParameters(g.SaveParameters()), "");
    EXPECT_EQ(back.Data.HP, 2);
}

TEST_F(TrackScene, MoneyPaysByLevelForEveryContact) {
    data->MoneyPerBill = 10;
    data->SetMoney(0);
    Object& m = scene.createObject("Money");
    auto& money = m.addComponent<Money>();
    money.OnPlayerPickUpMMF = feedback(m, "Pickup");
    EXPECT_EQ(money.Value(), 10);
    // A bill pays MoneyPerBill times one more than the level index: at level 4 that is 10 * (4 +
    // 1) = 50, and the first check is the same rule at the start.
    levels->currentLevel = 4;
    EXPECT_EQ(money.Value(), 50);

    money.OnPlayerHit(player->object());
    money.OnPlayerHit(*cell);
    money.OnPlayerHit(bullet(1));  // not a pickup
    // Two contacts at 50 each make 100, as the same bill pays for the player's body and again for
    // a grid cell. The new total must also have reached the store, not just the value in memory.
    EXPECT_EQ(data->Money(), 100);
    EXPECT_EQ(engine.store().getInt("Money", 0), 100);
    EXPECT_EQ(plays("Pickup"), 2);
    EXPECT_EQ(stats().pickups, 2);
}

TEST_F(TrackScene, SpeedZonesScaleTheInitialSpeedAndLeavingRestoresIt) {
    auto& slow = scene.createObject("Slow").addComponent<SpeedModifier>();
    slow.Data.Multiplier = 0.5f;
    auto& fast = scene.createObject("Fast").addComponent<SpeedModifier>();
    fast.Data.Multiplier = 1.5f;

    player->speed = 1.0f;  // whatever it is now, the zone works from the initial speed
    slow.OnEnter(player->object());
    EXPECT_EQ(player->speed, 2.0f);
    fast.OnEnter(player->object());  // overlapping: the second applies its own factor
    // The second zone gives 4 * 1.5 = 6, not 2 * 1.5 = 3: factors do not stack, and the last zone
    // entered decides.
    EXPECT_EQ(player->speed, 6.0f);
    // The player has not left the fast zone, yet the speed returns to 4, because leaving does not
    // look for other zones still around the player.
    slow.OnExit(player->object());  // leaving either restores the initial speed
    EXPECT_EQ(player->speed, 4.0f);

    slow.OnEnter(*cell);  // grid cells do not count
    EXPECT_EQ(player->speed, 4.0f);

    // Knocked back inside a zone: the player recovers to its initial speed, not the zone's.
    slow.OnEnter(player->object());
    // The zone has set the speed to 2 when the player is thrown back. After 90 frames, one and a
    // half seconds, it is 4 again, so recovery aims at the initial speed and the zone's factor is
    // lost.
    player->Topple();
    step(90);
    EXPECT_EQ(player->speed, 4.0f);
}

// A factor of 0 or less would stop the player in the zone or send it back and forth at its
// edge for ever; such a zone (and any factor below the least) is logged and keeps the least.
TEST_F(TrackScene, ASpeedZoneNeverStopsThePlayer) {
    for (float m : {0.0f, -1.0f, 0.05f, 0.1f, 0.5f}) {
        SCOPED_TRACE(m);
        // The log is cleared for each factor, so a message found below can only come from this
        // round's zone.
        engine.log().clear();
        Object& o = scene.createObject("Zone");
        auto& zone = o.addComponent<SpeedModifier>();
        zone.Data.Multiplier = m;
        // The zone needs a frame to start before it is entered, as the message about its factor is
        // expected in the log by the end of the round.
        step();
        zone.OnEnter(player->object());
        EXPECT_FLOAT_EQ(player->speed, 4.0f * std::max(m, kMinMultiplier));
        bool logged = false;
        for (const auto& line : engine.log().lines())
            logged |= line.text.find("Multiplier") != std::string::npos;
        // The comparison is strict on purpose: a factor equal to kMinMultiplier is valid and must
        // not be logged.
        EXPECT_EQ(logged, m < kMinMultiplier);
        // Leaving puts the speed back to 4, and the zone is then destroyed at once, so the next
        // factor starts from the same state with no older zone in the scene.
        zone.OnExit(player->object());
        scene.destroyImmediate(o);
    }
}

// With no finish to touch (no Finish in the level, an empty track), the run ends as won when
// the player reaches the end of the track.
TEST_F(TrackScene, TheEndOfTheTrackEndsARunThatNothingElseEnded) {
    Object& env = scene.createObject("Environment");
    auto& path = scene.createObject("Track", &env).addComponent<platform::SplinePath>();
    path.setPoints({platform::SplinePoint::at({0, 0, 0}), platform::SplinePoint::at({0, 0, 50})});
    env.addComponent<Enviroment>().MapSpline = Ref<platform::SplinePath>(path);
    env.addComponent<TrackEnd>();
    // The player is already 10 units past the end of this 50 unit track, but the game is still in
    // PreGame, so nothing may end yet.
    player->node().setPosition({0, 0, 60});
    step();
    EXPECT_EQ(data->GameState(), Tarvok::Main::GameStates::PreGame);  // only a run in play ends
    data->SetGameState(Tarvok::Main::GameStates::OnGame);
    // The position is moved back before the end in the same frame as play begins; x = 1 shows that
    // standing beside the spline does not matter. At 49.9 the run goes on, and reaching exactly 50
    // is enough to win.
    player->node().setPosition({1, 0, 49.9f});
    step();
    EXPECT_EQ(data->GameState(), Tarvok::Main::GameStates::OnGame);
    player->node().setPosition({1, 0, 50.0f});
    step();
    EXPECT_EQ(data->GameState(), Tarvok::Main::GameStates::Win);
    // Winning also moves the saved level on to 1, so this ending counts as a completed level.
    EXPECT_EQ(data->LastLevel(), 1);
}

TEST_F(TrackScene, CapsuleWearsDownBreaksOnceAndEndsTheRunOnTouch) {
    Object& c = scene.createObject("Capsule");
    auto& capsule = c.addComponent<FinishCapsule>();
    capsule.OnBulletHitMMF = feedback(c, "Hit");
    capsule.OnDestroyMMF = feedback(c, "OnDestroy");
    Object& label = scene.createObject("HP", &c);
    capsule.hpText = Ref<platform::TextLabel>(label.addComponent<platform::TextLabel>());
    capsule.HP = 3.0f;
    data->SetMoney(70);

    Object& b = bullet(5);
    capsule.OnContact(b);
    // The text shows 3 - 5 = -2: hit points are not held at 0, neither in the label nor in the
    // count.
    EXPECT_EQ(capsule.hpText->text, "-2");
    EXPECT_EQ(plays("OnDestroy"), 1);
    EXPECT_TRUE(b.getComponent<Projectile>()->spent());
    EXPECT_EQ(engine.store().getInt("Money", 0), 70);  // the total is stored, nothing added
    // The capsule is already at -2 and still takes the hit. Feedback and the hit counter follow
    // every bullet, while capsulesBroken counts just the crossing to 0 or below.
    capsule.OnContact(bullet(1));
    EXPECT_EQ(plays("OnDestroy"), 2);      // a further hit plays it again
    EXPECT_EQ(stats().capsulesBroken, 1);  // but it broke once
    EXPECT_EQ(stats().hits, 2);

    // The run has to be in play before the touch, because the contact is expected to turn OnGame
    // into Win. A grid cell does this as well as the player's body.
    data->SetGameState(Tarvok::Main::GameStates::OnGame);
    capsule.OnContact(*cell);
    EXPECT_EQ(data->GameState(), Tarvok::Main::GameStates::Win);
    EXPECT_EQ(data->LastLevel(), 1);
    // A run touches a capsule with several colliders, so more contacts can follow the winning one.
    // LastLevel staying at 1 shows that the level is not completed a second time.
    capsule.OnContact(player->object());  // later contacts change nothing
    EXPECT_EQ(data->LastLevel(), 1);
}

// Adds a finish line at z = 100 to the base scene, built from a JSON record per test. The capsule
// area sits at the finish's own origin, so local z values in these tests are distances past the
// line and world z is 100 more.
struct FinishScene : TrackScene {
    Finish* finish = nullptr;
    Object* flag = nullptr;
    platform::SplinePath* track = nullptr;

    void build(const char* json) {
        auto& lib = engine.templates();
        Object& capsule = lib.create("Capsule");
        capsule.addComponent<FinishCapsule>();
        Object& gun = lib.create("Gun");
        Object& showcase = lib.create("Showcase");
        (void)gun, (void)showcase;

        Object& env = scene.createObject("Environment");
        track = &env.addComponent<platform::SplinePath>();
        // The middle point starts away from the axis at (1, 2, 400). The finish rewrites this
        // point, so the tests can tell all three coordinates were replaced.
        track->setPoints({platform::SplinePoint::at({0, 0, 0}),
                          platform::SplinePoint::at({1, 2, 400}),
                          platform::SplinePoint::at({0, 0, 500})});
        env.addComponent<Enviroment>().MapSpline = Ref<platform::SplinePath>(track);

        Object& f = scene.createObject("Finish");
        f.node().setPosition({0, 0, 100});
        // The finish stays inactive until its references and record are set, because it lays out
        // its rows when it starts. Values loaded after the step below would come too late for the
        // layout.
        f.setActive(false);
        finish = &f.addComponent<Finish>();
        Object& area = scene.createObject("CapsuleArea", &f);
        flag = &scene.createObject("Flag", &f);
        // The x of -3 and the z of 1 are the authored place. Later checks use them to see that a
        // saved score moves the flag along z alone, and that no score leaves it here.
        flag->node().setLocalPosition({-3, 0, 1});
        finish->CapsuleArea = Ref<Object>(area);
        finish->HighScoreFlag = Ref<Object>(*flag);
        finish->Capsule = Ref<Object>(capsule);
        finish->finishGunPrefab = Ref<Object>(lib.find("Gun"));
        finish->WeaponShowcase = Ref<Object>(lib.find("Showcase"));
        // A failed ASSERT returns from build() but not from the test that called it. The finish
        // would then still be inactive, and the test's own checks would run against an empty area.
        ASSERT_EQ(finish->LoadParameters(json), "");
        f.setActive(true);
        step();
    }
    // Capsules come back in the order they were built, three to a row, so index 3 * row + column
    // picks one: caps[59] is row 19, column 2.
    std::vector<FinishCapsule*> capsules() const {
        return finish->CapsuleArea->getComponentsInChildren<FinishCapsule>();
    }
};

TEST_F(FinishScene, LaysOutRowsOfThreeWithTheGunAndShowcaseBehind) {
    build("{}");
    auto caps = capsules();
    ASSERT_EQ(caps.size(), 60u);
    EXPECT_EQ(caps[0]->node().localPosition(), Vec3(-2, 0, 15));
    // Row 19 stands at 15 + 19 * 7 = 148, and column 2 is the right one of -2, 0 and 2.
    EXPECT_EQ(caps[59]->node().localPosition(), Vec3(2, 0, 148));
    EXPECT_EQ(caps[3 * 12]->HP, 1805.0f);
    // The hit points drop from 1805 in row 12 to 18 in row 13. That is how the step table works,
    // not a slip in the layout; the rules test lists the whole sequence.
    EXPECT_EQ(caps[3 * 13]->HP, 18.0f);
    Object& area = *finish->CapsuleArea;
    // The last child stands one spacing behind the last row, at 15 + 20 * 7 = 155. It must be
    // created after the capsules for this index to find it.
    EXPECT_EQ(area.child(area.childCount() - 1).node().localPosition(), Vec3(0, 3.66f, 155));
    // The track now ends on the z axis level with the showcase (100 + 155 + 10).
    platform::SplinePoint end = track->getPoint(1, platform::SplineSpace::World);
    EXPECT_EQ(end.position, Vec3(0, 0, 265));
    // Just the middle point is moved; the authored last point keeps its place.
    EXPECT_EQ(track->getPoint(2).position, Vec3(0, 0, 500));
}

TEST_F(FinishScene, LengthZeroLeavesOnlyTheGunAndShowcase) {
    build(R"({"Length": 0})");
    EXPECT_TRUE(capsules().empty());
    // With no rows the end is the initial position itself, 15, so the first child is already one
    // of the two objects behind the rows. The track point follows at 100 + 15 + 10 = 125.
    EXPECT_EQ(finish->CapsuleArea->child(0).node().localPosition(), Vec3(0, 3.66f, 15));
    EXPECT_EQ(track->getPoint(1, platform::SplineSpace::World).position.z, 125.0f);
}

// An absurd Length builds 200 rows; the gun, the showcase and the track's end stand behind
// those rows, not behind the rows asked for.
TEST_F(FinishScene, ACappedLengthPutsTheGunShowcaseAndTrackEndBehindTheRowsBuilt) {
    build(R"({"Length": 1000000})");
    EXPECT_EQ(capsules().size(), 600u);
    Object& area = *finish->CapsuleArea;
    // 200 rows give 15 + 200 * 7 = 1415, and the track point lies at 100 + 1415 + 10 = 1525. Using
    // the requested million here would put both some seven million units away.
    EXPECT_EQ(area.child(area.childCount() - 1).node().localPosition(), Vec3(0, 3.66f, 1415));
    EXPECT_EQ(track->getPoint(1, platform::SplineSpace::World).position, Vec3(0, 0, 1525));
}

// Past the last row without touching a capsule (here the capsules have no collider at all),
// the run still ends there, as a capsule contact ends it.
TEST_F(FinishScene, APlayerPastTheLastRowEndsTheRun) {
    build(R"({"Length": 2})");  // rows at 115 and 122 in the world
    data->SetGameState(Tarvok::Main::GameStates::OnGame);
    // The last row is at 100 + 15 + 7 = 122. Standing exactly on it does not end the run, since a
    // capsule there could still be touched; the test needs a position beyond it, such as 122.1.
    player->node().setPosition({1, 0, 122});
    step();
    EXPECT_EQ(data->GameState(), Tarvok::Main::GameStates::OnGame);
    player->node().setPosition({1, 0, 122.1f});
    step();
    EXPECT_EQ(data->GameState(), Tarvok::Main::GameStates::Win);
    EXPECT_EQ(player->StateName(), std::string("Die"));
    EXPECT_EQ(data->LastLevel(), 1);
}

TEST_F(FinishScene, HighScoreMovesOnlyForAStrictlyLongerRun) {
    // The score has to be in the store before build(), because the flag is placed when the finish
    // starts.
    engine.store().setFloat("HighScore", 40.0f);
    build(R"({"Length": 1})");
    EXPECT_EQ(flag->node().localPosition(), Vec3(-3, 0, 40));  // placed at the saved score

    player->node().setPosition({0, 0, 140});  // exactly 40 past the finish
    finish->startRoutine(finish->HighScoreRoutine(1.0f));
    // The routine was asked to take one second, and 70 frames are about 1.17 seconds, so it is
    // over by now. A distance equal to the record changes neither the score nor the flag.
    step(70);
    EXPECT_EQ(data->HighScore(), 40.0f);
    EXPECT_EQ(flag->node().localPosition(), Vec3(-3, 0, 40));

    player->node().setPosition({0, 0, 152.5f});
    // The part up to the routine's first wait runs inside startRoutine, so the flag is already 5
    // units up at the new distance, 152.5 - 100 = 52.5, without a frame in between.
    finish->startRoutine(finish->HighScoreRoutine(1.0f));
    EXPECT_EQ(flag->node().localPosition(), Vec3(-3, 5, 52.5f));  // drops from above
    step(30);
    EXPECT_GT(flag->node().localPosition().y, 0.0f);
    // Together with the 30 frames above this again makes 70, past the one second drop. The flag
    // has landed exactly at y = 0 and the new score is set.
    step(40);
    EXPECT_EQ(data->HighScore(), 52.5f);
    EXPECT_EQ(flag->node().localPosition(), Vec3(-3, 0, 52.5f));
}

TEST_F(FinishScene, NoSavedScoreLeavesTheAuthoredFlag) {
    build(R"({"Length": 1})");
    EXPECT_EQ(flag->node().localPosition(), Vec3(-3, 0, 1));
}

struct GateScene : TrackScene {
    // Builds a whole gate by hand at z = 20: trigger box, container, model with labels and frame,
    // and eight planks. Everything is wired up and the record loaded while the object is inactive,
    // so the gate starts with complete data. Callers still need a step() before they look at it.
    MultiplierGate& gate(float x, const char* json, bool withPath = false) {
        Object& g = scene.createObject("Gate");
        g.node().setPosition({x, 0, 20});
        g.setActive(false);
        auto& gate = g.addComponent<MultiplierGate>();
        auto& box = g.addComponent<platform::BoxCollider>();
        box.setTrigger(true);
        box.setSize({2.6f, 3, 0.4f});
        gate.Collider = Ref<platform::BoxCollider>(box);
        Object& container = scene.createObject("GateContainer", &g);
        gate.GateContainer = Ref<Object>(container);
        Object& model = scene.createObject("Model", &container);
        auto& view = model.addComponent<Gate>();
        Object& value = scene.createObject("Value", &model);
        view.Text_Value = Ref<platform::TextLabel>(value.addComponent<platform::TextLabel>());
        Object& type = scene.createObject("Type", &model);
        view.Text_Type = Ref<platform::TextLabel>(type.addComponent<platform::TextLabel>());
        view.GateMeshRenderer =
            Ref<platform::MeshRenderer>(model.addComponent<platform::MeshRenderer>());
        for (int i = 0; i < 8; ++i)
            gate.WoodenPlanks.emplace_back(scene.createObject("Plank", &container));
        if (withPath) {
            // The path begins as a child of the gate that follows it. Left there it would move
            // along with the gate, so the gate has to detach it; the moving gate test checks this.
            auto& path = scene.createObject("Path", &g).addComponent<platform::SplinePath>();
            auto& follower = g.addComponent<platform::SplineFollower>();
            follower.spline = Ref<platform::SplinePath>(path);
            follower.followSpeed = 2.0f;
            gate.PathFollower = Ref<platform::SplineFollower>(follower);
        }
        // This has to be EXPECT and not ASSERT, as ASSERT returns without a value and the function
        // returns a reference.
        EXPECT_EQ(gate.LoadParameters(json), "");
        g.setActive(true);
        return gate;
    }
    // Looks the Gate up on each call instead of keeping a pointer, since a gate may swap its model
    // for a variant.
    static std::string text(MultiplierGate& g) {
        return g.getComponentInChildren<Gate>()->Text_Value->text;
    }
    static int shownPlanks(MultiplierGate& g) {
        int n = 0;
        for (auto& p : g.WoodenPlanks)
            n += p && p->activeSelf();
        return n;
    }
};

TEST_F(GateScene, PlanksTakeTheHitsBeforeTheValue) {
    auto& g = gate(0, R"({"value": 5, "valueClamp": 10, "HP": 3})");
    step();
    EXPECT_EQ(shownPlanks(g), 3);
    // Damage 2 takes two of the three planks, and those leave the list as well as the gate: 8 - 2
    // = 6 entries, of which one is visible and five were hidden from the start.
    g.OnBulletHit(bullet(2));  // planks 2 and 1 fly off
    EXPECT_EQ(g.Data.HP, 1);
    EXPECT_EQ(g.WoodenPlanks.size(), 6u);
    EXPECT_EQ(shownPlanks(g), 1);
    auto flying = scene.findObjectsOfType<platform::Rigidbody>();
    ASSERT_EQ(flying.size(), 2u);  // they fly off, then go 2 s later
    EXPECT_GT(flying[0]->velocity().y, 0.0f);
    EXPECT_EQ(flying[0]->getComponent<platform::MeshCollider>()->points().size(), 8u);
    step(130);
    EXPECT_TRUE(scene.findObjectsOfType<platform::Rigidbody>().empty());
    // One plank is left against a damage of 2. The surplus of 1 is dropped and not passed on, so
    // the value is still 5 after this hit.
    g.OnBulletHit(bullet(2));  // the last plank; the value stays
    EXPECT_EQ(g.Data.HP, 0);
    EXPECT_EQ(g.Data.value, 5.0f);
    g.OnBulletHit(bullet(2));
    EXPECT_EQ(g.Data.value, 7.0f);
    EXPECT_EQ(text(g), "+7");
    // 7 + 9 would be 16, and the clamp holds it at 10. All four bullets count as hits, including
    // the two that met planks.
    g.OnBulletHit(bullet(9));
    EXPECT_EQ(text(g), "+10");
    EXPECT_EQ(stats().hits, 4);
}

// The planks shown are the first HP of them; none at an HP of 0 or below, where hits already
// move the value (a negative HP used to leave all eight up); the list is left alone when HP
// asks for more planks than there are.
TEST_F(GateScene, PlanksShownFollowHP) {
    const struct {
        int hp, shown;
    } cases[] = {{-3, 0}, {-1, 0}, {0, 0}, {1, 1}, {5, 5}, {8, 8}, {9, 8}};
    for (const auto& c : cases) {
        // The JSON text is a temporary, which lives until the end of this full expression. gate()
        // has finished loading from the pointer by then and must not keep it.
        auto& g = gate(
            0,
            ("{\"value\": 2, \"valueClamp\": 10, \"HP\": " + std::to_string(c.hp) + "}").c_str());
        step();
        EXPECT_EQ(shownPlanks(g), c.shown) << "HP " << c.hp;
        // Above 0 a hit would go to the planks, so the value check below applies to gates without
        // any.
        if (c.hp > 0) continue;
        g.OnBulletHit(bullet(1));
        EXPECT_EQ(g.Data.value, 3.0f) << "HP " << c.hp;
        EXPECT_EQ(shownPlanks(g), 0) << "HP " << c.hp;
    }
}

TEST_F(GateScene, ColourAndLabelsFollowTheValue) {
    auto& g = gate(0, R"({"Type": 0, "value": 0, "valueClamp": 10})");
    step();
    Gate* view = g.getComponentInChildren<Gate>();
    EXPECT_EQ(view->Text_Type->text, "FIRE RATE");
    EXPECT_EQ(text(g), "0");
    EXPECT_EQ(view->GateMeshRenderer->material().getColor("_BASE_COLOR").r, 168.0f / 255.0f);
    g.OnBulletHit(bullet(2.6f));
    EXPECT_EQ(text(g), "+3");
    EXPECT_EQ(view->GateMeshRenderer->material().getColor("_BASE_COLOR").g, 168.0f / 255.0f);
}

TEST_F(GateScene, PassingGrantsTheValueAndSinksTheNeighbours) {
    auto& left = gate(-1.5f, R"({"value": -4, "valueClamp": 10})");
    auto& right = gate(1.5f, R"({"value": 20, "valueClamp": 30})");
    // The right gate is 3 units from the left one, a pair the player passes between. This one is
    // 13.5 units away and has to stay, although it shares the same z.
    auto& far = gate(12.0f, R"({"value": 20, "valueClamp": 30})");
    step();
    const float before = player->fireRateMultiplier();
    left.OnPlayerHit(player->object());
    // A fire rate value counts in fiftieths: -4 lowers the multiplier by 0.08. The neighbour sinks
    // without paying out its 20, which would have added 0.4.
    EXPECT_NEAR(player->fireRateMultiplier() - before, -4.0f / 50.0f, 1e-6f);
    EXPECT_TRUE(left.sinking());
    EXPECT_TRUE(right.sinking());
    EXPECT_FALSE(far.sinking());

    left.OnPlayerHit(*cell);  // a grid cell's contact before the collider goes grants again
    EXPECT_NEAR(player->fireRateMultiplier() - before, -8.0f / 50.0f, 1e-6f);
    step(30);
    EXPECT_FALSE(left.Collider->enabled());
    EXPECT_FALSE(right.Collider->enabled());
    EXPECT_NEAR(left.GateContainer->node().localPosition().y, -3.0f, 0.2f);
    // The second contact granted the value again but must not start a second sink, which would
    // take the container below -3.
    EXPECT_GE(left.GateContainer->node().localPosition().y, -3.0f);  // sinks once, 3 units
}

// Two gates side by side are a choice: the worse one, shot, climbs only to one below the
// better (which keeps climbing when shot), and a gate elsewhere stays free. Passing one
// counts the pair for the report, and as reversed only when the order did turn.
TEST_F(GateScene, AShotGateStaysBelowTheBetterGateBesideIt) {
    auto& worse = gate(-1.5f, R"({"value": -4, "valueClamp": 40})");
    auto& better = gate(1.5f, R"({"value": 10, "valueClamp": 40})");
    auto& alone = gate(12.0f, R"({"value": -4, "valueClamp": 40})");
    step();
    for (int i = 0; i < 10; ++i) {
        worse.OnBulletHit(bullet(5));
        alone.OnBulletHit(bullet(5));
    }
    EXPECT_EQ(worse.Data.value, 9.0f);
    EXPECT_EQ(text(worse), "+9");
    EXPECT_EQ(alone.Data.value, 40.0f);
    better.OnBulletHit(bullet(5));
    EXPECT_EQ(better.Data.value, 15.0f);  // the better side is never held back
    worse.OnBulletHit(bullet(5));
    EXPECT_EQ(worse.Data.value, 14.0f);

    worse.OnPlayerHit(player->object());
    worse.OnPlayerHit(*cell);  // a second contact of the same pass counts nothing more
    EXPECT_EQ(stats().gatePairs, 1);
    EXPECT_EQ(stats().gatePairsFlipped, 0);

    auto& low = gate(-1.5f, R"({"value": 2, "valueClamp": 40})");
    auto& high = gate(1.5f, R"({"value": 6, "valueClamp": 40})");
    low.object().node().setPosition({-1.5f, 0, 40});
    high.object().node().setPosition({1.5f, 0, 40});
    step();
    low.Data.value = 8;  // turned by something other than hits
    high.OnPlayerHit(player->object());
    EXPECT_EQ(stats().gatePairs, 2);
    EXPECT_EQ(stats().gatePairsFlipped, 1);
}

TEST_F(GateScene, OtherTypesSinkButGrantNothing) {
    auto& g = gate(0, R"({"Type": 1, "value": 9, "valueClamp": 10})");
    step();
    const float before = player->fireRateMultiplier();
    // Had 9 been granted as fire rate, the multiplier would have risen by 9 / 50 = 0.18.
    g.OnPlayerHit(player->object());
    EXPECT_EQ(player->fireRateMultiplier(), before);
    EXPECT_TRUE(g.sinking());
    EXPECT_EQ(g.getComponentInChildren<Gate>()->Text_Type->text, "RANGE");
}

TEST_F(GateScene, VariantsReplaceTheModelOrReportAndKeepIt) {
    auto& lib = engine.templates();
    auto items = std::make_shared<Items>();
    for (const char* name : {"Variant A", "Variant B"}) {
        Object& v = lib.create(name);
        v.addComponent<Gate>();
        // The frame must be a stored object, like the variant it belongs to, and not a live one in
        // the scene. Its scale of (3, 4, 1) is what the collider is expected to take over.
        Object& frame = engine.scene().createStoredObject("Frame", &v);
        frame.addComponent<platform::MeshRenderer>();
        frame.node().setLocalScale({3, 4, 1});
        items->List.emplace_back(v);
    }
    auto& g = gate(2, R"({"value": 1})");
    // The gate is already active here, yet the list is still in time, because the model is swapped
    // during the first frame that follows.
    g.GateVariants = items;
    step();
    Object& shown = g.GateContainer->child(0);
    EXPECT_EQ(shown.name(), "Variant A");
    EXPECT_EQ(g.Collider->size(), Vec3(3, 4, 1));
    EXPECT_EQ(g.Collider->center(), Vec3(0, 0, 0));

    // The two variants have the indices 0 and 1, so 2 has no entry. The gate must then keep its
    // own model and log the message, which is compared with the exact text checked below.
    engine.remoteConfig().loadText(R"({"GateVariant": 2})");  // one past the end
    auto& kept = gate(0, R"({"value": 1})");
    kept.GateVariants = items;
    step();
    EXPECT_EQ(kept.GateContainer->child(0).name(), "Model");
    EXPECT_TRUE(engine.log().contains("Gate Variant listesinde eleman yok"));
}

TEST_F(GateScene, AMovingGateFollowsItsPathWhichStaysPut) {
    // Both points differ in x alone, so the path is a straight line of 4 units and the gate is
    // halfway along it after a second.
    auto& g = gate(0, R"({"value": 1, "CanMove": true, "SplinePoints": [
        {"position": {"x": 0, "y": 0, "z": 0}, "tangent2": {"x": 0, "y": 0, "z": 0}},
        {"position": {"x": 4, "y": 0, "z": 0}, "tangent": {"x": 4, "y": 0, "z": 0}}]})",
                   true);
    step(60);  // 2 units a second for one second
    platform::SplinePath* path = g.PathFollower->spline.get();
    ASSERT_NE(path, nullptr);
    EXPECT_FALSE(path->object().isChildOf(g.object()));
    EXPECT_NEAR(g.node().position().x, 2.0f, 0.1f);
    // The gate has moved 2 units by now. The far point is still at 4; as a child of the gate the
    // path would have been carried on to about 6.
    EXPECT_EQ(path->getPoint(1, platform::SplineSpace::World).position, Vec3(4, 0, 20));

    g.OnPlayerHit(player->object());  // a sinking gate stops following
    const float x = g.node().position().x;
    step(30);
    // An exact comparison is right here: a stopped follower no longer writes the position, so not
    // even rounding may change it.
    EXPECT_EQ(g.node().position().x, x);
}

TEST_F(TrackScene, HealthBarDrainsATenthAFrameAndStopsBelowZero) {
    Object& o = scene.createObject("Bar");
    auto& mesh = o.addComponent<platform::SkinnedRenderer>();
    mesh.addBlendShape("Bar", 0.25f);
    auto& bar = o.addComponent<HealthBarHelper>();
    bar.skinnedMesh = Ref<platform::SkinnedRenderer>(mesh);
    bar.gateBarMultiplier = 4.0f;  // overwritten with 10 at start
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        // The first step covers both the start and the first drain, so the weight goes 0.25, 0.15,
        // 0.05, -0.05. The check comes before the subtraction, which lets the last step pass 0 by
        // up to a tenth.
        step();
        seen.push_back(mesh.blendShapeWeight(0));
    }
    EXPECT_EQ(bar.gateBarMultiplier, 10.0f);
    EXPECT_NEAR(seen[0], 0.15f, 1e-5f);
    EXPECT_NEAR(seen[1], 0.05f, 1e-5f);
    EXPECT_NEAR(seen[2], -0.05f, 1e-5f);  // slightly below 0, then left alone
    EXPECT_NEAR(seen[3], -0.05f, 1e-5f);
}

}  // namespace
