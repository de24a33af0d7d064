#pragma once
// Scripted mouse input for a window: the SDL events a real mouse would send for the input
// script's mouse events (moves, presses, releases), to be pushed into SDL's own queue so that
// they take the very road of real ones (the UI's pointers and the engine's input).
#include <SDL2/SDL_events.h>

#include <cstdint>
#include <optional>

#include "platform/input/input.hpp"
#include "platform/math/types.hpp"

namespace platform {

class SyntheticMouse {
public:
    /// The SDL event of a MouseMove or MouseButton event (positions in our pixels, origin
    /// bottom left); none for other kinds. A press or release happens where the last move
    /// left the mouse; a move carries the buttons held. `windowSize` is the window in SDL's
    /// window units, `pixels` its drawable; `windowId` goes into the event.
    std::optional<SDL_Event> eventFor(const InputEvent& e, const Vec2& windowSize,
                                      const Vec2& pixels, uint32_t windowId = 0);

private:
    Vec2 position_{0.0f};
    uint32_t buttons_ = 0;  // SDL button mask
};

}  // namespace platform
