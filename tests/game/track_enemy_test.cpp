// Enemies on a small hand-made scene, built from the game's own enemy template: health by
// level, hits and the kill, the money, the rag doll, running, the player contact and the
// sinkings, at several frame rates where time matters.
#include <gtest/gtest.h>

#include <cmath>

#include "../platform/support/quiet_engine.hpp"
#include "content/game_templates.hpp"
#include "content/track/enemy_rig.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "core/main/level_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/store/settings_store.hpp"
#include "player/player_sm.hpp"
#include "track/enemy_controller.hpp"
#include "track/track_stats.hpp"
#include "weapon/grid_controller.hpp"
#include "weapon/projectile.hpp"

using namespace Tarvok::Runner;
using platform::Object;
using platform::Vec3;
using Tarvok::Main::CORE;
using Tarvok::Main::GameStates;

namespace {

// Counts the destruction of the object it sits on.
struct DestroyProbe : platform::ComponentOf<DestroyProbe> {
    // Points at a counter in the test, which must outlive the object. A test can still read the
    // count when the enemy itself is gone.
    int* count = nullptr;
    void onDestroy() override {
        if (count) ++*count;
    }
};

// A scene in play with one player at the origin and no level loaded. Tests add enemies by hand and
// advance time with step(), so each moment they check is a known number of frames away.
struct EnemyScene {
    platform::Engine engine;
    platform::Scene& scene = engine.scene();
    float dt;
    Tarvok::Main::GameData* data = nullptr;
    PlayerSM* player = nullptr;
    Object* cell = nullptr;

    explicit EnemyScene(float fps = 60.0f, int32_t lastLevel = 0)
        : engine(testing_support::quietConfig()), dt(1.0f / fps) {
        // Written before GameData exists, so the level is in the store by the time anything looks
        // for it. A test picks the level, and with it the enemies' extra health, through
        // lastLevel.
        engine.store().setInt("LastLevel", lastLevel);
        Tarvok::Content::LoadGameTemplates(engine, TARVOK_SOURCE_DIR "/assets");
        data = &scene.createObject("GameData").addComponent<Tarvok::Main::GameData>();
        data->MoneyPerEnemy = 10;
        Object& lm = scene.createObject("LevelManager");
        // The object stays inactive while the component is added and set up, so the list type is
        // already in place when the object becomes active.
        lm.setActive(false);
        lm.addComponent<Tarvok::Main::LevelManager>().LevelListType =
            Tarvok::Main::LevelListTypes::DataAssetList;  // no level
        lm.setActive(true);
        Object& p = scene.createObject("Player");
        player = &p.addComponent<PlayerSM>();
        player->speed = 4.0f;
        // A child of the player with its own grid controller: the second thing an enemy can run
        // into, besides the body.
        cell = &scene.createObject("Cell", &p);
        cell->addComponent<GridController>();
        step();
        data->SetGameState(GameStates::OnGame);
    }
    // The body of a destructor runs before the members are destroyed, so CORE lets go of the
    // scene's components while the engine still exists. The next test then starts without stale
    // pointers.
    ~EnemyScene() { CORE::Clear(); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.runFrame(dt);
    }
    /// Frames that cover `seconds` of game time.
    int frames(float seconds) const { return static_cast<int>(std::lround(seconds / dt)); }

    // Sets the record before the enemy's first frame. Call step() before checking health or
    // hitting the enemy, as the level's extra health shows only after that frame. The reference
    // dies with the enemy's object.
    EnemyController& enemy(float z, float health, bool canMove = false, float x = 0.0f) {
        Object& o = scene.instantiate(*engine.templates().find("Enemy"));
        o.node().setPosition({x, 0.0f, z});
        auto& e = *o.getComponent<EnemyController>();
        e.Data.Health = health;
        e.Data.CanMove = canMove;
        return e;
    }
    // A bare projectile that is handed straight to OnBulletHit, so no flight or collision is
    // involved.
    Object& bullet(float damage) {
        Object& b = scene.createObject("Bullet");
        b.addComponent<Projectile>().damage = damage;
        return b;
    }
    TrackStats& stats() { return TrackStats::Of(scene); }
};

// Reads the text even while the label is hidden, which is how the number of a dead enemy can be
// checked.
std::string Label(EnemyController& e) {
    return e.tmp.get()->text;
}
bool LabelShown(EnemyController& e) {
    return e.tmp.get()->object().activeInHierarchy();
}

TEST(EnemyRules, LevelIncrease) {
    struct Case {
        int32_t level;
        float health;
    } cases[] = {{0, 10}, {20, 10}, {21, 15}, {25, 15}, {30, 15}, {31, 25}, {200, 25}};
    // The levels sit on both sides of each step: 20 still gives 10 and 21 gives 15, 30 still gives
    // 15 and 31 gives 25. Level 200 shows that no further step follows by then.
    for (const Case& c : cases)
        EXPECT_EQ(EnemyController::LevelHealth(10.0f, c.level), c.health) << "level " << c.level;
    EXPECT_EQ(EnemyController::HealthText(15.0f), "15");
    EXPECT_EQ(EnemyController::HealthText(-3.0f), "-3");
    // Whole numbers only, rounded up so a standing enemy never shows 0.
    EXPECT_EQ(EnemyController::HealthText(29.5f), "30");
    EXPECT_EQ(EnemyController::HealthText(0.2f), "1");
}

TEST(Enemy, HealthGrowsWithTheLevelAndTheThirdHitKills) {
    EnemyScene s(60.0f, 25);
    EnemyController& e = s.enemy(10.0f, 10.0f);
    s.step();
    EXPECT_EQ(e.currentHealth, 15.0f);
    EXPECT_EQ(Label(e), "15");

    // Level 25 raises the health from 10 to 15, and three hits of 6 leave 9, 3 and -3. The last
    // value is not clamped to 0.
    const char* shown[] = {"9", "3", "-3"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(e.isDead) << "before hit " << i + 1;
        // Each hit needs a new bullet, because the enemy spends the one it is given.
        Object& b = s.bullet(6.0f);
        e.OnBulletHit(b);
        EXPECT_EQ(Label(e), shown[i]);
        EXPECT_TRUE(b.getComponent<Projectile>()->spent()) << "the bullet ends at the enemy";
    }
    EXPECT_TRUE(e.isDead);
    EXPECT_FALSE(LabelShown(e));
    EXPECT_EQ(s.stats().hits, 3);
    EXPECT_EQ(s.stats().enemiesKilled, 1);

    // A hit after death lowers the hidden number but kills (and pays) nothing more.
    s.data->SetMoney(0);
    e.OnBulletHit(s.bullet(1.0f));
    EXPECT_EQ(Label(e), "-4");
    EXPECT_EQ(s.stats().enemiesKilled, 1);
    EXPECT_EQ(s.data->Money(), 0);

    // A bullet another target already used up deals nothing.
    Object& used = s.bullet(50.0f);
    // Spent before the enemy sees it: none of its 50 damage may arrive, and the health stays at
    // the -4 left by the hit before.
    used.getComponent<Projectile>()->Destroy();
    e.OnBulletHit(used);
    EXPECT_EQ(e.currentHealth, -4.0f);
}

TEST(Enemy, AKillPaysFivePlusMoneyPerEnemyAndSavesIt) {
    EnemyScene s;
    s.data->SetMoney(100);
    // Puts 100 in the store, so the 115 read back later can come only from the kill's own save.
    s.data->SaveMoney();
    EnemyController& e = s.enemy(10.0f, 1.0f);
    s.step();
    // Damage equal to the health leaves exactly 0, and that already kills. The pay is 5 plus the
    // 10 set in EnemyScene, so 100 becomes 115.
    e.TakeHit(1.0f);
    EXPECT_EQ(s.data->Money(), 115);
    EXPECT_EQ(s.engine.store().getInt("Money", 0), 115);
    // The money effect stands 1.5 above the enemy for 5 s.
    Object* fx = nullptr;
    for (Object* o : s.scene.roots())
        if (o->name() == "Enemy Money Effect") fx = o;
    ASSERT_NE(fx, nullptr);
    EXPECT_NEAR(fx->node().position().y, 1.5f, 0.05f);
    s.step(s.frames(5.1f));
    // Looks the effect up by name again, since fx may point at a destroyed object by now.
    bool left = false;
    for (Object* o : s.scene.roots())
        left = left || o->name() == "Enemy Money Effect";
    EXPECT_FALSE(left);
}

TEST(Enemy, DiesIntoARagDollThrownForward) {
    EnemyScene s;
    EnemyController& e = s.enemy(10.0f, 2.0f);
    s.step(3);
    auto bodies = e.object().getComponentsInChildren<platform::Rigidbody>(true);
    ASSERT_GE(bodies.size(), 6u);  // head, body, two arms, two legs
    for (auto* b : bodies)
        EXPECT_TRUE(b->isKinematic);
    // A collider must be on exactly when its object carries the EnemyController. After the kill
    // the same loop expects the reverse, so the capsule gives way to the limbs' colliders.
    for (auto* c : e.object().getComponentsInChildren<platform::Collider>(true))
        EXPECT_EQ(c->enabled(), c->object().getComponent<EnemyController>() != nullptr)
            << "only the capsule on the enemy's own object is on while it lives";

    std::vector<float> startZ;
    for (auto* b : bodies)
        startZ.push_back(b->node().position().z);
    // The switch to the rag doll happens inside this call: bodies, colliders and animator are
    // checked before another frame runs.
    e.TakeHit(2.0f);
    for (auto* b : bodies)
        EXPECT_FALSE(b->isKinematic);
    for (auto* c : e.object().getComponentsInChildren<platform::Collider>(true))
        EXPECT_EQ(c->enabled(), c->object().getComponent<EnemyController>() == nullptr);
    EXPECT_FALSE(e.anim.get()->enabled());

    s.step(s.frames(0.2f));
    // Moving 1.5 units in 0.2 s takes an average of more than 7.5 units a second, far more than a
    // body would drift by just falling over.
    for (size_t i = 0; i < bodies.size(); ++i)
        EXPECT_GT(bodies[i]->node().position().z, startZ[i] + 1.5f)
            << bodies[i]->object().name() << " flies forward";
}

TEST(Enemy, GreysFadesAndGoesAfterTwoAndAHalfSeconds) {
    EnemyScene s;
    EnemyController& e = s.enemy(10.0f, 1.0f);
    s.step();
    int destroyed = 0;
    e.object().addComponent<DestroyProbe>().count = &destroyed;
    platform::SkinnedRenderer* body = e.mr.get();
    e.TakeHit(1.0f);
    // About 1 s after the kill the body is grey but still opaque. The next waits lead to about 2
    // s, inside the fade, and 2.6 s, just past the end.
    s.step(s.frames(1.0f) + 1);
    EXPECT_NEAR(body->material().color.r, 0.5f, 0.02f);
    EXPECT_EQ(body->material().color.a, 1.0f);
    s.step(s.frames(1.0f));  // half into the fade
    EXPECT_GT(body->material().color.a, 0.05f);
    EXPECT_LT(body->material().color.a, 0.9f);
    // Every part of the figure wears the body's colour.
    auto* rig = e.object().getComponent<Tarvok::Content::EnemyRig>();
    ASSERT_FALSE(rig->skin.empty());
    EXPECT_EQ(rig->skin.front().get()->material().color.a, body->material().color.a);
    s.step(s.frames(0.6f));
    // The enemy is gone here, so only the counter may be read; e, body and rig no longer point at
    // anything.
    EXPECT_EQ(destroyed, 1);
}

TEST(Enemy, BlinksWhiteAndBackAndSkipsABlinkWhileOneRuns) {
    EnemyScene s;
    EnemyController& e = s.enemy(10.0f, 100.0f);
    s.step();
    platform::Material& m = e.mr.get()->material();
    // A copy of the colour, while m is a reference that follows the blink.
    const platform::Color rest = m.color;
    e.TakeHit(1.0f);
    const platform::TweenHandle first = e.blinkTween;
    s.step(s.frames(0.1f));
    EXPECT_GT(m.color.g, 0.9f);  // white
    // This hit lands while the enemy is white. A second blink started now could take white for the
    // colour to return to; the unchanged handle shows that none was started.
    e.TakeHit(1.0f);
    EXPECT_EQ(e.blinkTween, first);
    s.step(s.frames(0.15f));
    EXPECT_EQ(m.color, rest);
    EXPECT_TRUE(e.blinkTween.empty());
}

TEST(Enemy, StartsRunningOnceWhenThePlayerIsNear) {
    EnemyScene s;
    // Both enemies stand 25 units from the player, which is too far to start running. They differ
    // only in whether they may move.
    EnemyController& runner = s.enemy(25.0f, 5.0f, true, -2.0f);
    EnemyController& stander = s.enemy(25.0f, 5.0f, false, 2.0f);
    s.step(5);
    EXPECT_FALSE(runner.isMoving);
    EXPECT_FALSE(runner.follower.get()->follow);

    s.player->node().setPosition({0, 0, 6.0f});  // 19 units behind both
    s.step();
    EXPECT_TRUE(runner.isMoving);
    EXPECT_TRUE(runner.follower.get()->follow);
    // The animator reports its new state a frame after the run has begun.
    s.step();
    EXPECT_EQ(runner.anim.get()->state(), "Running");
    const float z = runner.node().position().z;
    s.step(s.frames(0.5f));
    EXPECT_LT(runner.node().position().z, z - 1.0f) << "runs at the player";

    // May not move: counts as moving all the same, and the check is not tried again.
    EXPECT_TRUE(stander.isMoving);
    EXPECT_FALSE(stander.follower.get()->follow);
    EXPECT_EQ(stander.anim.get()->state(), "Idle");
    // Permission given late changes nothing: isMoving is already set, so the start is not tried
    // again and the enemy keeps its exact place.
    stander.SetCanMove(true);
    s.step(5);
    EXPECT_FALSE(stander.follower.get()->follow);
    EXPECT_EQ(stander.node().position().z, 25.0f);
}

TEST(Enemy, RunningVisiblySwingsTheLimbs) {
    EnemyScene s;
    // Allowed to move but 50 units away, so it stands still until the test calls Move() itself.
    EnemyController& e = s.enemy(50.0f, 5.0f, true);
    auto* rig = e.object().getComponent<Tarvok::Content::EnemyRig>();
    auto swing = [&](int frames) {
        float most = 0.0f;
        for (int i = 0; i < frames; ++i) {
            s.step();
            const platform::Quat q = rig->leftLeg.get()->node().localRotation();
            // Half the rotation's angle has the cosine w, so w = 0.966 means about 30 degrees. The
            // absolute value is taken because q and -q are the same rotation, and the cap at 1
            // keeps a rounding error from making acos return NaN.
            most = std::max(most, 2.0f * std::acos(std::min(std::abs(q.w), 1.0f)));
        }
        return glm::degrees(most);
    };
    EXPECT_LT(swing(60), 1.0f) << "legs still while standing";
    e.Move();
    EXPECT_GT(swing(60), 30.0f) << "strides while running";
}

TEST(Enemy, BodyAndCellContactsToppleTwiceAndTheEnemySinksAtOnce) {
    EnemyScene s;
    EnemyController& e = s.enemy(10.0f, 5.0f);
    s.step();
    e.OnPlayerHit(s.player->object());
    // Long enough for the speed to climb back from -4, so the -4 after the next contact must come
    // from a new knock-back.
    s.step(s.frames(0.3f));
    EXPECT_GT(s.player->speed, -4.0f);  // recovering from the first knock-back
    e.OnPlayerHit(*s.cell);             // the grid cell restarts it
    EXPECT_EQ(s.player->speed, -4.0f);
    e.OnPlayerHit(s.bullet(1.0f));  // not the player
    EXPECT_EQ(s.stats().enemyTopples, 2);
    EXPECT_LT(e.node().position().y, 0.0f);  // already on its way down
    // Frames 18 and 17 add up to about 0.58 s since the first touch. Had the cell's contact
    // restarted the sinking at 0.3 s, the enemy would still be there. The scene is searched
    // because e may be destroyed.
    s.step(s.frames(0.25f) + 2);             // 0.5 s after the first touch
    EXPECT_EQ(s.scene.findObjectOfType<EnemyController>(), nullptr);
}

TEST(Enemy, APassedEnemySinksAfterHalfASecondAndIsGoneAfterOneAtEveryFrameRate) {
    for (float fps : {25.0f, 60.0f, 120.0f}) {
        SCOPED_TRACE(fps);
        EnemyScene s(fps);
        // About 3 units ahead of the player is already close enough to count as passed.
        EnemyController& e = s.enemy(3.0f, 5.0f);
        int destroyed = 0;
        e.object().addComponent<DestroyProbe>().count = &destroyed;
        s.step();  // the check fires in this frame
        EXPECT_TRUE(e.sinking());
        // At 60 frames a second the checks fall after 27, 45, 56 and 61 frames. The enemy is still
        // level at 0.45 s, below the ground at 0.75 s, present just before 0.95 s and gone just
        // after 1 s.
        s.step(s.frames(0.45f) - 1);
        EXPECT_EQ(e.node().position().y, 0.0f);
        s.step(s.frames(0.3f));
        EXPECT_LT(e.node().position().y, 0.0f);
        s.step(s.frames(0.2f) - 1);  // 0.95 s
        EXPECT_EQ(destroyed, 0);
        s.step(s.frames(0.05f) + 2);
        EXPECT_EQ(destroyed, 1);
    }
}

TEST(Enemy, ADeadEnemyThePlayerPassesIsDestroyedOnceByTheSinking) {
    EnemyScene s;
    EnemyController& e = s.enemy(10.0f, 1.0f);
    s.step();
    int destroyed = 0;
    e.object().addComponent<DestroyProbe>().count = &destroyed;
    // The kill starts the fade and passing the enemy starts the sinking, so two removals are under
    // way. The sinking ends first, and the fade must not destroy the object again.
    e.TakeHit(1.0f);
    s.step();
    s.player->node().setPosition({0, 0, 8.0f});  // passed: the enemy sinks, alive or not
    s.step(s.frames(1.1f));
    EXPECT_EQ(destroyed, 1);
    // Brings the time since the kill to about 3.1 s, well past the 2.5 s at which a fading enemy
    // goes.
    s.step(s.frames(2.0f));  // the fade would have ended by now
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(s.stats().enemiesKilled, 1);
}

TEST(Enemy, OutOfPlayNeitherRunsNorSinks) {
    EnemyScene s;
    s.data->SetGameState(GameStates::Win);
    // Near enough to run and to sink, and allowed to move, so only the game state can hold it
    // back. In play it would have been gone after 1 s, well before the check at 1.5 s.
    EnemyController& e = s.enemy(2.0f, 5.0f, true);
    s.step(s.frames(1.5f));
    EXPECT_FALSE(e.isMoving);
    EXPECT_FALSE(e.sinking());
    EXPECT_EQ(e.node().position(), Vec3(0, 0, 2.0f));
}

TEST(Enemy, LevelRecordLoadsPresentKeysOnly) {
    // Records can be read by a component that sits on no object. LoadParameters returns the
    // problem as text, and an empty text means success.
    EnemyController e;
    EXPECT_EQ(e.LoadParameters(R"({"Health": 12})"), "");
    EXPECT_EQ(e.Health(), 12.0f);
    EXPECT_FALSE(e.CanMove());
    EXPECT_EQ(e.LoadParameters(R"({"CanMove": true})"), "");
    EXPECT_EQ(e.Health(), 12.0f);
    // A value of the wrong type is reported and the old one is kept.
    EXPECT_NE(e.LoadParameters(R"({"Health": "lots"})"), "");
    EXPECT_EQ(e.Health(), 12.0f);
    EnemyController back;
    // The record written by SaveParameters carries both fields, though e got them from two
    // separate loads.
    EXPECT_EQ(back.LoadParameters(e.SaveParameters()), "");
    EXPECT_EQ(back.Health(), 12.0f);
    EXPECT_TRUE(back.CanMove());
}

}  // namespace
