// The window's pointer input without a display: SDL events as finger events, and their
// delivery to the UI or to the game.
#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_touch.h>

#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_button.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/window/window_input.hpp"

using namespace platform;

namespace {

// A window of 270x480 units shown on 540x960 pixels (a scale of two).
const Vec2 kWindow{270, 480};
const Vec2 kPixels{540, 960};

SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, int dx, int dy, bool held) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    e.motion.state = held ? SDL_BUTTON_LMASK : 0;
    return e;
}

SDL_Event touch(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0, float dy = 0) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.dx = dx;
    e.tfinger.dy = dy;
    return e;
}

}  // namespace

TEST(WindowInputEvents, MouseAndTouchBecomeFingersInBottomLeftPixels) {
    auto down = fingerEventFrom(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), kWindow, kPixels);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->finger, -1);
    EXPECT_EQ(down->phase, FingerPhase::Down);
    EXPECT_EQ(down->position, Vec2(20, 920));

    auto drag = fingerEventFrom(mouseMotion(10, 20, 3, 4, true), kWindow, kPixels);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->phase, FingerPhase::Move);
    EXPECT_EQ(drag->delta, Vec2(6, -8));  // y grows upwards
    EXPECT_EQ(fingerEventFrom(mouseMotion(1, 1, 0, 0, false), kWindow, kPixels)->phase,
              FingerPhase::Hover);

    auto finger =
        fingerEventFrom(touch(SDL_FINGERMOTION, 7, 0.25f, 0.75f, 0.1f, -0.05f), kWindow, kPixels);
    ASSERT_TRUE(finger);
    EXPECT_EQ(finger->finger, 7);
    EXPECT_EQ(finger->phase, FingerPhase::Move);
    EXPECT_EQ(finger->position, Vec2(135, 240));
    EXPECT_NEAR(finger->delta.x, 54, 1e-4f);
    EXPECT_NEAR(finger->delta.y, 48, 1e-4f);
    EXPECT_EQ(fingerEventFrom(touch(SDL_FINGERUP, 7, 0, 0), kWindow, kPixels)->phase,
              FingerPhase::Up);

    // Mouse events SDL makes from touches, other buttons and other events are not fingers.
    EXPECT_FALSE(fingerEventFrom(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID), kWindow,
                                 kPixels));
    SDL_Event right = mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1);
    right.button.button = SDL_BUTTON_RIGHT;
    EXPECT_FALSE(fingerEventFrom(right, kWindow, kPixels));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(fingerEventFrom(key, kWindow, kPixels));
}

struct WindowInputFixture : ::testing::Test {
    Engine engine{[] {
        EngineConfig c;
        c.echoLog = false;
        return c;
    }()};
    WindowInput input;
    std::vector<FingerEvent> game;
    int clicks = 0;

    void SetUp() override {
        engine.setScreenSize(kPixels);
        Object& canvas = engine.scene().createObject("Canvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<RectNode>();
        // A button over the bottom left quarter of the screen (pixels 0..270 x 0..480).
        Object& b = engine.scene().createObject("Button", &canvas);
        auto& r = b.addComponent<RectNode>();
        r.anchorMin = {0, 0};
        r.anchorMax = {0.5f, 0.5f};
        r.sizeDelta = {0, 0};
        b.addComponent<UIImage>();
        b.addComponent<UIButton>().onClick.add([this] { ++clicks; });
        input.onFinger = [this](const FingerEvent& e) { game.push_back(e); };
        engine.runFrame(1.0f / 60.0f);
    }
    void send(FingerPhase phase, Vec2 at, int64_t finger = -1) {
        input.push({finger, phase, at, {0, 0}});
        input.deliver(engine.scene());
    }
};

TEST_F(WindowInputFixture, APressOverUiStaysWithTheUi) {
    send(FingerPhase::Down, {100, 100});
    send(FingerPhase::Move, {400, 800});  // dragged off the button: still the UI's
    send(FingerPhase::Move, {100, 120});
    send(FingerPhase::Up, {100, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(game.empty());
    EXPECT_EQ(input.uiPresses(), 1u);
}

TEST_F(WindowInputFixture, OtherFingersGoToTheGameWithTheirMovement) {
    input.push({3, FingerPhase::Down, {400, 800}, {0, 0}});
    input.push({4, FingerPhase::Down, {100, 100}, {0, 0}});  // on the button
    input.push({3, FingerPhase::Move, {420, 790}, {20, -10}});
    input.deliver(engine.scene());
    ASSERT_EQ(game.size(), 2u);
    EXPECT_EQ(game[1].delta, Vec2(20, -10));
    ASSERT_EQ(input.fingersDown().size(), 1u);
    EXPECT_EQ(input.fingersDown().at(3).position, Vec2(420, 790));

    send(FingerPhase::Up, {420, 790}, 3);
    send(FingerPhase::Up, {100, 100}, 4);
    EXPECT_EQ(game.back().phase, FingerPhase::Up);
    EXPECT_TRUE(input.fingersDown().empty());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(game.size(), 3u);
}

TEST_F(WindowInputFixture, MouseWithoutAPressOnlyHovers) {
    send(FingerPhase::Move, {400, 800});  // a move with no press first
    send(FingerPhase::Up, {400, 800});    // a release with no press
    EXPECT_TRUE(game.empty());
    send(FingerPhase::Down, {400, 800});
    send(FingerPhase::Move, {410, 800});
    send(FingerPhase::Up, {410, 800});
    ASSERT_EQ(game.size(), 3u);
    EXPECT_EQ(game[1].phase, FingerPhase::Move);
}

namespace {

struct PressLog : ComponentOf<PressLog> {
    std::vector<std::string>* log = nullptr;
    void onPointerDown() override { log->push_back("down"); }
    void onPointerDrag() override { log->push_back("drag"); }
    void onPointerUp() override { log->push_back("up"); }
    void onPointerClick() override { log->push_back("click"); }
};

}  // namespace

// A game finger pressed on a collider reaches the components of its object; the click comes
// only when it is lifted over the same object.
TEST_F(WindowInputFixture, PressesOnCollidersReachTheirComponents) {
    Object& cam = engine.scene().createObject("Camera");
    cam.addComponent<Camera>();  // at the origin looking along +z: the screen centre is (0, 0, z)
    Object& box = engine.scene().createObject("Box");
    box.node().setLocalPosition({0, 0, 10});
    box.addComponent<BoxCollider>().size = {2, 2, 2};
    std::vector<std::string> log;
    box.addComponent<PressLog>().log = &log;
    engine.runFrame(1.0f / 60.0f);

    const Vec2 centre{270, 480 + 1};  // just above the button's top edge
    send(FingerPhase::Down, centre, 5);
    send(FingerPhase::Move, centre + Vec2(2, 0), 5);
    send(FingerPhase::Up, centre, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "drag", "up", "click"}));

    log.clear();
    send(FingerPhase::Down, centre, 6);
    send(FingerPhase::Up, {500, 900}, 6);  // lifted off the box
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));

    log.clear();
    send(FingerPhase::Down, {500, 900}, 7);  // pressed on nothing
    send(FingerPhase::Up, centre, 7);
    EXPECT_TRUE(log.empty());
}
