// Bouncing barriers on a small hand-made scene: how they slide and bounce, the bounds they
// keep, and what a contact with the player does.
#include <gtest/gtest.h>

#include <cmath>

#include "../platform/support/quiet_engine.hpp"
#include "core/main/core.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "player/player_sm.hpp"
#include "track/bouncing_barrier.hpp"
#include "track/track_stats.hpp"
#include "weapon/grid_controller.hpp"
#include "weapon/projectile.hpp"

using namespace Tarvok::Runner;
using platform::Object;

namespace {

struct BarrierScene : ::testing::Test {
    platform::Engine engine{testing_support::quietConfig()};
    platform::Scene& scene = engine.scene();

    void TearDown() override { Tarvok::Main::CORE::Clear(); }
    void step(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.runFrame(1.0f / 60.0f);
    }
    BouncingBarrier& barrier(float x, float sweep, float speed) {
        Object& o = scene.createObject("Barrier");
        o.node().setLocalPosition({x, 0.0f, 10.0f});
        auto& b = o.addComponent<BouncingBarrier>();
        b.Data.Sweep = sweep;
        b.Data.Speed = speed;
        return b;
    }
};

TEST_F(BarrierScene, SlidesOutAndBackWithinItsBounds) {
    struct Case {
        float sweep, speed;
        int frames;
        float x;  // placed at 1
    } const cases[] = {
        {4.0f, 2.0f, 60, 3.0f},    // half way out
        {4.0f, 2.0f, 120, 5.0f},   // at the end of the sweep
        {4.0f, 2.0f, 180, 3.0f},   // bounced, on the way back
        {4.0f, 2.0f, 240, 1.0f},   // home again
        {-4.0f, 2.0f, 60, -1.0f},  // a negative sweep goes the other way
        {4.0f, 0.0f, 120, 1.0f},   // still
        {4.0f, 20.0f, 60, 3.0f},   // too fast: slides at the fastest, 6 units a second
        {9.0f, 6.0f, 60, 7.0f},    // too wide: turns at 6
        {2.0f, -3.0f, 60, 1.0f},   // backwards: stands still
    };
    for (const Case& c : cases) {
        BouncingBarrier& b = barrier(1.0f, c.sweep, c.speed);
        step(1);  // started, one frame on
        const float predicted = b.XIn(static_cast<float>(c.frames - 1) / 60.0f);
        step(c.frames - 1);
        EXPECT_NEAR(b.node().position().x, c.x, 1e-3f) << c.sweep << " " << c.speed;
        EXPECT_NEAR(predicted, c.x, 1e-3f) << "prediction, " << c.sweep << " " << c.speed;
        scene.destroy(b.object());
        step(1);
    }
}

TEST_F(BarrierScene, KnocksThePlayerBackOnceAndIsSpent) {
    Object& p = scene.createObject("Player");
    auto& player = p.addComponent<PlayerSM>();
    player.speed = 4.0f;
    Object& cell = scene.createObject("Cell", &p);
    cell.addComponent<GridController>();
    BouncingBarrier& b = barrier(0.0f, 4.0f, 2.0f);
    engine.templates().create("Burst");
    auto& f = scene.createObject("OnHit", &b.object()).addComponent<platform::FeedbackPlayer>();
    platform::FeedbackStep burst;
    burst.kind = platform::FeedbackKind::SpawnTemplate;
    burst.templateName = "Burst";
    f.steps.push_back(burst);
    b.OnHitMMF = platform::Ref<platform::FeedbackPlayer>(f);
    step(1);

    Object& bullet = scene.createObject("Bullet");
    bullet.addComponent<Projectile>().damage = 5.0f;
    b.OnPlayerHit(bullet);  // cannot be shot down
    EXPECT_FALSE(b.spent());

    b.OnPlayerHit(cell);  // a grid cell is the player too
    EXPECT_TRUE(b.spent());
    EXPECT_LT(player.speed, 0.0f);
    b.OnPlayerHit(p);  // spent: nothing more
    EXPECT_EQ(TrackStats::Of(scene).barrierHits, 1);
    int bursts = 0;
    for (Object* o : scene.roots())
        bursts += o->name() == "Burst";
    EXPECT_EQ(bursts, 1);

    const float x = b.node().position().x;
    step(30);
    EXPECT_EQ(b.node().position().x, x);  // a spent barrier stops
}

}  // namespace
