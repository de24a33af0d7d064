// The on-screen joystick: its axes in the fixed, floating and dynamic kinds, 0 after the
// finger lifts; the dead zone, the axis options and the handle range; which fingers it takes.
#include <gtest/gtest.h>

#include <vector>

#include "kit_fixture.hpp"

using Tarvok::Tools::Joystick::AxisOptions;
using Tarvok::Tools::Joystick::JoystickType;
using namespace kit_test;

namespace {

void ExpectNear(const Vec2& actual, const Vec2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

struct ModeCase {
    const char* name;
    JoystickType type;
    Vec2 press;
    std::vector<Vec2> moves;
    Vec2 axes;        // after the last move
    Vec2 ringCenter;  // after the last move
};

using JoystickModes = KitFixture;

TEST_F(JoystickModes, AxesFollowTheFingerInEachKindAndReadZeroOnceItLifts) {
    const Vec2 p{300, 300};
    const ModeCase cases[] = {
        {"fixed, half a radius right",
         JoystickType::Fixed,
         kRingCenter,
         {kRingCenter + Vec2(85, 0)},
         {0.5f, 0},
         kRingCenter},
        {"fixed, far beyond the ring",
         JoystickType::Fixed,
         kRingCenter + Vec2(10, 10),
         {kRingCenter + Vec2(340, 340)},
         {0.7071f, 0.7071f},
         kRingCenter},
        {"floating, ring where pressed",
         JoystickType::Floating,
         p,
         {p + Vec2(0, 85)},
         {0, 0.5f},
         p},
        {"floating, ring stays put", JoystickType::Floating, p, {p + Vec2(0, -1000)}, {0, -1}, p},
        {"dynamic, ring dragged along",
         JoystickType::Dynamic,
         p,
         {p + Vec2(3 * kRadius, 0)},
         {1, 0},
         p + Vec2(2 * kRadius, 0)},
        {"dynamic, back from the dragged ring",
         JoystickType::Dynamic,
         p,
         {p + Vec2(3 * kRadius, 0), p + Vec2(1.5f * kRadius, 0)},
         {-0.5f, 0},
         p + Vec2(2 * kRadius, 0)},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        joystick->SetMode(c.type);
        EXPECT_EQ(ring->object().activeSelf(), c.type == JoystickType::Fixed)
            << "a floating ring is hidden until pressed";
        Down(c.press);
        ASSERT_TRUE(joystick->IsPressed());
        EXPECT_TRUE(ring->object().activeSelf());
        for (const Vec2& m : c.moves)
            Move(m);
        ExpectNear(Axes(), c.axes, "axes");
        ExpectNear(ring->screenRect().center(), c.ringCenter, "ring centre");
        Frames(3);  // a finger held still keeps its input
        ExpectNear(Axes(), c.axes, "held");

        Up(c.moves.back());
        EXPECT_FALSE(joystick->IsPressed());
        ExpectNear(Axes(), {0, 0}, "released");
        ExpectNear(knob->anchoredPosition, {0, 0}, "knob back at the centre");
        EXPECT_EQ(ring->object().activeSelf(), c.type == JoystickType::Fixed);
        joystick->SetMode(JoystickType::Fixed);  // the next case starts from the placed ring
    }
}

TEST_F(JoystickModes, WhereAPressTakesTheJoystick) {
    // A fixed ring is taken on the ring only; a floating one anywhere in the zone; nothing
    // outside the zone; nothing under a control drawn over the zone.
    platform::Object& button =
        Element(*canvas, "Button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -660}, {200, 120});
    button.addComponent<platform::UIImage>();  // over the zone, near its lower edge: y 240..360
    struct Case {
        JoystickType type;
        Vec2 press;
        bool taken;
    } cases[] = {
        {JoystickType::Fixed, kRingCenter + Vec2(kRadius - 5, 0), true},
        {JoystickType::Fixed, kRingCenter + Vec2(kRadius + 5, 0), false},
        {JoystickType::Floating, {60, 60}, true},
        {JoystickType::Floating, {540, 1200}, false},
        {JoystickType::Dynamic, {540, 1200}, false},
        {JoystickType::Floating, {540, 300}, false},
        {JoystickType::Fixed, {540, 340}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << JoystickTypeName(c.type) << " at " << c.press.x << "," << c.press.y);
        joystick->SetMode(c.type);
        Down(c.press);
        EXPECT_EQ(joystick->IsPressed(), c.taken);
        Up(c.press);
    }
}

TEST_F(JoystickModes, DeadZoneAxisOptionsAndHandleRange) {
    joystick->deadZone = 0.2f;
    joystick->handleRange = 0.5f;
    struct Case {
        AxisOptions axes;
        Vec2 offset;  // ring radii
        Vec2 expected;
    } cases[] = {
        {AxisOptions::Both, {0.1f, 0.1f}, {0, 0}},  // inside the dead zone
        {AxisOptions::Both, {0.3f, -0.4f}, {0.3f, -0.4f}},
        {AxisOptions::Horizontal, {0.5f, 0.5f}, {0.5f, 0}},
        {AxisOptions::Horizontal, {0.1f, 0.9f}, {0, 0}},  // what is left is in the dead zone
        {AxisOptions::Vertical, {0.5f, 0.5f}, {0, 0.5f}},
        {AxisOptions::Vertical, {3, -4}, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.axes) << " " << c.offset.x << "," << c.offset.y);
        joystick->axisOptions = c.axes;
        Down(kRingCenter);
        Move(kRingCenter + c.offset * kRadius);
        ExpectNear(Axes(), c.expected, "axes");
        EXPECT_LE(glm::length(Axes()), 1.0f + 1e-5f);
        ExpectNear(knob->anchoredPosition, c.expected * kRadius * 0.5f, "knob");
        Up(kRingCenter);
        ExpectNear(Axes(), {0, 0}, "released");
    }
}

TEST_F(JoystickModes, KeepsItsFingerAndLetsGoWhenSwitchedOff) {
    joystick->SetMode(JoystickType::Floating);
    Down(kRingCenter, 1);
    Down(kRingCenter + Vec2(50, 0), 2);  // a second finger is not taken...
    Move(kRingCenter + Vec2(0, 85), 1);
    Move(kRingCenter + Vec2(170, 0), 2);  // ...nor heard
    ExpectNear(Axes(), {0, 0.5f}, "first finger");
    Up(kRingCenter, 2);
    EXPECT_TRUE(joystick->IsPressed()) << "the other finger's lift does not release it";

    joystick->object().setActive(false);  // switched off mid-drag
    ExpectNear(Axes(), {0, 0}, "off");
    EXPECT_FALSE(joystick->IsPressed());
    Move(kRingCenter + Vec2(0, 170), 1);
    joystick->object().setActive(true);
    Move(kRingCenter + Vec2(0, 150), 1);
    ExpectNear(Axes(), {0, 0}, "the old finger does not come back");
    Up(kRingCenter, 1);
    Down(kRingCenter + Vec2(0, -10), 3);
    Move(kRingCenter + Vec2(85, -10), 3);
    ExpectNear(Axes(), {0.5f, 0}, "a new press after switching on");
}

}  // namespace
