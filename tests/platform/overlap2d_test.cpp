// The 2D overlap module: convex outlines, their placement on the screen as their nodes turn,
// and trigger begin and end as a turning element passes a fixed one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/overlap2d/overlap2d.hpp"
#include "platform/scene/node.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_node.hpp"
#include "support/quiet_engine.hpp"

using namespace platform;

namespace {

// Takes the points by value, so the caller's outline stays as it was and square can be reused from
// case to case.
std::vector<Vec2> moved(std::vector<Vec2> points, Vec2 by) {
    for (Vec2& p : points)
        p += by;
    return points;
}

}  // namespace

TEST(Overlap2D, ConvexShapesOverlapTouchOrSeparate) {
    const auto square = boxPoints({2, 2});  // -1..1
    const std::vector<Vec2> triangle{{0, 0}, {2, 0}, {0, 2}};
    struct Case {
        const char* what;
        std::vector<Vec2> a, b;
        bool overlap;
    };
    // Touching counts as overlap, a single point or a segment is a valid outline, and an empty one
    // overlaps nothing. For the triangle the dividing line is x + y = 2: the square's nearest
    // corner is at (1.2, 1.2), sum 2.4, in the separate case and at (0.5, 0.5), sum 1, in the
    // overlapping one.
    const Case cases[] = {
        {"same square", square, square, true},
        {"apart on x", square, moved(square, {2.5f, 0}), false},
        {"edges touching", square, moved(square, {2.0f, 0}), true},
        {"corners touching", square, moved(square, {2.0f, 2.0f}), true},
        {"one inside the other", boxPoints({10, 10}), square, true},
        // The boxes around them overlap, the shapes do not: the hypotenuse separates them.
        {"triangle beside a corner", triangle, moved(square, {2.2f, 2.2f}), false},
        {"triangle into a corner", triangle, moved(square, {1.5f, 1.5f}), true},
        {"point inside", {{0.5f, 0.5f}}, square, true},
        {"point outside", {{1.5f, 0.5f}}, square, false},
        {"segment across", {{-3, 0}, {3, 0}}, square, true},
        {"segment beside", {{-3, 1.5f}, {3, 1.5f}}, square, false},
        {"empty", {}, square, false},
        {"clockwise winding", {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}, moved(square, {1, 1}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convexOverlap(c.a, c.b), c.overlap) << c.what;
        // The answer must not depend on the order: only the triangle's slanted edge separates it
        // from the square, so both outlines' edges have to be tried.
        EXPECT_EQ(convexOverlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
    }
}

TEST(Overlap2D, PointsTurnAboutThePivotAndScaleToPixels) {
    const std::vector<Vec2> p{{10, 0}, {0, 5}};
    // Scaling and turning come before the move to the pivot: (10, 0) becomes (5, 0), then (0, 5),
    // then (100, 205), and the second point, (0, 5), ends at (97.5, 200).
    const auto q = placePoints(p, {100, 200}, 90.0f, 0.5f);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_NEAR(q[0].x, 100.0f, 1e-4f);
    EXPECT_NEAR(q[0].y, 205.0f, 1e-4f);
    EXPECT_NEAR(q[1].x, 97.5f, 1e-4f);
    EXPECT_NEAR(q[1].y, 200.0f, 1e-4f);
    const auto w = wedgePoints(10, 0, 90, 2);
    // Two steps over 90 degrees give arc points at 0, 45 and 90 degrees in places 1 to 3, one more
    // than the steps, after the point in place 0.
    ASSERT_EQ(w.size(), 4u);
    EXPECT_NEAR(w[2].x, 10 * std::cos(0.7853982f), 1e-4f);
    EXPECT_NEAR(w[3].y, 10.0f, 1e-4f);
}

TEST(Overlap2D, TriggerReportsBeginAndEndAsAParentTurns) {
    Engine engine(testing_support::quietConfig());
    engine.setScreenSize({540.0f, 960.0f});
    Object& canvas = engine.scene().createObject("Canvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<RectNode>();
    auto element = [&](const std::string& name, Object& parent, Vec2 pos) -> Object& {
        Object& o = engine.scene().createObject(name, &parent);
        auto& r = o.addComponent<RectNode>();
        // With both anchors at the parent's middle, pos is an offset from there.
        r.anchorMin = r.anchorMax = {0.5f, 0.5f};
        r.anchoredPosition = pos;
        r.sizeDelta = {100, 100};
        return o;
    };
    // A disc at the centre with one wedge pointing up; a pointer above the centre.
    Object& disc = element("Disc", canvas, {0, 0});
    Object& wedge = element("Wedge", disc, {0, 0});
    // The wedge spans 80 to 100 degrees out to 300, so the 10 by 10 pointer box, 250 straight up
    // at 90 degrees, lies within it from the start.
    wedge.addComponent<Collider2D>().points = wedgePoints(300, 80, 100, 4);
    Object& pointer = element("Pointer", canvas, {0, 250});
    auto& trigger = pointer.addComponent<Collider2D>();
    trigger.isTrigger = true;
    trigger.points = boxPoints({10, 10});
    std::vector<std::string> events;
    trigger.onTriggerEnter2D.add(
        [&](Collider2D& c) { events.push_back("enter " + c.object().name()); });
    trigger.onTriggerExit2D.add(
        [&](Collider2D& c) { events.push_back("exit " + c.object().name()); });

    engine.runFrame(1.0f / 60.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"enter Wedge"}));
    EXPECT_EQ(trigger.touching().size(), 1u);
    engine.runFrame(1.0f / 60.0f);
    EXPECT_EQ(events.size(), 1u) << "still touching is no new beginning";

    // Only the parent turns: the wedge now spans 125 to 145 degrees and misses the pointer at 90.
    disc.node().setLocalEulerAngles({0, 0, 45});  // the wedge turns away to the left
    engine.runFrame(1.0f / 60.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"enter Wedge", "exit Wedge"}));
    EXPECT_NEAR(worldZDegrees(wedge.node()), 45.0f, 1e-3f);
    // At 355 degrees the disc leans 5 to the right, so the wedge spans 75 to 95 and covers 90
    // again.
    disc.node().setLocalEulerAngles({0, 0, 360 - 5});  // back, from the other side
    engine.runFrame(1.0f / 60.0f);
    EXPECT_EQ(events.back(), "enter Wedge");
    wedge.setActive(false);
    engine.runFrame(1.0f / 60.0f);
    EXPECT_TRUE(trigger.touching().empty()) << "an inactive collider touches nothing";
}
