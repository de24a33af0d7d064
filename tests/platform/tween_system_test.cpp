// Tweens driven by hand with exact frame times (binary fractions, so sums are exact).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/scene.hpp"
#include "platform/tween/tween_system.hpp"
#include "support/quiet_engine.hpp"

using namespace platform;

namespace {

// Eight frames make one second: a tween of 1.0 ends on frame 8, one of 0.5 on frame 4 and one of
// 0.25 on frame 2. The frame counts in the tests below rest on this.
constexpr float kFrame = 0.125f;

// GoogleTest builds a new fixture for each test, so each starts with its own engine, an empty
// tween list and a time scale nobody has changed.
class TweenTest : public ::testing::Test {
protected:
    TweenTest() : engine(testing_support::quietConfig()) {}
    // Runs whole engine frames and not just the tween system, so objects marked for destruction
    // are also removed along the way.
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            engine.runFrame(dt);
    }
    TweenSystem& tweens() { return engine.tweens(); }
    // The position is in world space. For an object without a parent, as made here, it is the
    // local position too.
    Object& make(const char* name, const Vec3& at = Vec3(0.0f)) {
        Object& o = engine.scene().createObject(name);
        o.node().setPosition(at);
        return o;
    }

    Engine engine;
};

// The tolerance is absolute and applies to each component by itself. Passing 0 asks for exact
// equality.
void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Relies on the curves being numbered from 0 without gaps and on InOutBack being the last; a
    // curve added after it would not be visited.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBack); ++i) {
        auto e = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(applyEase(e, 0.0f), 0.0f) << i;
        EXPECT_FLOAT_EQ(applyEase(e, 1.0f), 1.0f) << i;
        // Progress outside 0 to 1 is clamped before the curve is applied: -3 gives the value at 0,
        // and 7 gives the value at 1.
        EXPECT_FLOAT_EQ(applyEase(e, -3.0f), 0.0f) << i;
        EXPECT_FLOAT_EQ(applyEase(e, 7.0f), 1.0f) << i;
    }
}

TEST(Ease, ShapesOfTheFamilies) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Worked by hand: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, InOutQuad at 0.25 is 2 * 0.0625 =
    // 0.125, and InOutCubic at 0.25 is 4 * 0.015625 = 0.0625.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.5f, 0.5f},      {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(applyEase(c.ease, c.t), c.expected, 1e-6f) << static_cast<int>(c.ease);
    // The back curves pass the ends: below 0 early (in), above 1 late (out).
    EXPECT_LT(applyEase(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(applyEase(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_LT(applyEase(Ease::InOutBack, 0.1f), 0.0f);
    EXPECT_GT(applyEase(Ease::InOutBack, 0.9f), 1.0f);
}

// Every kind: still running one frame before its end, exactly at its end value on the frame
// that reaches the duration, and linear progress halfway.
TEST_F(TweenTest, EachKindReachesItsEndValueOnTime) {
    // `start` creates the tween and hands back its handle, so the loop can set the ease in one
    // place. `read` packs whatever the tween changes into a Vec3, so that one comparison serves
    // positions, directions, colours and single floats.
    struct Case {
        const char* name;
        std::function<TweenHandle(TweenSystem&, Object&, Renderer&)> start;
        std::function<Vec3(Object&, Renderer&)> read;
        Vec3 half;
        Vec3 end;
    };
    auto pos = [](Object& o, Renderer&) { return o.node().position(); };
    auto local = [](Object& o, Renderer&) { return o.node().localPosition(); };
    auto scl = [](Object& o, Renderer&) { return o.node().localScale(); };
    // Rotations are judged by where they send the up axis, which avoids comparing quaternions,
    // where q and -q are the same rotation.
    auto up = [](Object& o, Renderer&) { return o.node().up(); };
    // Alpha is left out here; the fade case reads it separately.
    auto rgb = [](Object&, Renderer& r) {
        const Color& c = r.material().color;
        return Vec3(c.r, c.g, c.b);
    };
    const Case cases[] = {
        {"move",
         [](auto& t, auto& o, auto&) {
             // From world (2, 2, 2), halfway is the mean of start and end: (2+4)/2 = 3, (2+8)/2 =
             // 5, (2-4)/2 = -1.
             return t.move(o, {4, 8, -4}, 1.0f);
         },
         pos,
         {3, 5, -1},
         {4, 8, -4}},
        {"moveX",
         [](auto& t, auto& o, auto&) { return t.moveX(o, 6, 1.0f); },
         pos,
         {4, 2, 2},
         {6, 2, 2}},
        {"moveY",
         [](auto& t, auto& o, auto&) { return t.moveY(o, 6, 1.0f); },
         pos,
         {2, 4, 2},
         {2, 6, 2}},
        {"moveZ",
         [](auto& t, auto& o, auto&) { return t.moveZ(o, -2, 1.0f); },
         pos,
         {2, 2, 0},
         {2, 2, -2}},
        // The object sits under a parent at (10, 0, 0): local and world differ.
        {"moveLocal",
         [](auto& t, auto& o, auto&) {
             // Starts from the local (-8, 2, 2). Aiming at the origin in local space ends at world
             // (10, 0, 0), so a mix-up of the two spaces would show.
             return t.moveLocal(o, {0, 0, 0}, 1.0f);
         },
         local,
         {-4, 1, 1},
         {0, 0, 0}},
        {"moveLocalX",
         [](auto& t, auto& o, auto&) { return t.moveLocalX(o, 0, 1.0f); },
         local,
         {-4, 2, 2},
         {0, 2, 2}},
        {"moveLocalY",
         [](auto& t, auto& o, auto&) { return t.moveLocalY(o, 0, 1.0f); },
         local,
         {-8, 1, 2},
         {-8, 0, 2}},
        {"moveLocalZ",
         [](auto& t, auto& o, auto&) { return t.moveLocalZ(o, 4, 1.0f); },
         local,
         {-8, 2, 3},
         {-8, 2, 4}},
        {"scale",
         [](auto& t, auto& o, auto&) {
             return t.scale(o, {3, 0, 1}, 1.0f);
         },
         scl,
         {2, 0.5f, 1},
         {3, 0, 1}},
        {"rotate",
         [](auto& t, auto& o, auto&) {
             // A quarter turn about Z takes up to -X. Halfway it is 45 degrees, where both
             // components have the size 0.7071.
             return t.rotate(o, fromEuler({0, 0, 90}), 1.0f);
         },
         up,
         {-0.70710678f, 0.70710678f, 0},
         {-1, 0, 0}},
        {"rotateLocal",
         [](auto& t, auto& o, auto&) {
             return t.rotateLocal(o, fromEuler({90, 0, 0}), 1.0f);
         },
         up,
         {0, 0.70710678f, 0.70710678f},
         {0, 0, 1}},
        {"color",
         [](auto& t, auto&, auto& r) {
             // The half value follows from a renderer that starts white: (1+0)/2 = 0.5 and
             // (1+0.5)/2 = 0.75, while blue stays at 1.
             return t.color(r, {0, 0.5f, 1, 1}, 1.0f);
         },
         rgb,
         {0.5f, 0.75f, 1},
         {0, 0.5f, 1}},
        {"materialColor (main)",
         [](auto& t, auto&, auto& r) {
             // This property name reaches the material's main colour, so the result is read from
             // `color` like in the case before.
             return t.materialColor(r, "_BaseColor", {0, 0, 0, 1}, 1.0f);
         },
         rgb,
         {0.5f, 0.5f, 0.5f},
         {0, 0, 0}},
        {"materialColor",
         [](auto& t, auto&, auto& r) {
             // Any other name is a property of its own, which the loop below sets to white first.
             return t.materialColor(r, "_Bottom", {0, 0, 0, 1}, 1.0f);
         },
         [](Object&, Renderer& r) {
             Color c = r.material().getColor("_Bottom");
             return Vec3(c.r, c.g, c.a);
         },
         {0.5f, 0.5f, 1},
         {0, 0, 1}},
        {"materialFloat",
         [](auto& t, auto&, auto& r) { return t.materialFloat(r, "_Fill", 8.0f, 1.0f); },
         [](Object&, Renderer& r) { return Vec3(r.material().getFloat("_Fill"), 0, 0); },
         {5, 0, 0},
         {8, 0, 0}},
        {"fade",
         [](auto& t, auto&, auto& r) { return t.fade(r, 0.0f, 1.0f); },
         [](Object&, Renderer& r) { return Vec3(r.material().color.a, 0, 0); },
         {0.5f, 0, 0},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& parent = make("parent", {10, 0, 0});
        Object& o = make("o");
        o.setParent(&parent, false);
        // Local -8 under a parent at x = 10 gives world x = 2. Local and world values differ in x,
        // so the move cases can tell the two spaces apart.
        o.node().setLocalPosition({-8, 2, 2});  // world (2, 2, 2)
        Renderer& r = o.addComponent<Renderer>();
        // The named properties need known start values: 2 going to 8 passes 5 halfway.
        r.material().setFloat("_Fill", 2.0f);
        r.material().setColor("_Bottom", {1, 1, 1, 1});
        // The ease is set after the tween exists but before a frame has run, so it covers the
        // whole way. Linear makes the halfway value the plain mean.
        TweenHandle h = c.start(tweens(), o, r).ease(Ease::Linear);
        frames(4);
        expectNear(c.read(o, r), c.half);
        // Seven frames are 0.875 of the second, so the tween must still be running. The eighth
        // brings the sum to exactly 1.0 and must finish it in that same frame.
        frames(3);
        EXPECT_TRUE(h.isRunning());
        frames(1);
        EXPECT_FALSE(h.isRunning());
        expectNear(c.read(o, r), c.end);
        engine.scene().destroyImmediate(parent);
    }
}

TEST_F(TweenTest, DefaultEaseIsTheDocumentedOne) {
    Object& o = make("o");
    // No ease is chosen here. Moving from 0 to 1 makes the position equal to the eased progress,
    // so it can be compared with the curve directly.
    tweens().moveX(o, 1.0f, 1.0f);
    frames(4);
    EXPECT_NEAR(o.node().position().x, applyEase(kDefaultEase, 0.5f), 1e-5f);
}

TEST_F(TweenTest, JumpPeaksAtItsPowerAndLandsOnTheEndPoint) {
    Object& o = make("o", {0, 1, 0});
    // The arguments after the end point are the height, the number of hops and the duration. The
    // height adds to the path: 1 + 2 = 3 at the top.
    TweenHandle h = tweens().jump(o, {4, 1, 0}, 2.0f, 1, 1.0f).ease(Ease::Linear);
    float peak = 0.0f;
    for (int i = 0; i < 8; ++i) {
        frames(1);
        peak = std::max(peak, o.node().position().y);
        if (i == 3) expectNear(o.node().position(), {2, 3, 0});  // the top, halfway
    }
    EXPECT_FALSE(h.isRunning());
    EXPECT_FLOAT_EQ(peak, 3.0f);
    expectNear(o.node().position(), {4, 1, 0});

    // Two hops touch down in the middle and peak at a quarter and three quarters.
    Object& b = make("b");
    // Each of the two hops takes half a second. After two frames the first is at its top, with y =
    // 1 and a quarter of the 8 units covered; after four it touches down at z = 4.
    tweens().jumpLocal(b, {0, 0, 8}, 1.0f, 2, 1.0f).ease(Ease::Linear);
    frames(2);
    expectNear(b.node().localPosition(), {0, 1, 2});
    frames(2);
    expectNear(b.node().localPosition(), {0, 0, 4});
    frames(4);
    expectNear(b.node().localPosition(), {0, 0, 8});
}

TEST_F(TweenTest, PunchesSwingOutAndReturnToTheStart) {
    Object& o = make("o", {1, 2, 3});
    o.node().setLocalScale(Vec3(2.0f));
    o.node().setLocalEulerAngles({0, 30, 0});
    const Quat rest = o.node().localRotation();
    // Three punches run on one object at once, on position, scale and rotation, so each must leave
    // the other two alone and return to its own start.
    tweens().punchPosition(o, {0, 1, 0}, 1.0f, 1, 1.0f).ease(Ease::Linear);
    tweens().punchScale(o, Vec3(0.5f), 1.0f, 4, 0.0f).ease(Ease::Linear);
    tweens().punchRotation(o, {0, 0, 40}, 1.0f).ease(Ease::Linear);
    // Both extremes begin on the far side of the expected values, so the first sample replaces
    // them.
    float maxY = 0.0f;
    float minScale = 10.0f;
    for (int i = 0; i < 64; ++i) {
        // Finer frames than usual, to sample close to the peak of the swing. 64 steps of 1/64
        // still add up to exactly one second, so the punches end on the last one.
        engine.runFrame(1.0f / 64.0f);
        maxY = std::max(maxY, o.node().position().y);
        minScale = std::min(minScale, o.node().localScale().x);
    }
    // One swing reaches the full punch; with elasticity 0 the scale never dips below rest.
    EXPECT_NEAR(maxY, 3.0f, 1e-3f);
    EXPECT_GE(minScale, 2.0f - 1e-5f);
    EXPECT_EQ(tweens().runningCount(), 0u);
    expectNear(o.node().position(), {1, 2, 3});
    expectNear(o.node().localScale(), Vec3(2.0f));
    // The absolute value is needed because q and -q are the same rotation and give a dot product
    // of 1 and -1.
    EXPECT_NEAR(std::abs(glm::dot(o.node().localRotation(), rest)), 1.0f, 1e-5f);
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndSettles) {
    Object& o = make("o", {5, 0, 0});
    // The strength is a limit per axis, and an axis with strength 0 must not move at all.
    tweens().shakePosition(o, {1, 0.5f, 0}, 1.0f, 10).ease(Ease::Linear);
    bool moved = false;
    for (int i = 0; i < 64; ++i) {
        engine.runFrame(1.0f / 64.0f);
        Vec3 off = o.node().position() - Vec3(5, 0, 0);
        EXPECT_LE(std::abs(off.x), 1.0f + 1e-5f);
        EXPECT_LE(std::abs(off.y), 0.5f + 1e-5f);
        EXPECT_FLOAT_EQ(off.z, 0.0f);
        // Without this, a shake that never moved the object would pass the limits above.
        moved = moved || glm::length(off) > 0.05f;
    }
    EXPECT_TRUE(moved);
    expectNear(o.node().position(), {5, 0, 0});
}

TEST_F(TweenTest, RotateByTurnsEveryDegree) {
    // A rotation *to* 360 degrees is no turn at all; a turn *by* 360 passes through 180.
    Object& o = make("o");
    // At 360 degrees a second, two frames turn by 90. Start and end orientation are equal, so only
    // the positions in between show that a turn took place.
    TweenHandle h = tweens().rotateBy(o, {0, 0, 360}, 1.0f).ease(Ease::Linear);
    frames(2);
    expectNear(o.node().up(), {-1, 0, 0});  // 90 degrees
    frames(2);
    expectNear(o.node().up(), {0, -1, 0});  // 180 degrees
    frames(4);
    EXPECT_FALSE(h.isRunning());
    expectNear(o.node().up(), {0, 1, 0});

    Object& b = make("b");
    // Steps of more than 180 degrees have no single shortest way, so the angle itself must be what
    // is interpolated: 720 * 0.25 = 180.
    tweens().rotateBy(b, {0, 720, 0}, 1.0f).ease(Ease::Linear);
    frames(2);
    expectNear(b.node().forward(), {0, 0, -1});  // 180 of the 720 after a quarter
}

TEST_F(TweenTest, DelayedTweenStartsFromWhereTheTargetIsWhenTheDelayEnds) {
    Object& o = make("o");
    // The delay takes two frames and the move four, six in all.
    TweenHandle h = tweens().moveX(o, 10.0f, 0.5f).ease(Ease::Linear).delay(0.25f);
    frames(1);
    o.node().setPosition({6, 0, 0});  // moved by something else during the delay
    frames(1);
    EXPECT_FLOAT_EQ(o.node().position().x, 6.0f);
    // Two of four frames from 6 towards 10 give 8. A start value taken when the tween was created,
    // 0, would give 5 here.
    frames(2);
    EXPECT_FLOAT_EQ(o.node().position().x, 8.0f);
    EXPECT_TRUE(h.isRunning());
    frames(2);
    EXPECT_FALSE(h.isRunning());
    EXPECT_FLOAT_EQ(o.node().position().x, 10.0f);
}

TEST_F(TweenTest, RelativeEndValueIsAnOffsetFromTheStart) {
    Object& o = make("o", {1, 1, 1});
    // The end value is added to the start: y goes from 1 to 1 + 2 = 3, and the scale below from 1
    // to 1 + 1 = 2.
    tweens().moveLocal(o, {0, 2, 0}, 0.25f).relative();
    tweens().scale(o, Vec3(1.0f), 0.25f).relative();
    frames(2);
    expectNear(o.node().localPosition(), {1, 3, 1});
    expectNear(o.node().localScale(), Vec3(2.0f));
}

TEST_F(TweenTest, Loops) {
    Object& o = make("o");
    int completions = 0;
    // Yoyo: out and back again, ending where it began.
    TweenHandle yoyo = tweens()
                           .moveLocalY(o, 1.0f, 0.5f)
                           .ease(Ease::Linear)
                           .loops(2, LoopType::Yoyo)
                           .onComplete([&] { ++completions; });
    // A yoyo counts each direction as one loop of the full duration. Out takes frames 1 to 4 and
    // back takes 5 to 8, so frame 5 is a quarter of the way back at 0.75.
    frames(2);
    EXPECT_FLOAT_EQ(o.node().localPosition().y, 0.5f);
    frames(2);
    EXPECT_FLOAT_EQ(o.node().localPosition().y, 1.0f);
    frames(1);
    EXPECT_FLOAT_EQ(o.node().localPosition().y, 0.75f);
    frames(3);
    EXPECT_FALSE(yoyo.isRunning());
    EXPECT_FLOAT_EQ(o.node().localPosition().y, 0.0f);
    // The callback belongs to the whole tween and not to each loop.
    EXPECT_EQ(completions, 1);

    // Restart: each loop starts from the start value; three loops take three durations.
    TweenHandle restart = tweens().moveLocalX(o, 1.0f, 0.5f).ease(Ease::Linear).loops(3);
    // Four frames fill the first loop, and the fifth is a quarter into the second, which began
    // again at 0. The third loop ends on frame 12, so after 11 the tween is still running.
    frames(5);
    EXPECT_FLOAT_EQ(o.node().localPosition().x, 0.25f);
    frames(6);
    EXPECT_TRUE(restart.isRunning());
    frames(1);
    EXPECT_FALSE(restart.isRunning());
    EXPECT_FLOAT_EQ(o.node().localPosition().x, 1.0f);

    // Endless yoyo, with one frame spanning several loops: still running, on the right leg.
    TweenHandle endless =
        tweens().moveLocalZ(o, 1.0f, 0.5f).ease(Ease::Linear).loops(-1, LoopType::Yoyo);
    frames(1, 3.375f);  // six and three quarter legs: the seventh goes out, three quarters
    EXPECT_TRUE(endless.isRunning());
    EXPECT_FLOAT_EQ(o.node().localPosition().z, 0.75f);
    // Two frames add half a leg, from 6.75 to 7.25 legs: a quarter of the way back, which is the
    // same value as before but in the other direction. The next frame tells the directions apart.
    frames(2);  // past the end of the seventh: on the way back
    EXPECT_FLOAT_EQ(o.node().localPosition().z, 0.75f);
    frames(1);
    EXPECT_FLOAT_EQ(o.node().localPosition().z, 0.5f);
    // A loop count of -1 has no end of its own, so the tween runs until it is killed.
    endless.kill();
    EXPECT_FALSE(endless.isRunning());
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    Object& a = make("a");
    Object& b = make("b");
    int calls = 0;
    TweenHandle h1 = tweens().moveX(a, 8.0f, 1.0f).ease(Ease::Linear).onComplete([&] { ++calls; });
    // A quarter of the way to 8 is 2, the value the plain kill must leave behind. The two frames
    // after it would show a tween that still runs.
    frames(2);
    h1.kill();
    frames(2);
    EXPECT_FLOAT_EQ(a.node().position().x, 2.0f);  // left where it was
    EXPECT_EQ(calls, 0);

    TweenHandle h2 = tweens().moveX(a, 8.0f, 1.0f).onComplete([&] { ++calls; });
    // Completing works before a frame has run: the end value is written and the callback called
    // right away, inside kill().
    tweens().kill(h2, true);
    EXPECT_FLOAT_EQ(a.node().position().x, 8.0f);
    EXPECT_EQ(calls, 1);
    tweens().kill(h2, true);  // stale: nothing
    EXPECT_EQ(calls, 1);

    // By target: only that target's tweens; completing a yoyo lands on its start.
    tweens().moveY(a, 5.0f, 1.0f).loops(2, LoopType::Yoyo).onComplete([&] { ++calls; });
    // This second tween on the same object has no callback, so the kill below counts two tweens
    // but adds only one call.
    tweens().scale(a, Vec3(3.0f), 1.0f);
    TweenHandle other = tweens().moveY(b, 5.0f, 1.0f);
    frames(2);
    EXPECT_EQ(tweens().killTarget(a, true), 2);
    EXPECT_EQ(calls, 2);
    // The last loop of this yoyo runs back, so its final value is the start, 0, and not the 5 it
    // was given.
    EXPECT_FLOAT_EQ(a.node().position().y, 0.0f);
    expectNear(a.node().localScale(), Vec3(3.0f));
    EXPECT_TRUE(other.isRunning());
    EXPECT_EQ(tweens().killTarget(a), 0);
    EXPECT_EQ(tweens().killTarget(b), 1);
    EXPECT_EQ(tweens().runningCount(), 0u);
}

TEST_F(TweenTest, TweenOfADestroyedTargetIsDroppedWithoutCallback) {
    Object& o = make("o");
    Renderer& r = make("r").addComponent<Renderer>();
    Object& owner = make("owner");
    float value = 0.0f;
    int calls = 0;
    // One counter serves all three tweens, so a single callback from any of them shows.
    auto count = [&] { ++calls; };
    TweenHandle node = tweens().moveX(o, 1.0f, 1.0f).onComplete(count);
    TweenHandle mat = tweens().fade(r, 0.0f, 1.0f).onComplete(count);
    // A value tween works through two functions and has no object by itself. The owner passed at
    // the end ties its life to an object.
    TweenHandle val = tweens()
                          .value([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f,
                                 Ref<Object>(owner))
                          .onComplete(count);
    frames(2);
    engine.scene().destroy(o);  // deferred: gone at the end of this frame
    // Destroys the renderer alone; the object that carried it stays. The fade must end with the
    // component it works on.
    engine.scene().destroy(r);
    engine.scene().destroyImmediate(owner);
    // Taken right after the owner is gone. The setter must not be called again, or the value would
    // move on from here.
    float valueAtDestroy = value;
    // Ten frames are longer than the whole duration, so a tween that had been kept would have
    // completed and called back by now.
    frames(10);
    EXPECT_FALSE(node.isRunning());
    EXPECT_FALSE(mat.isRunning());
    EXPECT_FALSE(val.isRunning());
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(value, valueAtDestroy);
    EXPECT_EQ(tweens().runningCount(), 0u);
}

TEST_F(TweenTest, TweenOfADestroyedTargetLeavesTheObjectInItsPlaceAlone) {
    // The next object takes the destroyed one's slot and most likely its memory too.
    Object& o = make("o");
    TweenHandle h = tweens().moveX(o, 10.0f, 1.0f);
    frames(1);
    engine.scene().destroy(o);
    // The destroy is carried out within this frame, so the object made next can move into the
    // freed slot.
    frames(1);
    Object& next = make("next", Vec3(-1.0f, 0.0f, 0.0f));
    frames(3);
    EXPECT_FALSE(h.isRunning());
    // Tolerance 0, so even one small step of the old tween towards x = 10 fails.
    expectNear(next.node().position(), Vec3(-1.0f, 0.0f, 0.0f), 0.0f);
}

TEST_F(TweenTest, CompletionCallbackMayStartAndKillTweensOnTheSameTarget) {
    Object& o = make("o");
    std::vector<std::string> order;
    // Declared out here because the callback fills it in and the checks after the frames read it.
    TweenHandle second;
    TweenHandle doomed = tweens().scale(o, Vec3(5.0f), 10.0f);
    // The callbacks start and kill tweens while the system is in the middle of a frame, so its
    // list of tweens changes under the update that called them.
    tweens().moveX(o, 1.0f, 0.25f).onComplete([&] {
        order.push_back("first");
        tweens().kill(doomed);  // already advanced this frame
        // Starts from x = 1, where the first move has just ended, and takes two frames to 3. After
        // one frame it must stand at 2; had it also advanced in the frame that created it, it
        // would already be at 3.
        second = tweens().moveX(o, 3.0f, 0.25f).ease(Ease::Linear).onComplete([&] {
            order.push_back("second");
            tweens().killTarget(o);  // nothing else left: harmless
            tweens().moveY(o, 2.0f, 0.25f).onComplete([&] { order.push_back("third"); });
        });
    });
    frames(2);
    EXPECT_FLOAT_EQ(o.node().position().x, 1.0f);
    EXPECT_TRUE(second.isRunning());
    EXPECT_FALSE(doomed.isRunning());
    frames(1);
    EXPECT_FLOAT_EQ(o.node().position().x, 2.0f);  // the new tween moves from the next frame
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    // The third tween was started by the second one's callback and needs two frames of its own.
    frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_FLOAT_EQ(o.node().position().y, 2.0f);
    EXPECT_EQ(tweens().runningCount(), 0u);
}

TEST_F(TweenTest, CompletingKillOfATargetWhoseCallbackRestartsIt) {
    Object& o = make("o");
    int restarts = 0;
    // The function refers to itself, so it needs a named std::function that lives as long as the
    // tweens that call it. The limit of 3 ends the chain if the kill should keep following it.
    std::function<void()> again = [&] {
        if (++restarts < 3) tweens().moveX(o, 1.0f, 1.0f).onComplete(again);
    };
    tweens().moveX(o, 1.0f, 1.0f).onComplete(again);
    // The kill must take only the tweens that existed when it was called. If it also took the ones
    // started by the callback, it would return 3, `restarts` would be 3 and no tween would remain.
    EXPECT_EQ(tweens().killTarget(o, true), 1);  // the new tween from the callback survives
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(tweens().countTarget(Ref<Object>(o).base()), 1);
}

TEST_F(TweenTest, StaleHandleDoesNotReachTheTweenThatReusesItsSlot) {
    Object& o = make("o");
    TweenHandle old = tweens().moveX(o, 1.0f, 0.125f);
    // The first tween lasts a single frame, so its slot is free again before the next one is
    // created.
    frames(2);
    EXPECT_FALSE(old.isRunning());
    TweenHandle fresh = tweens().moveY(o, 4.0f, 1.0f);
    // Had this reached the new tween, it would have completed it, and the running check below
    // would fail.
    old.kill(true);
    // Settings on a stale handle are ignored, and the chain can still be written, since each call
    // gives back a handle.
    old.ease(Ease::InBack).delay(3.0f);
    EXPECT_TRUE(fresh.isRunning());
    // Handles that share a slot must still compare as different, so the slot number alone cannot
    // be their identity.
    EXPECT_FALSE(old == fresh);
    EXPECT_FALSE(TweenHandle().isRunning());
}

TEST_F(TweenTest, LaterTweenOfTheSameValueWins) {
    Object& o = make("o");
    tweens().moveX(o, 10.0f, 1.0f).ease(Ease::Linear);
    // Both tweens write x in each frame, and the one created later writes last. They pull to
    // opposite sides, so the sign alone tells whose value stayed.
    tweens().moveX(o, -10.0f, 1.0f).ease(Ease::Linear);
    frames(4);
    EXPECT_LT(o.node().position().x, 0.0f);
}

TEST_F(TweenTest, ScaledAndUnscaledTime) {
    Object& o = make("o");
    TweenHandle scaled = tweens().moveX(o, 1.0f, 0.5f).ease(Ease::Linear);
    TweenHandle real = tweens().moveY(o, 1.0f, 0.5f).ease(Ease::Linear).unscaled();
    // With the scale at 0 the frames still pass in real time: the unscaled tween covers two of its
    // four frames while the other stands still.
    engine.time().timeScale = 0.0f;
    frames(2);
    EXPECT_FLOAT_EQ(o.node().position().x, 0.0f);
    EXPECT_FLOAT_EQ(o.node().position().y, 0.5f);
    // At double speed, two frames give 2 * 0.125 * 2 = 0.5 of scaled time, the full duration of
    // the first tween. The unscaled one gets its remaining 0.25, so both end together.
    engine.time().timeScale = 2.0f;
    frames(2);
    EXPECT_FALSE(scaled.isRunning());
    EXPECT_FALSE(real.isRunning());
}

TEST_F(TweenTest, ValueTweensForEachType) {
    Object& owner = make("owner");
    float f = 1.0f;
    Vec2 v2(0.0f);
    Vec3 v3(0.0f);
    Color c = Color::black();
    // The start value comes from the getter: from 1 to 3 passes 2 halfway. No owner is given here,
    // only for the Vec2 tween below.
    tweens().value([&] { return f; }, [&](float x) { f = x; }, 3.0f, 0.5f).ease(Ease::Linear);
    tweens()
        .value([&] { return v2; }, [&](const Vec2& x) { v2 = x; }, Vec2(2, 4), 0.5f,
               Ref<Object>(owner))
        .ease(Ease::Linear);
    tweens().value([&] { return v3; }, [&](const Vec3& x) { v3 = x; }, Vec3(4), 0.5f);
    tweens().value([&] { return c; }, [&](const Color& x) { c = x; }, Color::white(), 0.5f);
    frames(2);
    EXPECT_FLOAT_EQ(f, 2.0f);
    EXPECT_FLOAT_EQ(v2.y, 2.0f);
    // Exactly one: the tweens without an owner do not count as belonging to this object and run on
    // to their ends.
    EXPECT_EQ(tweens().killTarget(owner), 1);
    frames(2);
    EXPECT_FLOAT_EQ(f, 3.0f);
    // Still the halfway value, since the kill did not complete the tween.
    EXPECT_FLOAT_EQ(v2.y, 2.0f);
    EXPECT_EQ(v3, Vec3(4));
    EXPECT_EQ(c, Color::white());
}

TEST_F(TweenTest, SceneLoadDropsEveryTweenWithoutCallbacks) {
    int calls = 0;
    engine.registerScene(0, [&](Engine& e) { e.scene().createObject("fresh"); });
    Object& o = make("o");
    TweenHandle h = tweens().moveX(o, 1.0f, 1.0f).onComplete([&] { ++calls; });
    // No owner here, so no destroyed object could take this tween down; the scene load itself has
    // to drop it.
    tweens().value([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).onComplete([&] { ++calls; });
    engine.loadSceneNow(0);
    // Ten frames go past the one-second duration, so a tween that survived the load would have
    // called back. `o` went with the old scene and must not be used from here on.
    frames(10);
    EXPECT_FALSE(h.isRunning());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweens().runningCount(), 0u);
}
