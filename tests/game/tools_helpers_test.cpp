// Tool helpers: vector shortcuts, bounds, stepped-slider precision, whole-number text,
// the spherical carry and the single-instance base.
#include <gtest/gtest.h>

#include "../platform/support/quiet_engine.hpp"
#include "platform/engine/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_image.hpp"
#include "tools/canvas.hpp"
#include "tools/info_box.hpp"
#include "tools/number_text.hpp"
#include "tools/range_step.hpp"
#include "tools/singleton.hpp"
#include "tools/transform_plus.hpp"
#include "tools/tween.hpp"

using namespace Tarvok::Extentions;
using platform::Vec3;

namespace {

// An omitted or nullopt component keeps its old value, while 0.0f counts as given: in the last
// case x becomes 0 and y stays 2.
TEST(TransformPlus, EditValuesReplacesOnlyTheGivenComponents) {
    Vec3 v{1, 2, 3};
    EXPECT_EQ(TransformPlus::EditValues(v), v);
    EXPECT_EQ(TransformPlus::EditValues(v, std::nullopt, 9.0f), Vec3(1, 9, 3));
    EXPECT_EQ(TransformPlus::EditValues(v, 0.0f, std::nullopt, -1.0f), Vec3(0, 2, -1));
}

// Gives each test its own engine and scene, and also serves tests below that have nothing to do
// with bounds. The engine has to be declared first, as scene refers into it.
struct BoundsFixture : ::testing::Test {
    platform::Engine engine{testing_support::quietConfig()};
    platform::Scene& scene = engine.scene();
};

// With nothing to measure, the result is a box of no size at the object's own position, not one at
// the world origin.
TEST_F(BoundsFixture, NoChildNoRendererGivesAZeroBoxAtTheObject) {
    auto& o = scene.createObject("lonely");
    o.node().setPosition({4, 5, 6});
    platform::Bounds b = TransformPlus::GetBounds<platform::MeshRenderer>(o);
    EXPECT_EQ(b.center, Vec3(4, 5, 6));
    EXPECT_EQ(b.size(), Vec3(0));
}

// The box starts as the point of the first child, (0, 10, 0), and grows over a's cube, which spans
// x 1 to 3 and y and z -1 to 1. Together that is (0, -1, -1) to (3, 10, 1). Had the inactive or
// the disabled object counted, x would reach beyond 50 or -50.
TEST_F(BoundsFixture, GrowsFromTheFirstChildOverActiveEnabledRenderersOnly) {
    auto& root = scene.createObject("root");
    auto& first = scene.createObject("first", &root);
    first.node().setLocalPosition({0, 10, 0});  // the seed point, far from every box
    auto& a = scene.createObject("a", &root);   // a unit cube scaled to 2 at x = 2
    a.addComponent<platform::MeshRenderer>();
    a.node().setLocalPosition({2, 0, 0});
    a.node().setLocalScale(Vec3(2));
    auto& off = scene.createObject("off", &root);
    off.addComponent<platform::MeshRenderer>();
    off.node().setLocalPosition({50, 0, 0});
    off.setActive(false);
    auto& disabled = scene.createObject("disabled", &root);
    disabled.addComponent<platform::MeshRenderer>().setEnabled(false);
    disabled.node().setLocalPosition({-50, 0, 0});

    platform::Bounds b = TransformPlus::GetBounds<platform::MeshRenderer>(root);
    EXPECT_EQ(b.min(), Vec3(0, -1, -1));
    EXPECT_EQ(b.max(), Vec3(3, 10, 1));
    EXPECT_TRUE(b.contains(first.node().position()));
}

// Ordinary steps give the decimals one would write, such as 2 for 0.25. The last three rows pin
// the extremes: 0.00001 and 1e9 both give 0, and the long fraction gives 7.
TEST(RangeStep, PrecisionCountsDecimalsOfTheShortestText) {
    struct Case {
        float step;
        int decimals;
    } cases[] = {{0.25f, 2},    {1.0f, 0}, {0.1f, 1},         {0.125f, 3},
                 {0.00001f, 0}, {1e9f, 0}, {0.1234567891f, 7}};
    for (auto c : cases)
        EXPECT_EQ(RangeStep::Precision(c.step), c.decimals) << c.step;
    RangeStep f(0.0f, 1.0f, 0.05f);
    EXPECT_EQ(f.m_Precision, 2);
    EXPECT_FALSE(f.m_IsInt);
    // Whole-number arguments select the integer form, which takes no step here and has precision
    // 0. The limit is still kept as a float.
    RangeStep i(0, 8);
    EXPECT_EQ(i.m_Precision, 0);
    EXPECT_TRUE(i.m_IsInt);
    EXPECT_EQ(i.m_Max, 8.0f);
}

// Halves tell this apart from rounding to even, which would turn 2.5 into 2 and -2.5 into -2. A
// small negative such as -0.4 must come out as "0", never "-0".
TEST(NumberText, RoundsHalfAwayFromZeroWithoutNegativeZero) {
    struct Case {
        float v;
        const char* text;
    } cases[] = {{2.6f, "3"},  {2.5f, "3"}, {-2.5f, "-3"}, {-1.4f, "-1"},
                 {-0.4f, "0"}, {0.0f, "0"}, {-2.0f, "-2"}, {1805.0f, "1805"}};
    for (auto c : cases)
        EXPECT_EQ(FormatWhole(c.v), c.text) << c.v;
}

// Halfway, the length is 2 + (4 - 2) * 0.5 = 3 and the direction lies evenly between the axes. A
// straight blend would give (1, 0, 2), with a length of about 2.24 and unequal x and z.
TEST(Tween, SlerpTurnsTheDirectionAndBlendsTheLength) {
    Vec3 a{2, 0, 0}, b{0, 0, 4};
    Vec3 mid = Tween::Slerp(a, b, 0.5f);
    EXPECT_NEAR(glm::length(mid), 3.0f, 1e-4f);
    EXPECT_NEAR(mid.x, mid.z, 1e-4f);  // halfway round
    EXPECT_NEAR(glm::length(Tween::Slerp(a, b, 1.0f) - b), 0.0f, 1e-4f);
}

// An empty component, needed only because a routine is started on one.
struct RoutineHost : platform::ComponentOf<RoutineHost> {};

TEST_F(BoundsFixture, LinearTweenReparentsAtTheEndWithoutASnap) {
    auto& target = scene.createObject("target");
    target.node().setPosition({0, 0, 10});
    auto& holder = scene.createObject("holder");
    auto& mover = scene.createObject("mover", &holder);
    mover.node().setPosition({0, 0, 1});
    auto& host = scene.createObject("host").addComponent<RoutineHost>();
    host.startRoutine(Tween::LinearTween(platform::Ref<platform::Object>(mover),
                                         platform::Ref<platform::Object>(target), 0.5f));
    // No frame has run yet, so the routine's opening part, which detaches the mover, already ran
    // inside startRoutine.
    EXPECT_EQ(mover.parent(), nullptr);
    // Four seconds of frames for a tween of half a second, which leaves ample time to finish and
    // reparent.
    for (int i = 0; i < 40; ++i)
        engine.runFrame(0.1f);
    EXPECT_EQ(mover.parent(), &target);
    // The mover stops short of the target's z of 10, as the end changes the parent without moving
    // it there. The lower limit of 5 shows that it did travel from z = 1.
    EXPECT_LT(mover.node().position().z, 10.0f);  // the last step below t = 1 stays
    EXPECT_GT(mover.node().position().z, 5.0f);
}

// The first step is speed 2 times 0.25 seconds, so 0.5 of the 1 unit between them. The second
// could cover 2 units with only 0.5 left, and it must land exactly on the target, hence the exact
// comparison.
TEST(Tween, FollowStopsAtTheTarget) {
    platform::Engine engine;
    auto& a = engine.scene().createObject("a");
    auto& b = engine.scene().createObject("b");
    b.node().setPosition({0, 0, 1});
    Tween::Follow(a.node(), b.node(), 2.0f, true, 0.25f);
    EXPECT_NEAR(a.node().position().z, 0.5f, 1e-5f);
    Tween::Follow(a.node(), b.node(), 2.0f, true, 1.0f);
    EXPECT_EQ(a.node().position(), b.node().position());
}

// Passes itself as the template argument, so its instance is kept apart from those of other
// singleton classes.
class Only : public Tarvok::Tools::Singleton<Only> {};

// The first instance stays registered. Only the second component goes, while the object that held
// it remains and can still be asked for it after the frame.
TEST_F(BoundsFixture, ASecondSingletonDestroysItselfAndReports) {
    auto& first = scene.createObject("first").addComponent<Only>();
    auto& o2 = scene.createObject("second");
    o2.addComponent<Only>();
    engine.runFrame(0.016f);
    EXPECT_EQ(Only::Instance(), &first);
    EXPECT_EQ(o2.getComponent<Only>(), nullptr);
    EXPECT_TRUE(engine.log().contains("An instance of this singleton already exists."));
}

// Needs no engine or scene: the box is used as a plain object, and edit mode starts off.
TEST(InfoBox, ToggleFlipsEditMode) {
    Tarvok::Tools::InfoBox box;
    box.ToggleEditMode();
    EXPECT_TRUE(box.editMode);
    box.ToggleEditMode();
    EXPECT_FALSE(box.editMode);
}

}  // namespace

namespace {

// A camera at the origin looking along +z over a 540x960 screen, and one 100x100 px image
// whose lower left corner is at (0, 0).
struct CanvasFixture : ::testing::Test {
    platform::Engine engine{testing_support::quietConfig()};
    platform::Scene& scene = engine.scene();
    platform::RectNode* image = nullptr;

    // The canvas is laid out for the same 540x960 as the screen, so one canvas unit is one pixel.
    // With both anchors in the lower left corner, the position (50, 50) is the image's centre and
    // it covers 0 to 100 on each axis. The frame runs last, once everything is in place.
    void SetUp() override {
        engine.setScreenSize({540.0f, 960.0f});
        scene.createObject("Camera").addComponent<platform::Camera>();
        auto& canvasObject = scene.createObject("Canvas");
        auto& canvas = canvasObject.addComponent<platform::Canvas>();
        canvas.referenceResolution = {540.0f, 960.0f};
        canvasObject.addComponent<platform::RectNode>();
        auto& o = scene.createObject("Image", &canvasObject);
        image = &o.addComponent<platform::RectNode>();
        image->anchorMin = image->anchorMax = platform::Vec2(0.0f);
        image->anchoredPosition = {50.0f, 50.0f};
        image->sizeDelta = {100.0f, 100.0f};
        o.addComponent<platform::UIImage>();
        engine.runFrame(1.0f / 60.0f);
    }
};

// The point (50, 50) is the middle of the image and (270, 480) is far outside it. Turning
// raycastTarget off makes the first point miss too, though the image has not moved.
TEST_F(CanvasFixture, IsOverUIOnlyOverElementsThatTakeRays) {
    EXPECT_TRUE(Canvas::IsOverUI(scene, {50, 50}));
    EXPECT_FALSE(Canvas::IsOverUI(scene, {270, 480}));  // the 3D scene
    image->object().getComponent<platform::UIImage>()->raycastTarget = false;
    EXPECT_FALSE(Canvas::IsOverUI(scene, {50, 50}));
}

// Goes from screen to world on a given plane, then back to the screen for the image's position.
// The return trip is allowed 0.05 pixels of rounding error on each axis.
TEST_F(CanvasFixture, ScreenAndWorldRoundTripThroughTheMainCamera) {
    // The screen centre looks straight ahead: it meets the plane z = 10 at (0, 0, 10).
    Vec3 p = Canvas::GetOverlayToWorldPosition(scene, {270, 480}, {0, 0, 10}, {0, 0, -1});
    EXPECT_NEAR(glm::length(p - Vec3(0, 0, 10)), 0.0f, 1e-3f);
    auto& marker = scene.createObject("Marker");
    // Puts the marker where the ray through the image meets the plane z = 5, so projecting the
    // marker should give the image's own screen position.
    marker.node().setPosition(Canvas::GetOverlayToWorldPosition(*image, {0, 0, 5}, {0, 0, 1}));
    platform::Vec2 back = Canvas::GetScreenPosition(marker);
    EXPECT_NEAR(back.x, image->screenPosition().x, 0.05f);
    EXPECT_NEAR(back.y, image->screenPosition().y, 0.05f);
    // A ray parallel to the plane gives the camera's own position.
    EXPECT_NEAR(
        glm::length(Canvas::GetOverlayToWorldPosition(scene, {270, 480}, {0, -1, 0}, {1, 0, 0})),
        0.0f, 1e-4f);
}

}  // namespace
