// Input: pointer callbacks on colliders, finger updates, mouse state and scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/input/input_script.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene.hpp"
#include "support/quiet_engine.hpp"

using namespace platform;

namespace {

// Writes each callback as frame number, object name and event, so that comparing one list checks
// which events came, in which frame and in what order. The journal must be set before the first
// event, since it is used without a null check.
class PointerLog : public ComponentOf<PointerLog> {
public:
    std::vector<std::string>* log = nullptr;
    void onPointerDown() override { note("down"); }
    void onPointerDrag() override { note("drag"); }
    void onPointerEnter() override { note("enter"); }
    void onPointerExit() override { note("exit"); }
    void onPointerHover() override { note("hover"); }
    void onPointerUp() override { note("up"); }
    void onPointerClick() override { note("click"); }

private:
    void note(const char* what) {
        log->push_back(std::to_string(engine().time().frameCount) + " " + object().name() + " " +
                       what);
    }
};

// The journal is declared before the engine and so outlives it: the card's component keeps a
// pointer to it for as long as the scene exists.
class InputTest : public ::testing::Test {
protected:
    std::vector<std::string> log;
    Engine engine{testing_support::quietConfig()};
    Input& input() { return engine.input(); }
    // The screen is 540 x 960; its centre looks straight down +z from the origin.
    const Vec2 centre{270.0f, 480.0f};
    const Vec2 corner{10.0f, 10.0f};

    void SetUp() override {
        engine.scene().createObject("Camera").addComponent<Camera>();
        Object& card = engine.scene().createObject("Card");
        card.node().setPosition({0, 0, 10});
        card.addComponent<BoxCollider>();
        card.addComponent<PointerLog>().log = &log;
    }
    // Runs one frame, with at most one scripted event. The script line is stamped with the number
    // the coming frame will have: before the first frame the count is 0, so "mouse-down 0" becomes
    // "1 mouse-down 0". An empty script lets a frame pass without input.
    void frame(const std::string& script = "") {
        auto frameNo = engine.time().frameCount + 1;
        if (!script.empty())
            input().playScript(
                parseInputScript(std::to_string(frameNo) + " " + script, "test", engine.log()));
        engine.runFrame(1.0f / 60.0f);
    }
};

TEST_F(InputTest, PressDragReleaseOnTheColliderUnderThePointer) {
    frame("mouse-move 270 480");
    frame("mouse-down 0");
    // Still on the card with the button held, so this frame gives both a hover and a drag. The
    // release in the next frame is over the same object and therefore counts as a click, which
    // comes after the up.
    frame("mouse-move 280 470");
    frame("mouse-up 0");
    frame("mouse-move 10 10");
    EXPECT_EQ(log,
              (std::vector<std::string>{"1 Card enter", "1 Card hover", "2 Card down",
                                        "2 Card hover", "3 Card hover", "3 Card drag", "4 Card up",
                                        "4 Card click", "4 Card hover", "5 Card exit"}));
}

TEST_F(InputTest, ReleaseElsewhereIsNoClickAndDragFollowsThePressedObject) {
    frame("finger-down 0 270 480");  // the first finger drives the pointer
    // The finger leaves the card while pressed: the card gets its exit, yet the drag and later the
    // up still go to it, because it is where the press began. The click is missing since the
    // release is not over it.
    frame("finger-move 0 10 10");
    frame("finger-up 0 10 10");
    EXPECT_EQ(log, (std::vector<std::string>{"1 Card enter", "1 Card down", "1 Card hover",
                                             "2 Card exit", "2 Card drag", "3 Card up"}));
}

// A card slides under a pointer that rests: only a listener for hover sees it arrive; without
// one the pointer finds it when it next moves, and hover follows while it stays.
TEST_F(InputTest, AStillPointerPicksAgainOnlyForAHoverListener) {
    Object* card = engine.scene().find("Card");
    // Both rounds share one engine, so each must start with the card aside and the pointer off it.
    for (bool listening : {false, true}) {
        SCOPED_TRACE(listening ? "listening" : "not listening");
        card->node().setPosition({5, 0, 10});  // beside the ray through the centre
        frame("mouse-move 270 480");
        if (listening) input().listenForHover();
        log.clear();
        // The frame number is captured once, after the setup frame, so at(2, ...) means the second
        // frame from here whichever round is running.
        const auto at = [f0 = engine.time().frameCount](int n, const char* what) {
            return std::to_string(f0 + n) + " Card " + what;
        };
        frame();
        card->node().setPosition({0, 0, 10});
        // The card now lies under a pointer that has not moved. A listener gets the enter in this
        // frame, the second; without one it comes in the third, when the pointer moves by a single
        // pixel.
        frame();
        frame("mouse-move 271 480");
        frame();
        const std::vector<std::string> expected =
            listening ? std::vector<std::string>{at(2, "enter"), at(2, "hover"), at(3, "hover"),
                                                 at(4, "hover")}
                      : std::vector<std::string>{at(3, "enter"), at(3, "hover"), at(4, "hover")};
        EXPECT_EQ(log, expected);
        if (listening) input().stopListeningForHover();
        frame("mouse-move 10 10");  // off the card for the next round
    }
}

TEST_F(InputTest, UiInFrontTakesThePointer) {
    input().uiBlocks = [](Vec2 p) { return p.y > 400.0f; };
    frame("mouse-move 270 480");
    frame("mouse-down 0");
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(input().getMouseButton(0));  // the mouse itself still reports
}

TEST_F(InputTest, FingerUpdatesCarryTheMovementSinceTheLastFrame) {
    std::vector<Finger> seen;
    // Stores copies, so each entry keeps the phase and movement the finger had in its own frame.
    input().onFingerUpdate.add([&](const Finger& f) { seen.push_back(f); });
    input().pushFingerDown(3, {100, 100});
    frame();
    input().pushFingerMove(3, {110, 95});
    input().pushFingerMove(3, {130, 90});  // two moves in one frame: one update
    // The movement is measured from the last frame and not from the last event: (130, 90) less
    // (100, 100) gives (30, -10).
    frame();
    frame();
    input().pushFingerUp(3, {130, 90});
    frame();
    frame();
    // Five frames but four updates: began, moved, stationary and ended, then nothing, as the
    // finger is dropped after its last update.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].phase, FingerPhase::Began);
    EXPECT_EQ(seen[1].phase, FingerPhase::Moved);
    EXPECT_EQ(seen[1].screenDelta, Vec2(30, -10));
    EXPECT_EQ(seen[2].phase, FingerPhase::Stationary);
    EXPECT_EQ(seen[2].screenDelta, Vec2(0, 0));
    EXPECT_EQ(seen[3].phase, FingerPhase::Ended);
    // The starting place is kept from the press through all the moves.
    EXPECT_EQ(seen[3].startScreenPosition, Vec2(100, 100));
    EXPECT_TRUE(input().fingers().empty());
}

TEST_F(InputTest, MouseStateAndTheSimulatedFinger) {
    int fingerDowns = 0;
    // The comparison adds 1 for the finger that stands for the mouse and 0 for any other.
    input().onFingerDown.add([&](const Finger& f) { fingerDowns += f.id == Input::kMouseFinger; });
    frame("mouse-move 5 6");
    // Two buttons go down in this frame but one finger is expected, so holding button 1 must not
    // add a second.
    input().pushMouseButton(1, true);
    input().pushMouseButton(0, true);
    input().pushMouseButton(0, false);  // a quick click inside one frame
    input().pushMouseWheel({0, 2});
    frame();
    EXPECT_EQ(input().mousePosition(), Vec2(5, 6));
    EXPECT_TRUE(input().getMouseButton(1));
    // Down and up are both reported although the button ends the frame released; code that polls
    // once a frame would otherwise miss the click.
    EXPECT_TRUE(input().getMouseButtonDown(0));
    EXPECT_TRUE(input().getMouseButtonUp(0));
    EXPECT_FALSE(input().getMouseButton(0));
    EXPECT_EQ(input().mouseScrollDelta(), Vec2(0, 2));
    EXPECT_EQ(fingerDowns, 1);
    // The press and the wheel movement belong to a single frame and must be cleared by the next,
    // even with no new input.
    frame();
    EXPECT_FALSE(input().getMouseButtonDown(0));
    EXPECT_EQ(input().mouseScrollDelta(), Vec2(0, 0));
}

TEST(InputScript, ParsesInFrameOrderAndReportsBadLines) {
    Log log;
    log.setEcho(false);
    auto s = parseInputScript(
        "# a tap\n"
        "5 finger-up 0 1 2\n"
        "2 finger-down 0 1 2   # comment\n"
        "3 jump 1\n"
        "4 mouse-down 7\n"
        "x mouse-move 1 2\n"
        "6 finger-move 1 nan 300\n"
        "6 mouse-move 3 -inf\n"
        "6 wheel INFINITY 0\n"
        "6 finger-move 1 1e39 300\n",
        "taps.txt", log);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].frame, 2u);
    EXPECT_EQ(s[0].event.kind, InputEvent::Kind::FingerDown);
    EXPECT_EQ(s[1].event.kind, InputEvent::Kind::FingerUp);
    EXPECT_TRUE(log.contains("taps.txt:4: unknown event \"jump\""));
    EXPECT_TRUE(log.contains("taps.txt:5: bad arguments"));
    EXPECT_TRUE(log.contains("taps.txt:6:"));
    EXPECT_TRUE(log.contains("taps.txt:7: \"nan\" is not a finite number"));
    EXPECT_TRUE(log.contains("taps.txt:8: \"-inf\" is not a finite number"));
    EXPECT_TRUE(log.contains("taps.txt:9: \"INFINITY\" is not a finite number"));
    // 1e39 is a finite number as written but exceeds the largest float, about 3.4e38, so it is
    // refused as a bad argument instead of becoming infinity.
    EXPECT_TRUE(log.contains("taps.txt:10: bad arguments"));
}

// Function keys are for the window (F5 reloads); each reads back as written, others are refused.
TEST(InputScript, FunctionKeysReadAndWriteBack) {
    Log log;
    log.setEcho(false);
    // The three refused lines cover a number past F12, a wrong letter and a missing number. F12
    // itself is accepted, which fixes the upper end of the range.
    auto s =
        parseInputScript("7 key F5\n8 key F13\n8 key G5\n8 key F\n9 key F12\n", "keys.txt", log);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].event.kind, InputEvent::Kind::FunctionKey);
    // The event carries the key's number alone; the letter is put back when the line is written
    // out.
    EXPECT_EQ(s[0].event.id, 5);
    EXPECT_EQ(formatInputScriptLine(s[0]), "7 key F5");
    EXPECT_EQ(formatInputScriptLine(s[1]), "9 key F12");
    for (const char* line :
         {"keys.txt:2: bad arguments", "keys.txt:3: bad arguments", "keys.txt:4: bad arguments"})
        EXPECT_TRUE(log.contains(line)) << line;
}

}  // namespace
