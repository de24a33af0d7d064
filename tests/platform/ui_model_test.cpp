// The UI model: layout of rect nodes, widget values and listeners, hit tests and clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/dump.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_button.hpp"
#include "platform/ui/ui_finger_bridge.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_pointer.hpp"
#include "platform/ui/ui_raycaster.hpp"
#include "platform/ui/ui_slider.hpp"
#include "platform/ui/ui_text.hpp"
#include "platform/ui/ui_toggle.hpp"
#include "support/quiet_engine.hpp"

using namespace platform;

namespace {

// A 540x960 screen under a 1080x1920 canvas: one canvas unit is half a pixel.
struct UiFixture : ::testing::Test {
    Engine engine{testing_support::quietConfig()};
    Object* canvasObject = nullptr;
    Canvas* canvas = nullptr;

    void SetUp() override {
        engine.setScreenSize({540.0f, 960.0f});
        canvasObject = &engine.scene().createObject("Canvas");
        canvas = &canvasObject->addComponent<Canvas>();
        canvasObject->addComponent<RectNode>();
    }

    // An element with a fixed size (canvas units) centred at `centre` (canvas units from the
    // bottom left of its parent).
    RectNode& element(const std::string& name, Vec2 centre, Vec2 size, Object* parent = nullptr) {
        Object& o = engine.scene().createObject(name, parent ? parent : canvasObject);
        auto& r = o.addComponent<RectNode>();
        r.anchorMin = r.anchorMax = Vec2(0.0f);
        r.anchoredPosition = centre;
        r.sizeDelta = size;
        return r;
    }
    template <class W>
    W& widget(const std::string& name, Vec2 centre, Vec2 size, Object* parent = nullptr) {
        return element(name, centre, size, parent).object().addComponent<W>();
    }
    void frame() { engine.runFrame(1.0f / 60.0f); }
};

void expectRect(const ScreenRect& r, Vec2 min, Vec2 size) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.size.x, size.x, 1e-3f);
    EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}

}  // namespace

// --- layout ---------------------------------------------------------------------------------

TEST_F(UiFixture, RectsResolveAgainstParentAndCanvasScale) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vec2 expectMin, expectSize;  // pixels
    };
    const Case cases[] = {
        // Anchors at the centre: a 200x100 unit box is 100x50 pixels around (270, 480).
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {220, 455},
         {100, 50}},
        // Stretched over the whole screen with a 40-unit inset on each side.
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80}, {20, 20}, {500, 920}},
        // Top right corner, pivot at its own top right, pulled in by (20, 30) units.
        {"corner", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 60}, {480, 915}, {50, 30}},
        // A bar along the bottom: stretched across, fixed height, pivot at its bottom.
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 120}, {0, 20}, {540, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& o = engine.scene().createObject(c.name, canvasObject);
        auto& r = o.addComponent<RectNode>();
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.anchoredPosition = c.anchoredPosition;
        r.sizeDelta = c.sizeDelta;
        expectRect(r.screenRect(), c.expectMin, c.expectSize);
    }
}

TEST_F(UiFixture, ChildrenFollowTheParentRectAndItsScale) {
    RectNode& panel = element("Panel", {540, 960}, {400, 400});  // 200x200 px at (170, 380)
    RectNode& child = element("Child", {0, 0}, {100, 100}, &panel.object());
    child.pivot = {0, 0};
    expectRect(child.screenRect(), {170, 380}, {50, 50});
    EXPECT_NEAR(child.screenPosition().x, 170.0f, 1e-3f);

    // Scaling the panel by 2 about its pivot (270, 480) doubles the child's size and distance.
    panel.node().setLocalScale({2.0f, 2.0f, 1.0f});
    expectRect(panel.screenRect(), {70, 280}, {400, 400});
    expectRect(child.screenRect(), {70, 280}, {100, 100});

    // Moving the anchored position (what a tween does) moves the subtree.
    panel.anchoredPosition.x += 100.0f;  // 50 px
    expectRect(child.screenRect(), {120, 280}, {100, 100});
}

TEST_F(UiFixture, CanvasScaleBlendsWidthAndHeight) {
    engine.setScreenSize({1080.0f, 960.0f});  // full width, half height of the reference
    struct Case {
        float match, scale;
    };
    for (Case c : {Case{0.0f, 1.0f}, Case{1.0f, 0.5f}, Case{0.5f, std::sqrt(0.5f)}}) {
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f) << "match " << c.match;
    }
    canvas->referenceResolution = {0.0f, 0.0f};
    EXPECT_EQ(canvas->scaleFactor(), 1.0f);
}

// --- widget values -------------------------------------------------------------------------

TEST_F(UiFixture, SliderKeepsItsValueInRangeAndReportsChanges) {
    auto& slider = widget<UISlider>("Slider", {540, 960}, {800, 60});
    std::vector<float> heard;
    slider.onValueChanged.add([&](float v) { heard.push_back(v); });

    slider.setMaxValue(10.0f);
    struct Case {
        const char* what;
        float set, expect;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (Case c :
         {Case{"inside", 4.5f, 4.5f}, Case{"above", 12.0f, 10.0f}, Case{"below", -3.0f, 0.0f},
          Case{"infinite", std::numeric_limits<float>::infinity(), 10.0f},
          Case{"not a number", nan, 0.0f}}) {
        slider.setValue(c.set);
        EXPECT_EQ(slider.value(), c.expect) << c.what;
    }
    EXPECT_EQ(heard, (std::vector<float>{4.5f, 10.0f, 0.0f, 10.0f, 0.0f}));

    // Same value again: no notification; silent set: none either.
    heard.clear();
    slider.setValue(-1.0f);
    slider.setValueWithoutNotify(7.0f);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(slider.value(), 7.0f);

    // Narrowing the range moves the value into it, and says so.
    slider.setMaxValue(5.0f);
    EXPECT_EQ(slider.value(), 5.0f);
    EXPECT_EQ(heard, (std::vector<float>{5.0f}));

    // The range of a tier set as min, max, value (min first, above the old max) ends right.
    slider.setMinValue(20.0f);
    slider.setMaxValue(40.0f);
    slider.setValue(30.0f);
    EXPECT_EQ(slider.value(), 30.0f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.5f);

    slider.setWholeNumbers(true);
    slider.setValue(33.6f);
    EXPECT_EQ(slider.value(), 34.0f);
}

TEST_F(UiFixture, SliderWithEmptyOrUpsideDownRange) {
    auto& slider = widget<UISlider>("Slider", {540, 960}, {800, 60});
    slider.setMinValue(3.0f);
    slider.setMaxValue(3.0f);
    EXPECT_EQ(slider.value(), 3.0f);
    EXPECT_EQ(slider.normalizedValue(), 0.0f);

    slider.setMinValue(10.0f);  // upside down: read as [3, 10]
    slider.setValue(12.0f);
    EXPECT_EQ(slider.value(), 10.0f);
    slider.setValue(1.0f);
    EXPECT_EQ(slider.value(), 3.0f);

    // Whole numbers in a range that holds none keep the clamped value.
    slider.setMinValue(0.25f);
    slider.setMaxValue(0.75f);
    slider.setWholeNumbers(true);
    slider.setValue(0.5f);
    EXPECT_EQ(slider.value(), 0.5f);
}

TEST_F(UiFixture, ToggleListenersHearChangesOnly) {
    auto& toggle = widget<UIToggle>("Sound", {540, 960}, {100, 100});
    auto& check = widget<UIImage>("Check", {50, 50}, {60, 60}, &toggle.object());
    toggle.checkmark = &check;
    std::vector<bool> heard;
    toggle.onValueChanged.add([&](bool on) { heard.push_back(on); });

    toggle.setIsOn(true);  // already on
    EXPECT_TRUE(heard.empty());
    toggle.setIsOn(false);
    EXPECT_FALSE(check.enabled());
    toggle.setIsOnWithoutNotify(true);
    EXPECT_TRUE(check.enabled());
    EXPECT_TRUE(clickUI(engine.scene(), {270, 480}));  // a click on the checkmark flips it
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));
    EXPECT_FALSE(toggle.isOn());

    toggle.interactable = false;
    clickUI(engine.scene(), {270, 480});
    EXPECT_FALSE(toggle.isOn());
}

TEST_F(UiFixture, ToggleListenersInOrderAndGoneOwnersSkipped) {
    auto& toggle = widget<UIToggle>("Vibration", {540, 960}, {100, 100});
    Object& a = engine.scene().createObject("a");
    Object& b = engine.scene().createObject("b");
    std::string calls;
    toggle.onValueChanged.add([&](bool) { calls += "a"; }, Ref<Object>(a));
    toggle.onValueChanged.add([&](bool) { calls += "b"; }, Ref<Object>(b));
    toggle.onValueChanged.addPersistent([&](bool) { calls += "p"; });  // authored ones first
    toggle.setIsOn(false);
    EXPECT_EQ(calls, "pab");

    engine.scene().destroy(a);
    frame();
    calls.clear();
    toggle.setIsOn(true);
    EXPECT_EQ(calls, "pb");
}

TEST_F(UiFixture, ImageFillAmountStaysInRangeAlsoWhenLoaded) {
    auto& image = widget<UIImage>("Bar", {540, 960}, {100, 100});
    struct Case {
        float set, expect;
    };
    for (Case c : {Case{0.25f, 0.25f}, Case{1.5f, 1.0f}, Case{-0.2f, 0.0f},
                   Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        image.setFillAmount(c.set);
        EXPECT_EQ(image.fillAmount(), c.expect) << c.set;
    }

    // A visitor that writes fields (as a record load does) cannot put it out of range.
    struct Writer final : FieldVisitor {
        void onValue(std::string_view n, float& v) override {
            if (n == "fillAmount" || n == "value") v = 7.0f;
        }
    } writer;
    image.visitFields(writer);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    auto& slider = widget<UISlider>("Slider", {540, 960}, {100, 100});
    slider.visitFields(writer);
    EXPECT_EQ(slider.value(), 1.0f);
}

TEST_F(UiFixture, WidgetsListTheirFieldsInDumps) {
    auto& slider = widget<UISlider>("Slider", {540, 960}, {100, 100});
    slider.setMaxValue(8.0f);
    slider.setValue(2.0f);
    auto json = dumpFields(slider);
    EXPECT_EQ(json["maxValue"], 8.0f);
    EXPECT_EQ(json["value"], 2.0f);
    EXPECT_TRUE(json.contains("onValueChanged"));
    auto rect = dumpFields(*slider.getComponent<RectNode>());
    EXPECT_EQ(rect["sizeDelta"]["x"], 100.0f);
}

// --- hit tests ------------------------------------------------------------------------------

TEST_F(UiFixture, TopmostGraphicIsHit) {
    // Two overlapping images, a child over its parent, and a second canvas drawn on top.
    auto& back = widget<UIImage>("Back", {540, 960}, {600, 600});
    auto& front = widget<UIImage>("Front", {540, 960}, {200, 200});  // later sibling
    auto& badge = widget<UIImage>("Badge", {150, 150}, {100, 100}, &back.object());
    Vec2 centre{270, 480};
    Vec2 onBadge{(540 - 300 + 150) * 0.5f, (960 - 300 + 150) * 0.5f};
    Vec2 onBackOnly{(540 - 250) * 0.5f, (960 + 250) * 0.5f};

    EXPECT_EQ(raycastUI(engine.scene(), centre), &front);
    EXPECT_EQ(raycastUI(engine.scene(), onBadge), &badge);
    EXPECT_EQ(raycastUI(engine.scene(), onBackOnly), &back);
    EXPECT_EQ(raycastUIAll(engine.scene(), centre), (std::vector<UIGraphic*>{&front, &back}));
    EXPECT_FALSE(isPointerOverUI(engine.scene(), {5, 5}));

    // What does not take ray casts lets the pointer through.
    front.raycastTarget = false;
    EXPECT_EQ(raycastUI(engine.scene(), centre), &back);
    back.setEnabled(false);
    EXPECT_EQ(raycastUI(engine.scene(), centre), nullptr);
    badge.object().setActive(false);
    EXPECT_FALSE(isPointerOverUI(engine.scene(), onBadge));

    // A canvas with a higher order is on top even though it was made first... or last.
    Object& popupCanvas = engine.scene().createObject("Popup");
    popupCanvas.addComponent<Canvas>().sortOrder = -1;
    popupCanvas.setSiblingIndex(0);
    front.raycastTarget = true;
    back.setEnabled(true);
    auto& popup = widget<UIImage>("Dialog", {540, 960}, {100, 100}, &popupCanvas);
    EXPECT_EQ(raycastUI(engine.scene(), centre), &front);
    popupCanvas.getComponent<Canvas>()->sortOrder = 1;
    EXPECT_EQ(raycastUI(engine.scene(), centre), &popup);
    popupCanvas.getComponent<Canvas>()->setEnabled(false);  // its UI is not drawn any more
    EXPECT_EQ(raycastUI(engine.scene(), centre), &front);

    // UI outside any canvas is neither drawn nor hit.
    Object& loose = engine.scene().createObject("Loose");
    loose.addComponent<RectNode>().sizeDelta = {2000.0f, 2000.0f};
    loose.addComponent<UIImage>();
    EXPECT_EQ(raycastUI(engine.scene(), {5, 5}), nullptr);
}

TEST_F(UiFixture, ClicksReachTheButtonUnderTheirLabel) {
    auto& button = widget<UIButton>("Start", {540, 960}, {400, 200});
    button.object().addComponent<UIImage>();
    auto& label = widget<UIText>("Label", {200, 100}, {400, 200}, &button.object());
    label.text = "Start";
    int clicks = 0;
    button.onClick.add([&] { ++clicks; });

    EXPECT_TRUE(clickUI(engine.scene(), {270, 480}));  // lands on the label
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(selectableAt(engine.scene(), {270, 480}), &button);
    EXPECT_FALSE(clickUI(engine.scene(), {10, 10}));
    EXPECT_EQ(clicks, 1);

    // Not interactable: the button still blocks the pointer but does nothing.
    button.interactable = false;
    EXPECT_TRUE(clickUI(engine.scene(), {270, 480}));
    EXPECT_TRUE(isPointerOverUI(engine.scene(), {270, 480}));
    EXPECT_EQ(selectableAt(engine.scene(), {270, 480}), nullptr);
    EXPECT_EQ(clicks, 1);

    // Hidden: gone from the hit test.
    button.interactable = true;
    button.object().setActive(false);
    EXPECT_FALSE(clickUI(engine.scene(), {270, 480}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, PointerPressDragReleaseAndHover) {
    auto& button = widget<UIButton>("Buy", {300, 960}, {200, 200});  // x 100..200 px
    button.object().addComponent<UIImage>();
    auto& slider = widget<UISlider>("Volume", {740, 960}, {400, 100});  // x 270..470 px
    slider.object().addComponent<UIImage>();
    slider.setMaxValue(100.0f);
    int clicks = 0;
    button.onClick.add([&] { ++clicks; });

    UIPointer pointer;
    Scene& scene = engine.scene();
    // Pressed on the button, released elsewhere: no click.
    EXPECT_TRUE(pointer.press(scene, {150, 480}));
    EXPECT_EQ(pointer.pressed(), &button.object());
    pointer.release(scene, {400, 100});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(pointer.pressed(), nullptr);
    // Pressed and released over it: a click.
    pointer.press(scene, {150, 480});
    pointer.release(scene, {190, 470});
    EXPECT_EQ(clicks, 1);

    // The slider follows the press and the drag, and stays in range past its end.
    pointer.press(scene, {320, 480});
    EXPECT_FLOAT_EQ(slider.value(), 25.0f);
    pointer.drag(scene, {420, 300});
    EXPECT_FLOAT_EQ(slider.value(), 75.0f);
    pointer.drag(scene, {900, 480});
    EXPECT_FLOAT_EQ(slider.value(), 100.0f);
    pointer.release(scene, {900, 480});
    EXPECT_EQ(UIPointer::current(), nullptr);

    // Hover: enter and exit as the target under the pointer changes.
    struct Hover final : ComponentOf<Hover> {
        std::string* log = nullptr;
        void onPointerEnter() override { *log += "+"; }
        void onPointerExit() override { *log += "-"; }
    };
    std::string log;
    button.object().addComponent<Hover>().log = &log;
    pointer.move(scene, {150, 480});
    pointer.move(scene, {160, 480});
    pointer.move(scene, {10, 10});
    EXPECT_EQ(log, "+-");
}

TEST_F(UiFixture, AListenerMayDestroyItsButton) {
    auto& button = widget<UIButton>("Close", {540, 960}, {200, 200});
    button.object().addComponent<UIImage>();
    Object& obj = button.object();
    button.onClick.add([&] { engine.scene().destroyImmediate(obj); });
    EXPECT_TRUE(clickUI(engine.scene(), {270, 480}));
    frame();
    EXPECT_FALSE(isPointerOverUI(engine.scene(), {270, 480}));
}

// Without a window the UI hears the input's fingers through the bridge: a tap clicks, a press
// dragged off the button and lifted does not, two fingers keep their own pointers, and the
// colliders behind the UI are told the point is taken.
TEST_F(UiFixture, FingerBridgeFeedsTheUiFromTheInput) {
    auto& button = widget<UIButton>("Buy", {300, 960}, {200, 200});  // 100..200, 430..530 px
    button.object().addComponent<UIImage>();
    int clicks = 0;
    button.onClick.add([&] { ++clicks; });
    Input& input = engine.input();
    EXPECT_FALSE(input.uiBlocks);
    Object& bridgeObject = engine.scene().createObject("Bridge");
    bridgeObject.addComponent<UIFingerBridge>();
    ASSERT_TRUE(input.uiBlocks);
    EXPECT_TRUE(input.uiBlocks({150, 480}));
    EXPECT_FALSE(input.uiBlocks({400, 480}));

    input.pushFingerDown(1, {150, 480});
    frame();
    input.pushFingerUp(1, {160, 470});
    frame();
    EXPECT_EQ(clicks, 1);

    input.pushFingerDown(1, {150, 480});
    input.pushFingerDown(2, {400, 100});
    frame();
    input.pushFingerMove(1, {400, 480});  // off the button
    input.pushFingerUp(2, {150, 480});    // the other finger lifts over it
    frame();
    input.pushFingerUp(1, {400, 480});
    frame();
    EXPECT_EQ(clicks, 1);

    bridgeObject.setActive(false);
    EXPECT_FALSE(input.uiBlocks);
    input.pushFingerDown(1, {150, 480});
    frame();
    input.pushFingerUp(1, {150, 480});
    frame();
    EXPECT_EQ(clicks, 1) << "no bridge, no UI input";
}
