// Animator triggers and states, navigation agents, held visual effects.
#include <gtest/gtest.h>

#include "platform/animation/animator.hpp"
#include "platform/animation/nav_agent.hpp"
#include "platform/animation/visual_effect.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"
#include "support/quiet_engine.hpp"

using namespace platform;

namespace {
// GoogleTest builds a new fixture for each test, so objects made in one test are not part of
// another's frames.
class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() : engine(testing_support::quietConfig()) {}
    Engine engine;
};
}  // namespace

TEST_F(AnimationTest, TriggerSwitchesStateOnceAndOnlyWhileEnabled) {
    Animator& anim = engine.scene().createObject("enemy").addComponent<Animator>();
    // Each pair is a trigger name and the state it leads to. Before any trigger the animator is in
    // Idle.
    anim.transitions = {{"Running", "Run"}, {"Die", "Dead"}};
    engine.runFrame(0.125f);
    EXPECT_EQ(anim.state(), "Idle");
    EXPECT_FLOAT_EQ(anim.stateTime(), 0.125f);

    anim.setTrigger("Running");
    anim.setTrigger("Running");  // a set trigger stays one trigger
    engine.runFrame(0.125f);
    EXPECT_EQ(anim.state(), "Run");
    EXPECT_FALSE(anim.isTriggerSet("Running"));

    anim.setEnabled(false);
    // A disabled animator still stores the trigger but does not act on it in a frame.
    // consumeTrigger then reports it once and clears it, so the second call returns false.
    anim.setTrigger("Die");
    engine.runFrame(0.125f);
    EXPECT_EQ(anim.state(), "Run");
    EXPECT_TRUE(anim.consumeTrigger("Die"));
    EXPECT_FALSE(anim.consumeTrigger("Die"));

    anim.setFloat("Speed", 2.5f);
    EXPECT_FLOAT_EQ(anim.getFloat("Speed"), 2.5f);
    EXPECT_FLOAT_EQ(anim.getFloat("Missing", -1.0f), -1.0f);
}

TEST_F(AnimationTest, NavAgentWalksStraightAndStopsAtTheDestination) {
    Object& o = engine.scene().createObject("walker");
    NavAgent& agent = o.addComponent<NavAgent>();
    agent.speed = 4.0f;
    // At speed 4, half a second covers 2 of the 3 units. The second frame could cover 2 more, but
    // the step is cut to the 1 that is left.
    agent.setDestination({3, 0, 0});
    engine.runFrame(0.5f);
    EXPECT_FLOAT_EQ(o.node().position().x, 2.0f);
    EXPECT_NEAR(o.node().forward().x, 1.0f, 1e-5f);
    engine.runFrame(0.5f);
    EXPECT_FLOAT_EQ(o.node().position().x, 3.0f);  // no overshoot
    EXPECT_TRUE(agent.arrived());

    agent.setDestination({3, 0, 10});
    // The new destination is already set, so standing still comes from the agent being disabled.
    agent.setEnabled(false);
    engine.runFrame(0.5f);
    EXPECT_FLOAT_EQ(o.node().position().z, 0.0f);
}

TEST_F(AnimationTest, VisualEffectPlaysWhileActive) {
    Object& o = engine.scene().createObject("fx");
    VisualEffect& fx = o.addComponent<VisualEffect>();
    fx.effectName = "Glow";
    EXPECT_TRUE(fx.isPlaying());
    o.setActive(false);
    EXPECT_FALSE(fx.isPlaying());
    o.setActive(true);
    EXPECT_TRUE(fx.isPlaying());
    // One play from adding the component to an active object and one from switching the object on
    // again.
    EXPECT_EQ(fx.playCount(), 2u);
}

TEST_F(AnimationTest, NavAgentKeepsItsObjectOnTheWalkableArea) {
    Object& o = engine.scene().createObject("walker");
    NavAgent& agent = o.addComponent<NavAgent>();
    // The two values of each corner are x and z. Height is not limited, so y passes through
    // unchanged in each case below.
    agent.areaMin = {-2, -1};
    agent.areaMax = {3, 4};
    EXPECT_EQ(agent.keepOnArea({9, 7, 9}), Vec3(9, 7, 9)) << "no area: anywhere";
    agent.limitToArea = true;
    const struct {
        Vec3 in, out;
    } cases[] = {
        {{0, 5, 0}, {0, 5, 0}},     {{-9, 1, 2}, {-2, 1, 2}}, {{9, 1, 2}, {3, 1, 2}},
        {{1, -3, -9}, {1, -3, -1}}, {{1, 0, 9}, {1, 0, 4}},   {{-9, 0, 9}, {-2, 0, 4}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(agent.keepOnArea(c.in), c.out);
    std::swap(agent.areaMin, agent.areaMax);  // given upside down
    // Swapped corners must give the same area: x 9 is still held at 3 and z -9 at -1.
    EXPECT_EQ(agent.keepOnArea({9, 1, -9}), Vec3(3, 1, -1));

    // However the object was moved in the frame, it ends the frame on the area.
    o.node().setPosition({20, 2, 0});
    // No destination was set, so the limit must apply in the frame even when the agent has nowhere
    // to walk.
    engine.runFrame(1.0f / 60.0f);
    EXPECT_EQ(o.node().position(), Vec3(3, 2, 0));
}
