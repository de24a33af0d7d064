/*
 * Translates the platform's mouse input events into SDL events. SyntheticMouse carries the pointer
 * position and the held buttons from one call to the next, because an SDL motion event also
 * reports the buttons and a button event also reports the position. Events should therefore be
 * passed in the order they happen.
 */
#include "platform/window/synthetic_mouse.hpp"

#include <SDL2/SDL_mouse.h>

#include <cmath>

namespace platform {

namespace {

// SDL counts the middle button before the right one, so the numbers cannot be passed straight on.
Uint8 sdlButton(int button) {
    switch (button) {
        case 1:
            return SDL_BUTTON_RIGHT;
        case 2:
            return SDL_BUTTON_MIDDLE;
        default:
            return SDL_BUTTON_LEFT;
    }
}

}  // namespace

std::optional<SDL_Event> SyntheticMouse::eventFor(const InputEvent& e, const Vec2& windowSize,
                                                  const Vec2& pixels, uint32_t windowId) {
    // Our pixels (origin bottom left) in SDL window units (origin top left).
    const Vec2 scale = pixels.x > 0 && pixels.y > 0 ? windowSize / pixels : Vec2(1.0f);
    auto windowX = [&](const Vec2& p) { return static_cast<Sint32>(std::lround(p.x * scale.x)); };
    // Flips y before scaling: with 1200 pixel rows on a window 600 high, y 900 becomes (1200 -
    // 900) * 0.5 = 150.
    auto windowY = [&](const Vec2& p) {
        return static_cast<Sint32>(std::lround((pixels.y - p.y) * scale.y));
    };
    SDL_Event out{};
    switch (e.kind) {
        case InputEvent::Kind::MouseMove: {
            const Vec2 last = position_;
            position_ = e.position;
            out.type = SDL_MOUSEMOTION;
            out.motion.windowID = windowId;
            out.motion.which = 0;
            out.motion.state = buttons_;
            out.motion.x = windowX(position_);
            out.motion.y = windowY(position_);
            // Subtracts rounded positions, so the steps add up to the absolute movement without
            // drift.
            out.motion.xrel = out.motion.x - windowX(last);
            out.motion.yrel = out.motion.y - windowY(last);
            return out;
        }
        case InputEvent::Kind::MouseButton: {
            // Leaves before buttons_ is touched.
            if (e.id < 0 || e.id >= Input::kMouseButtons) return std::nullopt;
            const Uint8 button = sdlButton(e.id);
            if (e.down) {
                // SDL_BUTTON makes a one-bit mask, e.g. 4 for the right button, number 3.
                buttons_ |= SDL_BUTTON(button);
            } else {
                buttons_ &= ~SDL_BUTTON(button);
            }
            out.type = e.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            out.button.windowID = windowId;
            out.button.which = 0;
            out.button.button = button;
            out.button.state = e.down ? SDL_PRESSED : SDL_RELEASED;
            out.button.clicks = 1;
            // The position is that of the last move, so a click elsewhere needs a MouseMove first.
            out.button.x = windowX(position_);
            out.button.y = windowY(position_);
            return out;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace platform
