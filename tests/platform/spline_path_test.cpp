// Spline paths of known shape, and followers at the ends of a path.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"
#include "platform/spline/spline_follower.hpp"
#include "platform/spline/spline_path.hpp"
#include "support/quiet_engine.hpp"

using namespace platform;

namespace {

// Checks paths whose lengths and positions can be worked out by hand, then followers moving along
// them. Most paths are straight lines with evenly spaced handles, so an expected coordinate is
// plain arithmetic. The fixture builds paths inside an engine's scene, and the follower tests add
// a runner, step it with fixed half-second frames, then read its node's position and the shared
// end and beginning counters. The tests of single points need no engine.
void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

/// Straight points with handles a third of the way to their neighbours: evenly paced lines.
std::vector<SplinePoint> polyline(const std::vector<Vec3>& at) {
    std::vector<SplinePoint> pts;
    for (size_t i = 0; i < at.size(); ++i) {
        SplinePoint p = SplinePoint::at(at[i]);
        p.type = TangentMode::Broken;
        // Handles are positions, not offsets from the point. With both at the thirds, a cubic
        // segment reduces to a + (b - a) * t. For points at x = 0, 2 and 10 the middle one gets
        // handles at 1.333 and 4.667, unequal arms that Broken allows.
        if (i > 0) p.tangent = at[i] + (at[i - 1] - at[i]) / 3.0f;
        if (i + 1 < at.size()) p.tangent2 = at[i] + (at[i + 1] - at[i]) / 3.0f;
        pts.push_back(p);
    }
    return pts;
}

class SplineTest : public ::testing::Test {
protected:
    SplineTest() : engine(testing_support::quietConfig()) {}
    SplinePath& makePath(const std::vector<SplinePoint>& pts) {
        // The scene holds the component, so the returned reference is good only while the
        // fixture's engine and that object live.
        SplinePath& p = engine.scene().createObject("path").addComponent<SplinePath>();
        p.setPoints(pts);
        return p;
    }
    Engine engine;
};

}  // namespace

TEST_F(SplineTest, QuarterCircleByPercentAndByDistance) {
    // The usual cubic approximation of a quarter circle of radius 10 about the origin.
    const float r = 10.0f;
    // With this handle length the curve meets the circle at half way: x = (10 + 3 * 10 + 3 *
    // 5.522847 + 0) / 8 = 7.0711, which is 10 * cos 45°.
    const float k = 0.5522847f * r;
    SplinePoint a = SplinePoint::at({r, 0, 0});
    a.tangent2 = {r, k, 0};
    SplinePoint b = SplinePoint::at({0, r, 0});
    b.tangent = {k, r, 0};
    SplinePath& path = makePath({a, b});

    EXPECT_NEAR(path.length(), r * 3.14159265f / 2.0f, 0.01f);
    const float d45 = r * 0.70710678f;
    expectNear(path.evaluate(0.5).position, {d45, d45, 0}, 0.01f);
    // The curve is symmetric, so half the length and half the percent meet at the same point; the
    // next check uses a third, where they differ.
    expectNear(path.evaluateAtDistance(path.length() / 2).position, {d45, d45, 0}, 0.01f);
    // A third of the arc is at 30 degrees (the percent would be off by the curve's pacing).
    expectNear(path.evaluateAtDistance(path.length() / 3).position, {r * 0.8660254f, r * 0.5f, 0},
               0.02f);
    // The direction at an end runs along that end's handle and has unit length: (0, 5.52, 0)
    // becomes (0, 1, 0).
    expectNear(path.evaluate(0.0).direction, {0, 1, 0});
    expectNear(path.evaluate(1.0).direction, {-1, 0, 0});
    // Out of range clamps.
    expectNear(path.evaluateAtDistance(-5).position, {r, 0, 0});
    expectNear(path.evaluate(3.0).position, {0, r, 0});
}

TEST_F(SplineTest, PercentSpreadsOverSegmentsDistanceOverLength) {
    SplinePath& path = makePath(polyline({{0, 0, 0}, {2, 0, 0}, {10, 0, 0}}));
    EXPECT_NEAR(path.length(), 10.0f, 1e-3f);
    expectNear(path.evaluate(0.5).position, {2, 0, 0});  // the middle point
    // Each of the two segments takes half of the percent whatever its length, so 0.75 is half way
    // along the second: 2 + 0.5 * 8 = 6.
    expectNear(path.evaluate(0.75).position, {6, 0, 0});
    expectNear(path.evaluateAtDistance(5).position, {5, 0, 0});
    EXPECT_NEAR(path.distanceAtPercent(0.5), 2.0f, 1e-3f);
    // The inverse of the above: distance 6 is 4 of the 8 units into the second segment, giving 0.5
    // + 0.5 * 4 / 8 = 0.75.
    EXPECT_NEAR(path.percentAtDistance(6.0f), 0.75, 1e-4);
}

TEST_F(SplineTest, PointValuesBlendAlongASegment) {
    std::vector<SplinePoint> pts = polyline({{0, 0, 0}, {0, 0, 4}});
    pts[0].size = 1.0f;
    pts[1].size = 3.0f;
    pts[0].color = Color::black();
    pts[1].normal = {1, 0, 0};
    SplinePath& path = makePath(pts);
    SplineSample s = path.evaluate(0.5);
    EXPECT_FLOAT_EQ(s.size, 2.0f);
    EXPECT_FLOAT_EQ(s.color.r, 0.5f);
    // The plain blend (0.5, 0.5, 0) is only about 0.707 long, so the sample has to bring the
    // normal back to unit length.
    expectNear(s.normal, glm::normalize(Vec3(0.5f, 0.5f, 0)));
}

TEST_F(SplineTest, ClosedPathJoinsTheLastPointToTheFirst) {
    SplinePath& path = makePath(polyline({{0, 0, 0}, {4, 0, 0}, {4, 0, 3}}));
    path.closed = true;
    // Closing adds a segment, so the path is told of the change before it is measured again.
    path.markChanged();
    EXPECT_EQ(path.segmentCount(), 3);
    // The closing segment's handles lie on its points: still a straight line back.
    EXPECT_NEAR(path.length(), 12.0f, 1e-3f);
    expectNear(path.evaluate(1.0).position, {0, 0, 0});
    // The sides are 4, 3 and 5 long. Distance 9.5 is 2.5 past the third point, half way from (4,
    // 0, 3) back to the origin.
    expectNear(path.evaluateAtDistance(9.5f).position, {2, 0, 1.5f});
}

TEST_F(SplineTest, PointsInLocalAndWorldSpace) {
    SplinePath& path = makePath(polyline({{0, 0, 0}, {0, 0, 2}}));
    Node& n = path.node();
    n.setPosition({5, 0, 0});
    n.setLocalEulerAngles({0, 90, 0});  // local +Z points along world +X
    n.setLocalScale(Vec3(2.0f));

    std::vector<SplinePoint> world = path.getPoints(SplineSpace::World);
    // Local z = 2 is doubled by the scale, turned onto +X and moved by 5: 5 + 4 = 9.
    expectNear(world[1].position, {9, 0, 0});
    // The incoming handle sits at local z = 4/3, so it lands at x = 5 + 8/3, transformed as a
    // position just like its point.
    expectNear(world[1].tangent, {5 + 4.0f * 2 / 3, 0, 0});
    // A normal is a direction: it takes the node's rotation but neither its offset nor its scale
    // of 2.
    expectNear(world[1].normal, {0, 1, 0});
    EXPECT_NEAR(path.length(), 4.0f, 1e-3f);  // measured again after the move
    expectNear(path.evaluate(1.0).position, {9, 0, 0});

    // Writing a world point stores it in local space; other points stay as they were.
    SplinePoint p = path.getPoint(1, SplineSpace::World);
    p.setPosition({5, 0, 0 - 6});
    path.setPoint(1, p, SplineSpace::World);
    // The world offset from the node is (0, 0, -6). Local +X points along world -Z under this
    // rotation, and the scale halves the 6 to 3.
    expectNear(path.getPoint(1).position, {3, 0, 0});
    expectNear(path.getPoint(0).position, {0, 0, 0});
    expectNear(path.evaluate(1.0).position, {5, 0, -6});

    // A round trip through world space changes nothing.
    std::vector<SplinePoint> before = path.getPoints();
    path.setPoints(path.getPoints(SplineSpace::World), SplineSpace::World);
    for (size_t i = 0; i < before.size(); ++i) {
        expectNear(path.getPoint(i).position, before[i].position);
        expectNear(path.getPoint(i).tangent2, before[i].tangent2);
    }
}

TEST(SplinePoint, TangentModes) {
    struct Case {
        TangentMode mode;
        Vec3 otherAfter;
    };
    // Incoming handle at (-1, 0, 0), outgoing at (2, 0, 0); the incoming one moves to (0, 0, -3).
    const Case cases[] = {
        {TangentMode::SmoothMirrored, {0, 0, 3}},
        {TangentMode::SmoothFree, {0, 0, 2}},
        {TangentMode::Broken, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        SplinePoint p;
        p.type = c.mode;
        p.tangent = {-1, 0, 0};
        p.tangent2 = {2, 0, 0};
        // The point is at the origin, so handle positions equal their arms. Mirrored copies the
        // new arm reversed, length 3; SmoothFree only turns the other handle to the opposite side
        // and keeps its length 2; Broken leaves it alone.
        p.setTangent({0, 0, -3});
        expectNear(p.tangent2, c.otherAfter);
        EXPECT_TRUE(p.changed);
    }
    SplinePoint p;
    p.tangent = {-1, 0, 0};
    p.tangent2 = {1, 0, 0};
    p.setPosition({0, 5, 0});  // handles travel with their point
    expectNear(p.tangent, {-1, 5, 0});
    expectNear(p.tangent2, {1, 5, 0});
}

TEST(SplinePoint, SavedKeysInOrderWithoutTheChangeFlag) {
    struct Names : FieldVisitor {
        std::vector<std::string> names;
        // The change flag is a bool, so if it were ever visited it would be recorded here and
        // break the exact list below.
        void onValue(std::string_view n, bool&) override { names.emplace_back(n); }
        void onValue(std::string_view n, int32_t&) override { names.emplace_back(n); }
        void onValue(std::string_view n, float&) override { names.emplace_back(n); }
        void onValue(std::string_view n, Vec3&) override { names.emplace_back(n); }
        void onValue(std::string_view n, Color&) override { names.emplace_back(n); }
    } v;
    SplinePoint p;
    p.visitFields(v);
    // Names and order must both match, so adding, renaming or reordering a visited field fails
    // here.
    EXPECT_EQ(v.names, (std::vector<std::string>{"_type", "position", "color", "normal", "size",
                                                 "tangent", "tangent2"}));
}

// --- followers ---------------------------------------------------------------------------

namespace {

class FollowerTest : public SplineTest {
protected:
    SplineFollower& makeFollower(SplinePath& path, SplineWrap wrap) {
        Object& o = engine.scene().createObject("runner");
        SplineFollower& f = o.addComponent<SplineFollower>();
        f.spline = &path;
        f.wrapMode = wrap;
        // Four units a second, so a half-second frame moves a follower 2 units.
        f.followSpeed = 4.0f;
        f.follow = true;
        // The handlers count into the fixture, so all followers made in one test share these
        // totals.
        f.onEndReached.add([this] { ++ends; });
        f.onBeginningReached.add([this] { ++begins; });
        return f;
    }
    int ends = 0;
    int begins = 0;
};

}  // namespace

TEST_F(FollowerTest, EachWrapModeAtTheEndOfThePath) {
    struct Case {
        SplineWrap wrap;
        float xAfterOne;  // the frame that crosses the end (9 + 2 units)
        int direction;
        float xAfterThree;
        int endsAfterThree;
    };
    // From 9, Loop goes 11 -> 1, 3, 5; PingPong goes 11 -> 9, 7, 5; Clamp stops at 10 and must not
    // report the end again on later frames.
    const Case cases[] = {
        {SplineWrap::Loop, 1.0f, 1, 5.0f, 1},
        {SplineWrap::PingPong, 9.0f, -1, 5.0f, 1},
        {SplineWrap::Clamp, 10.0f, 1, 10.0f, 1},
    };
    SplinePath& path = makePath(polyline({{0, 0, 0}, {10, 0, 0}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wrap));
        ends = 0;
        SplineFollower& f = makeFollower(path, c.wrap);
        f.setDistance(9.0f);
        engine.runFrame(0.5f);  // 2 units a frame
        EXPECT_NEAR(f.object().node().position().x, c.xAfterOne, 1e-3f);
        EXPECT_EQ(f.direction(), c.direction);
        EXPECT_EQ(ends, 1);
        engine.runFrame(0.5f);
        engine.runFrame(0.5f);
        EXPECT_NEAR(f.object().node().position().x, c.xAfterThree, 1e-3f);
        EXPECT_EQ(ends, c.endsAfterThree);
        // A runner left alive would spoil the next case: the Loop one, at 5, would go 7, 9, 11 and
        // raise a second end event.
        engine.scene().destroyImmediate(f.object());
    }
}

TEST_F(FollowerTest, PingPongTurnsAtTheStartToo) {
    SplinePath& path = makePath(polyline({{0, 0, 0}, {10, 0, 0}}));
    SplineFollower& f = makeFollower(path, SplineWrap::PingPong);
    f.setDistance(9.0f);
    // 9, 11 turns to 9, then 7, 5, 3, 1, and -1 turns to 1.
    for (int i = 0; i < 6; ++i)
        engine.runFrame(0.5f);
    EXPECT_NEAR(f.object().node().position().x, 1.0f, 1e-3f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(f.direction(), 1);
}

TEST_F(FollowerTest, UniformKeepsWorldSpeedPercentageKeepsPercentSpeed) {
    // A short first segment (2) and a long second (8): percent 0.5 sits at x = 2.
    SplinePath& path = makePath(polyline({{0, 0, 0}, {2, 0, 0}, {10, 0, 0}}));
    SplineFollower& uniform = makeFollower(path, SplineWrap::Clamp);
    SplineFollower& percent = makeFollower(path, SplineWrap::Clamp);
    // The same 2.5 units count here as 2.5 / 10 = 0.25 of the percent. That is half of the first
    // segment, x = 1, while the uniform follower is already in the second.
    percent.followMode = SplineFollowMode::Percentage;
    uniform.followSpeed = percent.followSpeed = 5.0f;
    engine.runFrame(0.5f);  // 2.5 units; or 0.25 of the percent
    EXPECT_NEAR(uniform.object().node().position().x, 2.5f, 1e-3f);
    EXPECT_NEAR(percent.object().node().position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(percent.percent(), 0.25, 1e-6);
}

TEST_F(FollowerTest, MovesOnlyWhileFollowingAndFacesAlongThePath) {
    SplinePath& path = makePath(polyline({{0, 0, 0}, {0, 0, 10}}));
    SplineFollower& f = makeFollower(path, SplineWrap::Clamp);
    f.follow = false;
    f.object().node().setPosition({3, 3, 3});
    engine.runFrame(0.5f);
    expectNear(f.object().node().position(), {3, 3, 3});
    f.follow = true;
    path.node().setPosition({1, 0, 0});  // the path moved: it measures itself again
    engine.runFrame(0.5f);
    // One step of 2 from the start of the moved path. Had the frame with follow off counted, z
    // would be 4.
    expectNear(f.object().node().position(), {1, 0, 2});
    expectNear(f.object().node().forward(), {0, 0, 1});
    f.spline.reset();  // a follower without a path stays put
    engine.runFrame(0.5f);
    expectNear(f.object().node().position(), {1, 0, 2});
}

TEST_F(FollowerTest, APathWithoutAFiniteLengthKeepsItsFollowerInPlace) {
    // 2e30 units apart: each coordinate is a float, the distance between them is not.
    SplinePath& path = makePath(polyline({{-1, 0, 0}, {2e30f, 0, 0}}));
    // Squaring the gap gives about 4e60, beyond the largest float (about 3.4e38). Such a path
    // reports a length of zero instead of infinity.
    EXPECT_EQ(path.length(), 0.0f);
    // Even an ordinary distance such as 5 maps to percent 0, because a zero length gives nothing
    // to divide by.
    for (float d : {NAN, INFINITY, -INFINITY, 5.0f})
        EXPECT_EQ(path.percentAtDistance(d), 0.0) << d;
    EXPECT_EQ(path.distanceAtPercent(NAN), 0.0f);
    // Every ordered comparison with NaN is false, so a plain range clamp may let it through; the
    // position must still come out finite.
    EXPECT_TRUE(std::isfinite(path.evaluate(NAN).position.x));
    SplineFollower& f = makeFollower(path, SplineWrap::Loop);
    f.object().node().setPosition({3, 3, 3});
    engine.runFrame(0.5f);
    engine.runFrame(0.5f);
    // The runner is not even pulled to the start of the path, and no end event fires.
    expectNear(f.object().node().position(), {3, 3, 3});
    EXPECT_EQ(ends, 0);
}
