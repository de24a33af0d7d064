#pragma once
// Input: one queue of pointer, finger, mouse and wheel events, fed by the window, the
// headless autopilot or a script (input_script.hpp), and processed at collect(), the first
// thing of every frame:
//   - mouse state: position, buttons held / pressed / released this frame, wheel;
//   - finger updates: onFingerDown, onFingerUpdate (every touching finger, every frame, with
//     its screen movement since the last frame) and onFingerUp;
//   - pointer callbacks on colliders: the collider first hit by the main camera's ray
//     through the mouse position gets onPointerEnter / Hover / Exit; pressing button 0 over
//     it gives onPointerDown, then onPointerDrag on each later frame while held, and on
//     release onPointerUp, plus onPointerClick when released over the same object. They go
//     to the active and enabled components of the collider's object.
//     The ray is cast when the pointer has moved since the last one (a press casts its own);
//     a still pointer notices objects moving under it only while something listens for
//     hover (listenForHover: the window's mouse does), as a touch that has not moved has
//     nothing new under it worth a ray the length of the far clip.
// The first finger drives the mouse (as on a phone), and with mouseSimulatesFinger the
// mouse's button 0 drives a finger (as on a desktop).
// Screen positions are in pixels with the origin at the bottom left.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/math/types.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/scene/events.hpp"

namespace platform {

class Engine;
class Object;

enum class FingerPhase { Began, Moved, Stationary, Ended };

struct Finger {
    /// The source's id; the mouse's simulated finger is kMouseFinger.
    int id = 0;
    FingerPhase phase = FingerPhase::Began;
    Vec2 screenPosition{0.0f};
    /// Screen movement since the last frame's update, in pixels.
    Vec2 screenDelta{0.0f};
    Vec2 startScreenPosition{0.0f};
    /// Frames since the finger went down (0 on its first frame).
    int frames = 0;
};

struct InputEvent {
    enum class Kind : uint8_t {
        FingerDown,
        FingerMove,
        FingerUp,
        MouseMove,
        MouseButton,
        MouseWheel,
        /// A function key pressed, F<id> (1 to 12): the window's own keys (F5 reloads), which
        /// the game's input passes by.
        FunctionKey
    };
    Kind kind = Kind::MouseMove;
    /// Finger id, or mouse button (0 left, 1 right, 2 middle).
    int id = 0;
    /// Screen position in pixels; the scroll amount for MouseWheel.
    Vec2 position{0.0f};
    /// MouseButton: pressed (true) or released.
    bool down = false;
};

/// An event of a script, pushed at the collect() of its frame (see input_script.hpp).
struct ScriptedInput {
    uint64_t frame = 1;
    InputEvent event;
};

class Input {
public:
    static constexpr int kMouseFinger = -1;
    static constexpr int kMouseButtons = 3;

    explicit Input(Engine& engine);
    Input(const Input&) = delete;

    /// Processes the queued events of this frame (see above).
    void collect();

    // --- feeding -----------------------------------------------------------------------
    void push(const InputEvent& e) { queue_.push_back(e); }
    void pushFingerDown(int finger, const Vec2& screen);
    void pushFingerMove(int finger, const Vec2& screen);
    void pushFingerUp(int finger, const Vec2& screen);
    void pushMouseMove(const Vec2& screen);
    void pushMouseButton(int button, bool down);
    void pushMouseWheel(const Vec2& delta);
    /// Queues scripted events: each is pushed at the collect() of its frame (or at the next
    /// one when its frame has passed). Frames count from 1, as Time::frameCount.
    void playScript(std::vector<ScriptedInput> script);
    size_t scriptRemaining() const { return script_.size() - scriptNext_; }
    /// While set, every event collect() processes is appended here with its frame, in the
    /// order processed: played back with playScript it gives the same frames (replays).
    void recordTo(std::vector<ScriptedInput>* out) { record_ = out; }

    // --- mouse -------------------------------------------------------------------------
    Vec2 mousePosition() const { return mousePosition_; }
    bool getMouseButton(int button) const;
    /// Pressed during this frame.
    bool getMouseButtonDown(int button) const;
    /// Released during this frame.
    bool getMouseButtonUp(int button) const;
    /// Wheel movement of this frame (y: away from the user is positive).
    Vec2 mouseScrollDelta() const { return scroll_; }

    // --- fingers -----------------------------------------------------------------------
    /// Fingers touching after this frame's events (ended ones are gone).
    const std::vector<Finger>& fingers() const { return fingers_; }
    EventList<const Finger&> onFingerDown;
    EventList<const Finger&> onFingerUpdate;
    EventList<const Finger&> onFingerUp;
    bool mouseSimulatesFinger = true;

    // --- pointer over colliders -------------------------------------------------------------
    /// Set by the UI: true when the screen point is over a UI element that takes the pointer;
    /// colliders behind it get no pointer callbacks.
    std::function<bool(Vec2)> uiBlocks;
    uint32_t pointerLayerMask = kAllLayers;
    bool pointerHitsTriggers = true;
    /// The object under the pointer where it was last picked (see above), or null.
    Object* hoveredObject() const;
    /// While any listener is counted, the object under a still pointer is picked every frame,
    /// so an object moving under it gets enter and exit. Each listen has its stop.
    void listenForHover() { ++hoverListeners_; }
    void stopListeningForHover() { hoverListeners_ -= hoverListeners_ > 0 ? 1 : 0; }
    int hoverListeners() const { return hoverListeners_; }
    /// The object the pointer was pressed on, while held.
    Object* pressedObject() const;

private:
    enum class PointerCall { Down, Drag, Enter, Exit, Hover, Up, Click };
    struct FingerState {
        Finger finger;
        Vec2 lastFramePosition{0.0f};
        bool began = false;
        bool ended = false;
    };

    void apply(const InputEvent& e);
    void fingerEvent(InputEvent::Kind kind, int id, const Vec2& pos, bool fromMouse);
    void mouseButton(int button, bool down, bool fromFinger);
    Object* pick(const Vec2& screen);
    /// All a pick does but its ray, for a frame that needs none.
    void pickWithoutRay(const Vec2& screen);
    /// `over` was picked at `pickedAt`: enter and exit if it is not the hovered object.
    void hoverOver(Object* over, const Vec2& pickedAt);
    void send(Object* object, PointerCall call);
    void raiseFingers();

    Engine& engine_;
    std::vector<InputEvent> queue_;
    std::vector<InputEvent> working_;
    std::vector<ScriptedInput> script_;
    size_t scriptNext_ = 0;
    std::vector<ScriptedInput>* record_ = nullptr;

    Vec2 mousePosition_{0.0f};
    bool held_[kMouseButtons] = {};
    bool pressedNow_[kMouseButtons] = {};
    bool releasedNow_[kMouseButtons] = {};
    Vec2 scroll_{0.0f};

    std::vector<FingerState> states_;
    std::vector<Finger> fingers_;
    int primaryFinger_ = 0;
    bool hasPrimary_ = false;

    Ref<Object> hovered_;
    int hoverListeners_ = 0;
    Vec2 pickedAt_{0.0f};  // where the pointer was at the last pick
    bool picked_ = false;  // a pick has been made since the start
    Ref<Object> pressed_;
    bool pressedThisFrame_ = false;
};

}  // namespace platform
