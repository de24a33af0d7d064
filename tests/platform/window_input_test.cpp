// The window's pointer input without a display: SDL events as the UI's pointer events and as
// the engine input's events, and what reaches the UI, the fingers and the colliders.
#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_touch.h>

#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_button.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/window/synthetic_mouse.hpp"
#include "platform/window/window_input.hpp"
#include "support/quiet_engine.hpp"

using namespace platform;

namespace {

// A window of 270x480 units shown on 540x960 pixels (a scale of two).
const Vec2 kWindow{270, 480};
const Vec2 kPixels{540, 960};

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, bool held, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = held ? SDL_BUTTON_LMASK : 0;
    return e;
}

SDL_Event touch(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

using Kind = InputEvent::Kind;

}  // namespace

TEST(WindowInputEvents, SdlEventsInBottomLeftPixels) {
    // The UI's view.
    auto down = pointerEventFrom(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), kWindow, kPixels);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->finger, -1);
    EXPECT_EQ(down->phase, PointerPhase::Down);
    EXPECT_EQ(down->position, Vec2(20, 920));
    EXPECT_EQ(pointerEventFrom(mouseMotion(1, 1, true), kWindow, kPixels)->phase,
              PointerPhase::Move);
    EXPECT_EQ(pointerEventFrom(mouseMotion(1, 1, false), kWindow, kPixels)->phase,
              PointerPhase::Hover);
    auto finger = pointerEventFrom(touch(SDL_FINGERMOTION, 7, 0.25f, 0.75f), kWindow, kPixels);
    ASSERT_TRUE(finger);
    EXPECT_EQ(finger->finger, 7);
    EXPECT_EQ(finger->position, Vec2(135, 240));
    EXPECT_FALSE(pointerEventFrom(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), kWindow,
                                  kPixels));

    // The engine input's view: a press moves the mouse there first.
    const auto press = inputEventsFrom(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT),
                                       kWindow, kPixels);
    ASSERT_EQ(press.size(), 2u);
    EXPECT_EQ(press[0].kind, Kind::MouseMove);
    EXPECT_EQ(press[0].position, Vec2(20, 920));
    EXPECT_EQ(press[1].kind, Kind::MouseButton);
    EXPECT_EQ(press[1].id, 1);
    EXPECT_TRUE(press[1].down);
    const auto lift = inputEventsFrom(touch(SDL_FINGERUP, 3, 0.5f, 0.5f), kWindow, kPixels);
    ASSERT_EQ(lift.size(), 1u);
    EXPECT_EQ(lift[0].kind, Kind::FingerUp);
    EXPECT_EQ(lift[0].id, 3);
    EXPECT_EQ(lift[0].position, Vec2(270, 480));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.0f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_EQ(inputEventsFrom(wheel, kWindow, kPixels).at(0).position, Vec2(0, -1));
    // A touch id that would read as the mouse's finger gets another.
    EXPECT_NE(inputEventsFrom(touch(SDL_FINGERDOWN, -1, 0, 0), kWindow, kPixels).at(0).id,
              Input::kMouseFinger);

    // Mouse events SDL makes from touches, and other events, are neither's.
    for (const SDL_Event& e :
         {mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          mouseMotion(1, 1, true, SDL_TOUCH_MOUSEID)}) {
        EXPECT_FALSE(pointerEventFrom(e, kWindow, kPixels));
        EXPECT_TRUE(inputEventsFrom(e, kWindow, kPixels).empty());
    }
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_TRUE(inputEventsFrom(key, kWindow, kPixels).empty());
}

namespace {

struct PressLog : ComponentOf<PressLog> {
    std::vector<std::string>* log = nullptr;
    void onPointerDown() override { log->push_back("down"); }
    void onPointerUp() override { log->push_back("up"); }
    void onPointerClick() override { log->push_back("click"); }
};

// A button over the bottom left quarter of the screen (pixels 0..270 x 0..480, SDL window
// units 0..135 x 240..480) and a box collider seen at the screen's centre.
struct WindowInputFixture : ::testing::Test {
    Engine engine{testing_support::quietConfig()};
    WindowInput input;
    int clicks = 0;
    std::vector<std::string> boxLog;

    void SetUp() override {
        engine.setScreenSize(kPixels);
        Object& canvas = engine.scene().createObject("Canvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<RectNode>();
        Object& b = engine.scene().createObject("Button", &canvas);
        auto& r = b.addComponent<RectNode>();
        r.anchorMin = {0, 0};
        r.anchorMax = {0.5f, 0.5f};
        r.sizeDelta = {0, 0};
        b.addComponent<UIImage>();
        b.addComponent<UIButton>().onClick.add([this] { ++clicks; });

        engine.scene().createObject("Camera").addComponent<Camera>();  // looking along +z
        Object& box = engine.scene().createObject("Box");
        box.node().setLocalPosition({0, 0, 10});
        box.addComponent<BoxCollider>().setSize({30, 30, 2});  // fills the view
        box.addComponent<PressLog>().log = &boxLog;

        input.connect(engine);
        frame();
    }
    void TearDown() override { input.disconnect(); }
    void sdl(const SDL_Event& e) { input.pushSdl(e, kWindow, kPixels); }
    /// What the window does each frame: the UI's events, then the engine's frame.
    void frame() {
        input.deliver(engine.scene());
        engine.runFrame(1.0f / 60.0f);
    }
};

}  // namespace

TEST_F(WindowInputFixture, AClickOnUiPressesTheButtonAndNotTheColliderBehind) {
    sdl(mouseButton(SDL_MOUSEBUTTONDOWN, 50, 400));
    frame();
    sdl(mouseButton(SDL_MOUSEBUTTONUP, 50, 400));
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(input.uiPresses(), 1u);
    EXPECT_TRUE(boxLog.empty());
}

TEST_F(WindowInputFixture, AClickElsewherePressesTheCollider) {
    sdl(mouseButton(SDL_MOUSEBUTTONDOWN, 200, 100));
    frame();
    sdl(mouseButton(SDL_MOUSEBUTTONUP, 200, 100));
    frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(boxLog, (std::vector<std::string>{"down", "up", "click"}));
}

// A touch finger is a finger update with its screen movement, frame by frame.
TEST_F(WindowInputFixture, TouchFingersMoveWithTheirScreenMovement) {
    std::vector<Finger> updates;
    engine.input().onFingerUpdate.add([&](const Finger& f) { updates.push_back(f); });
    sdl(touch(SDL_FINGERDOWN, 4, 0.75f, 0.25f));
    frame();
    sdl(touch(SDL_FINGERMOTION, 4, 0.80f, 0.20f));
    frame();
    sdl(touch(SDL_FINGERUP, 4, 0.80f, 0.20f));
    frame();
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_EQ(updates[0].phase, FingerPhase::Began);
    EXPECT_EQ(updates[0].screenPosition, Vec2(405, 720));
    EXPECT_EQ(updates[1].phase, FingerPhase::Moved);
    EXPECT_NEAR(updates[1].screenDelta.x, 27, 1e-3f);
    EXPECT_NEAR(updates[1].screenDelta.y, 48, 1e-3f);
    EXPECT_EQ(updates[2].phase, FingerPhase::Ended);
    EXPECT_TRUE(engine.input().fingers().empty());
    // The first finger drives the input's mouse, and so pressed the collider under it.
    EXPECT_EQ(boxLog, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(WindowInputFixture, MouseWithoutAPressOnlyHovers) {
    input.push({-1, PointerPhase::Move, {100, 100}});  // a drag with no press first
    input.push({-1, PointerPhase::Up, {100, 100}});    // a release with no press
    frame();
    EXPECT_EQ(clicks, 0);
    input.push({-1, PointerPhase::Down, {100, 100}});
    input.push({-1, PointerPhase::Up, {100, 100}});
    frame();
    EXPECT_EQ(clicks, 1);
}

namespace {

// Scripted mouse events become the SDL events a real mouse would send: in window units with
// the origin at the top left, presses where the last move left the mouse, moves carrying the
// buttons held; other kinds and unknown buttons give none. Read back through the window's own
// translation they are the script's events again.
TEST(SyntheticMouseEvents, AreTheEventsOfARealMouse) {
    SyntheticMouse mouse;
    auto move = [](Vec2 p) { return InputEvent{Kind::MouseMove, 0, p, false}; };
    auto button = [](int b, bool down) { return InputEvent{Kind::MouseButton, b, {}, down}; };

    auto e = mouse.eventFor(move({100, 900}), kWindow, kPixels, 7);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, SDL_MOUSEMOTION);
    EXPECT_EQ(e->motion.windowID, 7u);
    EXPECT_EQ(e->motion.x, 50);
    EXPECT_EQ(e->motion.y, 30);
    EXPECT_EQ(e->motion.state, 0u);
    const auto back = inputEventsFrom(*e, kWindow, kPixels);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].kind, Kind::MouseMove);
    EXPECT_EQ(back[0].position, Vec2(100, 900));

    e = mouse.eventFor(button(0, true), kWindow, kPixels);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, SDL_MOUSEBUTTONDOWN);
    EXPECT_EQ(e->button.button, SDL_BUTTON_LEFT);
    EXPECT_EQ(e->button.x, 50);
    EXPECT_EQ(e->button.y, 30);

    e = mouse.eventFor(move({300, 500}), kWindow, kPixels);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->motion.state, SDL_BUTTON_LMASK) << "a drag";
    EXPECT_EQ(e->motion.xrel, 100);
    EXPECT_EQ(e->motion.yrel, 200);

    e = mouse.eventFor(button(1, true), kWindow, kPixels);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->button.button, SDL_BUTTON_RIGHT);
    e = mouse.eventFor(button(0, false), kWindow, kPixels);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, SDL_MOUSEBUTTONUP);
    e = mouse.eventFor(move({300, 400}), kWindow, kPixels);
    EXPECT_EQ(e->motion.state, SDL_BUTTON_RMASK) << "only the right button is still held";

    EXPECT_FALSE(mouse.eventFor(button(5, true), kWindow, kPixels));
    EXPECT_FALSE(mouse.eventFor(button(-1, true), kWindow, kPixels));
    EXPECT_FALSE(mouse.eventFor(InputEvent{Kind::MouseWheel, 0, {0, 1}, false}, kWindow, kPixels));
    EXPECT_FALSE(mouse.eventFor(InputEvent{Kind::FingerDown, 1, {5, 5}, false}, kWindow, kPixels));
}

}  // namespace
