// Components resting while out of the view's reach: they stand still far away, wake in their
// place in the update order once the camera comes within its far clip, and nothing sleeps
// without a camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/animator.hpp"
#include "platform/engine/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/far_sleep.hpp"
#include "platform/scene/scene.hpp"
#include "platform/spline/spline_follower.hpp"
#include "support/stepped_engine.hpp"

using namespace platform;
using testing_support::kFrame;
using testing_support::makeEngine;

namespace {

/// Notes its updates; sleeps while far.
class Walker : public ComponentOf<Walker> {
public:
    std::vector<std::string>* journal = nullptr;
    void update() override {
        if (engine().farSleep().sleepIfFar(*this)) return;
        journal->push_back(object().name());
    }
};

struct Track {
    std::vector<std::string> journal;
    Engine e = makeEngine();
    Camera* camera = nullptr;

    Walker& walker(const std::string& name, float z) {
        Object& o = e.scene().createObject(name);
        o.node().setPosition({0, 0, z});
        auto& w = o.addComponent<Walker>();
        w.journal = &journal;
        return w;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            e.runFrame(kFrame);
    }
};

}  // namespace

TEST(FarSleep, FarThingsStandStillAndWakeInTheirPlaceWhenTheViewComes) {
    Track t;
    Object& cam = t.e.scene().createObject("Camera");
    t.camera = &cam.addComponent<Camera>();
    t.camera->farClip = 100.0f;
    t.walker("near", 10);
    t.walker("far", 300);
    t.walker("near too", 50);
    // A sliding gate and an animator far away, and the same pair near.
    auto slider = [&](const std::string& name, float z) -> Object& {
        Object& o = t.e.scene().createObject(name);
        o.node().setPosition({0, 0, z});
        Object& path = t.e.scene().createObject(name + " path");
        auto& spline = path.addComponent<SplinePath>();
        spline.setPoints({SplinePoint::at({0, 0, z}), SplinePoint::at({10, 0, z})});
        auto& f = o.addComponent<SplineFollower>();
        f.spline = Ref<SplinePath>(spline);
        f.follow = true;
        f.applyRotation = false;
        f.sleepsWhenFar = true;
        o.addComponent<Animator>().sleepsWhenFar = true;
        return o;
    };
    Object& farGate = slider("far gate", 300);
    Object& nearGate = slider("near gate", 20);

    t.frames(30);
    EXPECT_EQ(std::count(t.journal.begin(), t.journal.end(), "far"), 0);
    EXPECT_EQ(std::count(t.journal.begin(), t.journal.end(), "near"), 30);
    EXPECT_FLOAT_EQ(farGate.node().position().x, 0.0f) << "a far gate stands still";
    EXPECT_GT(nearGate.node().position().x, 0.1f);
    EXPECT_EQ(farGate.getComponent<Animator>()->stateTime(), 0.0f);
    EXPECT_NEAR(nearGate.getComponent<Animator>()->stateTime(), 30 * kFrame, 1e-4f);
    EXPECT_EQ(t.e.farSleep().sleeping(), 3u);

    // The view comes within reach: they wake that frame, the walker in its creation order.
    cam.node().setPosition({0, 0, 250});
    t.journal.clear();
    t.frames(1);
    EXPECT_EQ(t.journal, (std::vector<std::string>{"far"}))
        << "the near ones are now out of reach behind the camera";
    EXPECT_GT(farGate.node().position().x, 0.0f);
    EXPECT_GT(farGate.getComponent<Animator>()->stateTime(), 0.0f);

    cam.node().setPosition({0, 0, 40});
    t.journal.clear();
    t.frames(1);
    EXPECT_EQ(t.journal, (std::vector<std::string>{"near", "near too"}));
    t.journal.clear();
    t.camera->farClip = 400.0f;
    t.frames(1);
    EXPECT_EQ(t.journal, (std::vector<std::string>{"near", "far", "near too"}))
        << "all in reach, in the order they were made";
}

TEST(FarSleep, WithoutACameraNothingIsFarAndSleepersWake) {
    Track t;
    Object& cam = t.e.scene().createObject("Camera");
    cam.addComponent<Camera>().farClip = 100.0f;
    Walker& far = t.walker("far", 5000);
    t.frames(2);
    EXPECT_TRUE(t.journal.empty());
    t.e.scene().destroy(cam);
    t.frames(2);  // the camera goes at the end of the first
    EXPECT_EQ(t.journal, (std::vector<std::string>{"far"}));
    EXPECT_EQ(t.e.farSleep().sleeping(), 0u);
    // A sleeper destroyed while asleep is simply forgotten.
    Object& cam2 = t.e.scene().createObject("Camera");
    cam2.addComponent<Camera>().farClip = 100.0f;
    t.frames(1);
    t.e.scene().destroy(far.object());
    t.frames(1);
    cam2.node().setPosition({0, 0, 4990});
    t.journal.clear();
    t.frames(2);
    EXPECT_TRUE(t.journal.empty());
    EXPECT_EQ(t.e.farSleep().sleeping(), 0u);
}

// A reach out of all proportion, or a place that is not a number, neither hangs the frame nor
// loses a sleeper.
TEST(FarSleep, HugeReachesAndPlacesAreSafe) {
    Track t;
    Object& cam = t.e.scene().createObject("Camera");
    auto& camera = cam.addComponent<Camera>();
    camera.farClip = 100.0f;
    t.walker("far", 5000);
    t.walker("very far", 3e37f);
    t.frames(2);
    EXPECT_TRUE(t.journal.empty());
    EXPECT_EQ(t.e.farSleep().sleeping(), 2u);
    camera.farClip = 1e38f;
    t.frames(1);
    EXPECT_EQ(t.journal, (std::vector<std::string>{"far", "very far"}));
    EXPECT_EQ(t.e.farSleep().sleeping(), 0u);
}
