// Feedback players: steps run in order of their delays, on the right targets, and leave
// nothing off its rest value when played repeatedly.
#include <gtest/gtest.h>

#include "platform/engine/engine.hpp"
#include "platform/feedback/feedback_player.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/text_label.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "support/quiet_engine.hpp"

using namespace platform;

namespace {

// An eighth of a second is exact in binary, so frame times add up without rounding: two frames
// make 0.25 and four make 0.5, the delays and durations used below.
constexpr float kFrame = 0.125f;

// The engine is built first, in the initialiser list, because the host and its player are made in
// its scene. Both pointers are borrowed from that scene, so a test that destroyed the host would
// leave them dangling.
class FeedbackTest : public ::testing::Test {
protected:
    FeedbackTest() : engine(testing_support::quietConfig()) {
        host = &engine.scene().createObject("Hit");
        player = &host->addComponent<FeedbackPlayer>();
        engine.runFrame(kFrame);  // started
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.runFrame(kFrame);
    }
    // The defaults give a step that starts at once and lasts two frames. The target stays unset,
    // which makes the player act on its own object, and fields that matter to one kind only are
    // filled in by the test.
    static FeedbackStep step(FeedbackKind kind, float delay = 0.0f, float duration = 0.25f) {
        FeedbackStep s;
        s.kind = kind;
        s.delay = delay;
        s.duration = duration;
        return s;
    }
    Engine engine;
    Object* host;
    FeedbackPlayer* player;
};

}  // namespace

TEST_F(FeedbackTest, StepsRunAtTheirDelaysAndThePlayEndsAfterTheLongest) {
    FeedbackStep sound = step(FeedbackKind::PlaySound);
    sound.sound = "hit";
    sound.gain = 0.5f;
    // The list is not in order of delay, and its last step does not start last. The haptic would
    // end at 0.35 and the punch at 0.5, so the play is still running after two frames and over
    // after four.
    player->steps = {sound, step(FeedbackKind::Haptic, 0.25f, 0.1f),
                     step(FeedbackKind::PunchScale, 0.0f, 0.5f)};
    player->playAt({0, 0, 0}, 2.0f);
    ASSERT_EQ(engine.audio().played().size(), 1u);           // at once, inside the call
    EXPECT_FLOAT_EQ(engine.audio().played()[0].gain, 1.0f);  // gain times intensity
    EXPECT_TRUE(engine.audio().pulses().empty());
    frames(1);
    EXPECT_TRUE(engine.audio().pulses().empty());
    frames(1);
    EXPECT_EQ(engine.audio().pulses().size(), 1u);
    EXPECT_TRUE(player->isPlaying());
    frames(2);
    EXPECT_FALSE(player->isPlaying());
    // The comparison is exact: the punch has to put the rest scale back, not merely come close to
    // it.
    EXPECT_EQ(host->node().localScale(), Vec3(1.0f));
}

TEST_F(FeedbackTest, ReplayingDuringAPunchOrFlashLeavesNoDrift) {
    Renderer& r = host->addComponent<Renderer>();
    r.material().color = {0.2f, 0.4f, 0.6f, 1.0f};
    FeedbackStep punch = step(FeedbackKind::PunchPosition, 0.0f, 0.5f);
    punch.amount = {0, 1, 0};
    FeedbackStep flash = step(FeedbackKind::FlashColor, 0.0f, 0.5f);
    flash.color = Color::white();
    player->steps = {punch, flash};
    host->node().setPosition({3, 0, 0});
    // Each play starts 0.125 into a punch of 0.5, while the object is displaced and the colour is
    // changed. Taking those values as the new rest would add an error with each round.
    for (int i = 0; i < 5; ++i) {
        player->play();
        frames(1);  // well inside the punch and the flash
    }
    // Shows that the punch really moves the object, without which the checks for drift would pass
    // on a player that does nothing.
    EXPECT_NE(host->node().position(), Vec3(3, 0, 0));
    frames(8);
    EXPECT_EQ(host->node().position(), Vec3(3, 0, 0));
    EXPECT_EQ(r.material().color, (Color{0.2f, 0.4f, 0.6f, 1.0f}));
}

TEST_F(FeedbackTest, ShowHideDestroyAndTargetsOtherThanItsOwnObject) {
    Object& a = engine.scene().createObject("a");
    Object& b = engine.scene().createObject("b");
    FeedbackStep hide = step(FeedbackKind::SetActive);
    hide.target = &a;
    hide.active = false;
    FeedbackStep kill = step(FeedbackKind::Destroy, 0.25f);
    kill.target = &b;
    player->steps = {hide, kill};
    player->play();
    EXPECT_FALSE(a.activeSelf());
    // The reference turns false once its object is gone, so it can be asked after the second
    // frame, when b itself may no longer be touched.
    Ref<Object> bRef(b);
    frames(1);
    EXPECT_TRUE(bRef);
    frames(1);
    EXPECT_FALSE(bRef);
}

TEST_F(FeedbackTest, SpawnsATemplateAtThePlayPositionForItsTime) {
    engine.templates().create("Sparks");
    FeedbackStep spawn = step(FeedbackKind::SpawnTemplate, 0.0f, 0.25f);
    spawn.templateName = "Sparks";
    spawn.offset = {0, 1, 0};
    // Differs from the good step only in its name, so the warning in the log comes from the
    // lookup, and the step before it must still spawn.
    FeedbackStep missing = spawn;
    missing.templateName = "Nope";
    player->steps = {spawn, missing};
    player->playAt({4, 0, 0});
    Object* sparks = engine.scene().find("Sparks");
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->node().position(), Vec3(4, 1, 0));
    EXPECT_TRUE(engine.log().contains("Nope"));
    Ref<Object> ref(sparks);
    // Three frames make 0.375, past the 0.25 that the step gives the spawned object to live.
    frames(3);
    EXPECT_FALSE(ref);
}

TEST_F(FeedbackTest, FloatingTextRisesFadesAndGoes) {
    FeedbackStep text = step(FeedbackKind::FloatingText, 0.0f, 0.5f);
    text.text = "+10";
    text.rise = 2.0f;
    player->steps = {text};
    player->playAt({1, 1, 1});
    Object* o = engine.scene().find("FloatingText");
    ASSERT_NE(o, nullptr);
    TextLabel* label = o->getComponent<TextLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "+10");
    Ref<Object> ref(o);
    // Half of the 0.5 has passed here, so the label must be above its starting height of 1 and
    // partly faded; two more frames use up the rest.
    frames(2);
    EXPECT_GT(o->node().position().y, 1.0f);
    EXPECT_LT(label->color.a, 1.0f);
    frames(2);
    EXPECT_FALSE(ref);
}

TEST_F(FeedbackTest, CopyRemapsStepTargetsIntoTheCopy) {
    Object& root = engine.scene().createObject("gate");
    Object& body = engine.scene().createObject("body", &root);
    auto& fb = root.addComponent<FeedbackPlayer>();
    FeedbackStep punch = step(FeedbackKind::PunchScale);
    punch.target = &body;
    fb.steps = {punch};
    Object& copy = engine.scene().instantiate(root);
    auto* copied = copy.getComponent<FeedbackPlayer>();
    ASSERT_NE(copied, nullptr);
    // A target inside the copied tree must become its counterpart there, or playing the copy would
    // punch the original's body.
    EXPECT_EQ(copied->steps[0].target.get(), copy.findChild("body"));
}

TEST_F(FeedbackTest, InactivePlayerDoesNothingAndDeactivationDropsPendingSteps) {
    player->steps = {step(FeedbackKind::Haptic, 0.25f)};
    player->play();
    host->setActive(false);
    // The haptic was due after two frames; four leave it ample time to fire if deactivation had
    // kept it pending.
    frames(4);
    EXPECT_TRUE(engine.audio().pulses().empty());
    player->play();
    EXPECT_FALSE(player->isPlaying());
}
