#pragma once
// Pointer input of the window. Each SDL mouse, wheel and touch event goes two ways:
//   - into the engine's input queue (platform/input/input.hpp) as mouse, wheel and finger
//     events; the input turns them into finger updates with their screen movement and into
//     pointer callbacks on colliders at the start of the frame;
//   - to the UI: a UIPointer per finger (the mouse is finger -1) gets press, drag, release
//     and hover, delivered just before the frame runs.
// The engine's input asks the UI (uiBlocks) whether a point is over it, so a press on a
// button does not also press the collider behind it.
//
// Positions and movements are in screen pixels with the origin at the bottom left (engine
// convention). Mouse events that SDL makes from touches are left out: the input's first finger
// drives its mouse itself.
#include <SDL2/SDL_events.h>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/input/input.hpp"
#include "platform/math/types.hpp"
#include "platform/ui/ui_pointer.hpp"

namespace platform {

class Scene;
class Engine;

enum class PointerPhase : int32_t { Down, Move, Up, Hover };

/// What the UI hears of one SDL event.
struct PointerEvent {
    /// -1 for the mouse, else the touch finger's id.
    int64_t finger = -1;
    PointerPhase phase = PointerPhase::Move;
    /// Pixels, origin at the bottom left.
    Vec2 position{0.0f};
};

/// The UI's pointer event of one SDL event, or none (not the left button or a touch, or a
/// mouse event SDL made from a touch). Mouse motion without the left button held is a hover.
/// `windowSize` is the window in SDL's window units; `pixels` the drawable in pixels.
std::optional<PointerEvent> pointerEventFrom(const SDL_Event& event, const Vec2& windowSize,
                                             const Vec2& pixels);

/// The engine input's events of one SDL event (none for other events). A button press or
/// release first moves the mouse to where it happened.
std::vector<InputEvent> inputEventsFrom(const SDL_Event& event, const Vec2& windowSize,
                                        const Vec2& pixels);

class WindowInput {
public:
    /// Feeds `engine`'s input from now on and lets it ask the UI whether a point is over it.
    void connect(Engine& engine);
    void disconnect();

    /// Queues one SDL event for the UI and pushes it into the connected input's queue;
    /// returns whether it was a pointer event.
    bool pushSdl(const SDL_Event& event, const Vec2& windowSize, const Vec2& pixels);
    /// Queues a UI event for the next deliver().
    void push(const PointerEvent& event) { queue_.push_back(event); }

    /// Hands the queued events to the UI, in order, and clears the queue.
    void deliver(Scene& scene);

    /// UI presses delivered since the start.
    uint64_t uiPresses() const { return uiPresses_; }

private:
    Engine* engine_ = nullptr;
    std::vector<PointerEvent> queue_;
    std::map<int64_t, UIPointer> pointers_;
    bool mouseHeld_ = false;
    uint64_t uiPresses_ = 0;
};

}  // namespace platform
