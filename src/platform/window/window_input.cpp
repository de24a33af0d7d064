/*
 * Translates each SDL mouse, wheel and touch event twice with the same window-to-drawable mapping:
 * once for the engine's input and once for the UI. pushSdl() passes the first translation on at
 * once if an engine is connected, while the second waits in a queue with or without one. deliver()
 * later empties that queue in order into one UIPointer per finger, after correcting mouse phases
 * by whether a press was seen.
 */
#include "platform/window/window_input.hpp"

#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>

#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/ui_raycaster.hpp"

namespace platform {

namespace {

// Window units and drawable pixels can differ, and SDL's y grows downwards while ours grows
// upwards. With a 540x960 window and a 1080x1920 drawable the scale is 2, so a click at (100, 200)
// becomes (200, 1920 - 400) = (200, 1520).
struct Mapping {
    Vec2 windowSize, pixels;
    /// A point in SDL window units (origin top left) in our pixels (origin bottom left).
    Vec2 fromWindow(float x, float y) const {
        // A window size with a zero side would divide by zero, so units then count as pixels one
        // to one.
        const Vec2 scale = windowSize.x > 0 && windowSize.y > 0 ? pixels / windowSize : Vec2(1.0f);
        return {x * scale.x, pixels.y - y * scale.y};
    }
    /// A touch point, given as fractions of the window from the top left.
    Vec2 fromTouch(float x, float y) const { return {x * pixels.x, (1.0f - y) * pixels.y}; }
};

/// Touch finger ids as the input's (an int that is never the mouse's finger).
int fingerId(SDL_FingerID id) {
    // The mask keeps 31 bits, so the result fits an int and is never negative; it cannot meet the
    // -1 that deliver() takes for the mouse.
    const int i = static_cast<int>(id & 0x7fffffff);
    return i == Input::kMouseFinger ? 0x7fffffff : i;
}

/// SDL's button as the input's (0 left, 1 right, 2 middle), or -1.
int buttonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

std::optional<PointerEvent> pointerEventFrom(const SDL_Event& e, const Vec2& windowSize,
                                             const Vec2& pixels) {
    const Mapping m{windowSize, pixels};
    PointerEvent p;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return std::nullopt;
            p.phase = e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up;
            p.position =
                m.fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            return p;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            // The state is the mask of buttons held during the motion; a drag with just the right
            // button therefore counts as a hover for the UI.
            p.phase =
                (e.motion.state & SDL_BUTTON_LMASK) != 0 ? PointerPhase::Move : PointerPhase::Hover;
            p.position =
                m.fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            return p;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            p.finger = fingerId(e.tfinger.fingerId);
            p.phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                      : e.type == SDL_FINGERUP ? PointerPhase::Up
                                               : PointerPhase::Move;
            p.position = m.fromTouch(e.tfinger.x, e.tfinger.y);
            return p;
        default:
            return std::nullopt;
    }
}

std::vector<InputEvent> inputEventsFrom(const SDL_Event& e, const Vec2& windowSize,
                                        const Vec2& pixels) {
    const Mapping m{windowSize, pixels};
    using Kind = InputEvent::Kind;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = buttonIndex(e.button.button);
            if (e.button.which == SDL_TOUCH_MOUSEID || button < 0) return {};
            const Vec2 at =
                m.fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            // The button event carries no position of its own, only {0, 0}, so the move must come
            // first in the list for the press to land at the right spot.
            return {{Kind::MouseMove, 0, at, false},
                    {Kind::MouseButton, button, {0, 0}, e.type == SDL_MOUSEBUTTONDOWN}};
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return {};
            return {{Kind::MouseMove, 0,
                     m.fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                     false}};
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return {};
            // With flipped (natural) scrolling SDL reports both axes negated; the factor turns
            // them back, so a preciseY of -1.5 arrives as 1.5.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            return {{Kind::MouseWheel, 0, Vec2(e.wheel.preciseX, e.wheel.preciseY) * flip, false}};
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Kind kind = e.type == SDL_FINGERDOWN ? Kind::FingerDown
                              : e.type == SDL_FINGERUP ? Kind::FingerUp
                                                       : Kind::FingerMove;
            return {
                {kind, fingerId(e.tfinger.fingerId), m.fromTouch(e.tfinger.x, e.tfinger.y), false}};
        }
        default:
            return {};
    }
}

void WindowInput::connect(Engine& engine) {
    // Lets go of an earlier engine first, or its hook and hover listening would stay on after the
    // switch.
    disconnect();
    engine_ = &engine;
    Scene* scene = &engine.scene();
    // The hook keeps a plain pointer to the scene as it is now, so that scene must live until
    // disconnect() clears the hook.
    engine.input().uiBlocks = [scene](Vec2 p) { return isPointerOverUI(*scene, p); };
    // A desktop mouse hovers: what moves under it while it rests enters and leaves it.
    engine.input().listenForHover();
}

void WindowInput::disconnect() {
    if (engine_) {
        engine_->input().uiBlocks = nullptr;
        engine_->input().stopListeningForHover();
    }
    engine_ = nullptr;
}

bool WindowInput::pushSdl(const SDL_Event& event, const Vec2& windowSize, const Vec2& pixels) {
    bool pointer = false;
    if (engine_) {
        for (const InputEvent& e : inputEventsFrom(event, windowSize, pixels)) {
            engine_->input().push(e);
            pointer = true;
        }
    }
    // Runs without an engine too. A right click or the wheel yields input events but no UI event,
    // so it counts as a pointer event only while an engine is connected.
    if (std::optional<PointerEvent> p = pointerEventFrom(event, windowSize, pixels)) {
        push(*p);
        pointer = true;
    }
    return pointer;
}

void WindowInput::deliver(Scene& scene) {
    std::vector<PointerEvent> events;
    // Taking the whole queue first means an event pushed by a UI handler during this loop waits
    // for the next deliver() instead of changing the vector being walked.
    events.swap(queue_);
    for (PointerEvent e : events) {
        if (e.finger == -1) {
            // The mouse: a drag with no press first (a button held when the window got focus)
            // is a hover; a release without a press is dropped.
            if (e.phase == PointerPhase::Down) mouseHeld_ = true;
            if (e.phase == PointerPhase::Move && !mouseHeld_) e.phase = PointerPhase::Hover;
            if (e.phase == PointerPhase::Up) {
                if (!mouseHeld_) continue;
                mouseHeld_ = false;
            }
        }
        UIPointer& pointer = pointers_[e.finger];
        switch (e.phase) {
            case PointerPhase::Hover:
                pointer.move(scene, e.position);
                break;
            case PointerPhase::Down:
                if (pointer.press(scene, e.position)) ++uiPresses_;
                break;
            case PointerPhase::Move:
                pointer.drag(scene, e.position);
                break;
            case PointerPhase::Up:
                pointer.release(scene, e.position);
                // Touch fingers' pointers go once lifted; the mouse keeps its one for hovering.
                if (e.finger != -1) pointers_.erase(e.finger);
                break;
        }
    }
}

}  // namespace platform
