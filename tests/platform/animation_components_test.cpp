// Animator triggers and states, navigation agents, held visual effects.
#include <gtest/gtest.h>

#include "platform/animation/animator.hpp"
#include "platform/animation/nav_agent.hpp"
#include "platform/animation/visual_effect.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"

using namespace platform;

namespace {
class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() : engine(EngineConfig{.echoLog = false}) {}
    Engine engine;
};
}  // namespace

TEST_F(AnimationTest, TriggerSwitchesStateOnceAndOnlyWhileEnabled) {
    Animator& anim = engine.scene().createObject("enemy").addComponent<Animator>();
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
    agent.setDestination({3, 0, 0});
    engine.runFrame(0.5f);
    EXPECT_FLOAT_EQ(o.node().position().x, 2.0f);
    EXPECT_NEAR(o.node().forward().x, 1.0f, 1e-5f);
    engine.runFrame(0.5f);
    EXPECT_FLOAT_EQ(o.node().position().x, 3.0f);  // no overshoot
    EXPECT_TRUE(agent.arrived());

    agent.setDestination({3, 0, 10});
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
    EXPECT_EQ(fx.playCount(), 2u);
}
