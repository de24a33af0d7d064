#pragma once
// Shared by the movement kit's tests: an engine on a 1080 x 1920 screen (canvas units are
// pixels there) with an on-screen joystick whose zone is the lower half of the screen and whose
// ring (radius 170 px) stands at the zone's centre, driven by fingers through the input queue.
#include <gtest/gtest.h>

#include "../platform/support/quiet_engine.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_image.hpp"
#include "tools/joystick/variable_joystick.hpp"

namespace kit_test {

using platform::Vec2;

inline constexpr float kRadius = 170.0f;
inline const Vec2 kRingCenter{540.0f, 480.0f};

struct KitFixture : ::testing::Test {
    platform::Engine engine{testing_support::quietConfig()};
    platform::Scene& scene = engine.scene();
    platform::Object* canvas = nullptr;
    Tarvok::Tools::Joystick::VariableJoystick* joystick = nullptr;
    platform::RectNode* ring = nullptr;
    platform::RectNode* knob = nullptr;
    float dt = 1.0f / 60.0f;

    KitFixture() {
        engine.setScreenSize({1080, 1920});
        canvas = &scene.createObject("Canvas");
        canvas->setActive(false);  // awakens with its references in place
        canvas->addComponent<platform::Canvas>();
        platform::Object& zone = Element(*canvas, "Zone", {0, 0}, {1, 0.5f}, {0, 0}, {0, 0});
        platform::Object& r =
            Element(zone, "Ring", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {2 * kRadius, 2 * kRadius});
        platform::Object& k = Element(r, "Knob", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80});
        ring = r.getComponent<platform::RectNode>();
        knob = k.getComponent<platform::RectNode>();
        joystick = &zone.addComponent<Tarvok::Tools::Joystick::VariableJoystick>();
        joystick->background = platform::Ref<platform::RectNode>(*ring);
        joystick->handle = platform::Ref<platform::RectNode>(*knob);
        canvas->setActive(true);
    }

    platform::Object& Element(platform::Object& parent, const char* name, Vec2 anchorMin,
                              Vec2 anchorMax, Vec2 position, Vec2 size) {
        platform::Object& o = scene.createObject(name, &parent);
        auto& r = o.addComponent<platform::RectNode>();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.anchoredPosition = position;
        r.sizeDelta = size;
        return o;
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine.runFrame(dt);
    }
    void Down(const Vec2& at, int finger = 1) {
        engine.input().pushFingerDown(finger, at);
        Frames();
    }
    void Move(const Vec2& at, int finger = 1) {
        engine.input().pushFingerMove(finger, at);
        Frames();
    }
    void Up(const Vec2& at, int finger = 1) {
        engine.input().pushFingerUp(finger, at);
        Frames();
    }
    Vec2 Axes() const { return {joystick->Horizontal(), joystick->Vertical()}; }
};

}  // namespace kit_test
