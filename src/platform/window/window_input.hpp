#pragma once
// Pointer input of the window: SDL's mouse and touch events as finger events, and their
// delivery, each frame before the frame runs, to the UI (a UIPointer per finger) and to the
// game's finger sink.
//
// The mouse is finger -1 while a button is held; each touch finger keeps SDL's id. Positions
// and movements are in screen pixels with the origin at the bottom left (engine convention).
// A finger that goes down over UI belongs to the UI until it is lifted; any other finger is a
// game finger: its updates (with their screen movement) go to `onFinger`, and its presses go
// to the collider under it, seen from the main camera: onPointerDown on the components of the
// collider's object, onPointerDrag while it moves, onPointerUp when lifted, then
// onPointerClick when lifted over the same object.
#include <SDL2/SDL_events.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/math/types.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/ref.hpp"
#include "platform/ui/ui_pointer.hpp"

namespace platform {

class Scene;

enum class FingerPhase : int32_t { Down, Move, Up, Hover };

struct FingerEvent {
    /// -1 for the mouse, else the touch finger's id.
    int64_t finger = -1;
    FingerPhase phase = FingerPhase::Move;
    /// Pixels, origin at the bottom left.
    Vec2 position{0.0f};
    /// Movement since the finger's last event, pixels (y up).
    Vec2 delta{0.0f};
};

/// The finger event of one SDL event, or none (not a pointer event, a mouse event SDL made
/// from a touch, or mouse motion reported as a hover). `windowSize` is the window in SDL's
/// window units; `pixels` the drawable in pixels.
std::optional<FingerEvent> fingerEventFrom(const SDL_Event& event, const Vec2& windowSize,
                                           const Vec2& pixels);

class WindowInput {
public:
    /// Queues an event for the next deliver().
    void push(const FingerEvent& event) { queue_.push_back(event); }
    /// Converts and queues an SDL event; returns whether it was a pointer event.
    bool pushSdl(const SDL_Event& event, const Vec2& windowSize, const Vec2& pixels);

    /// Hands the queued events to the UI and the game, in order, and clears the queue.
    void deliver(Scene& scene);

    /// Where game finger updates go (the engine's input queue).
    std::function<void(const FingerEvent&)> onFinger;

    /// Game fingers now down, by id, with their last event.
    const std::map<int64_t, FingerEvent>& fingersDown() const { return gameFingers_; }
    /// Events delivered since the start: UI presses and game finger updates.
    uint64_t uiPresses() const { return uiPresses_; }
    uint64_t fingerUpdates() const { return fingerUpdates_; }

private:
    void pressCollider(Scene& scene, const FingerEvent& event);

    std::vector<FingerEvent> queue_;
    std::map<int64_t, UIPointer> pointers_;
    std::map<int64_t, bool> ownedByUi_;
    std::map<int64_t, FingerEvent> gameFingers_;
    std::map<int64_t, Ref<Object>> pressedColliders_;
    bool mouseHeld_ = false;
    uint64_t uiPresses_ = 0;
    uint64_t fingerUpdates_ = 0;
};

}  // namespace platform
