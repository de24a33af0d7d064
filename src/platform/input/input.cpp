/*
 * Turns queued mouse, finger and scripted events into per-frame button state, finger callbacks and
 * pointer callbacks on scene objects. The push methods only queue; collect, run once per frame,
 * takes the queue, applies the events in order, raises the finger callbacks and then settles hover
 * and drag. Mouse and finger input feed each other: the first finger drives the mouse, and the
 * mouse can act as a finger, with a flag on each call that stops the echo. Pointer targets come
 * from a ray cast through the main camera unless the UI blocks the point.
 */
#include "platform/input/input.hpp"

#include <algorithm>

#include "platform/engine/engine.hpp"
#include "platform/input/input_script.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene.hpp"

namespace platform {

Input::Input(Engine& engine) : engine_(engine) {}

void Input::pushFingerDown(int finger, const Vec2& screen) {
    push({InputEvent::Kind::FingerDown, finger, screen, true});
}
void Input::pushFingerMove(int finger, const Vec2& screen) {
    push({InputEvent::Kind::FingerMove, finger, screen, true});
}
void Input::pushFingerUp(int finger, const Vec2& screen) {
    push({InputEvent::Kind::FingerUp, finger, screen, false});
}
void Input::pushMouseMove(const Vec2& screen) {
    push({InputEvent::Kind::MouseMove, 0, screen, false});
}
void Input::pushMouseButton(int button, bool down) {
    // The button number travels in the id field. The zero position is not used: a press acts at
    // the last known mouse position, so queue the move before the press.
    push({InputEvent::Kind::MouseButton, button, Vec2(0.0f), down});
}
void Input::pushMouseWheel(const Vec2& delta) {
    // The wheel delta travels in the position field, and apply adds it to scroll_.
    push({InputEvent::Kind::MouseWheel, 0, delta, false});
}

void Input::playScript(std::vector<ScriptedInput> script) {
    // A stable sort keeps events of the same frame in script order, so a down listed before an up
    // is still applied first.
    std::stable_sort(
        script.begin(), script.end(),
        [](const ScriptedInput& a, const ScriptedInput& b) { return a.frame < b.frame; });
    // Replaces the script in progress, including events that have not played yet.
    script_ = std::move(script);
    scriptNext_ = 0;
}

bool Input::getMouseButton(int b) const {
    // An out-of-range button reads as not held instead of indexing past the array.
    return b >= 0 && b < kMouseButtons && held_[b];
}
bool Input::getMouseButtonDown(int b) const {
    return b >= 0 && b < kMouseButtons && pressedNow_[b];
}
bool Input::getMouseButtonUp(int b) const {
    return b >= 0 && b < kMouseButtons && releasedNow_[b];
}
Object* Input::hoveredObject() const {
    return hovered_.get();
}
Object* Input::pressedObject() const {
    return pressed_.get();
}

void Input::collect() {
    uint64_t frame = engine_.time().frameCount;
    // The <= also releases events whose frame has already passed, as when a script is set late.
    // Scripted events land behind input already queued this frame.
    while (scriptNext_ < script_.size() && script_[scriptNext_].frame <= frame)
        queue_.push_back(script_[scriptNext_++].event);

    // The pressed and released flags last from one collect to the next, so updates later in the
    // frame see them exactly once.
    std::fill(std::begin(pressedNow_), std::end(pressedNow_), false);
    std::fill(std::begin(releasedNow_), std::end(releasedNow_), false);
    scroll_ = Vec2(0.0f);
    pressedThisFrame_ = false;

    // Callbacks may queue more input; that waits for the next frame.
    working_.clear();
    // Callbacks that push input append to queue_ while the loops below walk working_, so the
    // iteration is not disturbed.
    working_.swap(queue_);
    if (record_ != nullptr)
        for (const InputEvent& e : working_)
            record_->push_back({frame, e});
    for (const InputEvent& e : working_)
        apply(e);

    // Runs after all events are applied, so an object's pointer down or up reaches it before the
    // finger listeners hear of the same touch.
    raiseFingers();

    // Hover, enter and exit follow where the pointer is at the end of the frame's events.
    if (hoverListeners_ > 0 || !picked_ || mousePosition_ != pickedAt_)
        hoverOver(pick(mousePosition_), mousePosition_);
    else
        pickWithoutRay(mousePosition_);
    if (Object* h = hovered_.get()) send(h, PointerCall::Hover);
    // Drag goes out each frame while the button is held, moved or not, starting the frame after
    // the press. It follows the pressed object even when the pointer has left it.
    if (Object* p = pressed_.get(); p && held_[0] && !pressedThisFrame_) send(p, PointerCall::Drag);
}

void Input::hoverOver(Object* over, const Vec2& pickedAt) {
    picked_ = true;
    pickedAt_ = pickedAt;
    Object* before = hovered_.get();
    if (over == before) return;
    // Set before the callbacks, so a handler that asks for hoveredObject() already gets the new
    // one.
    hovered_ = Ref<Object>(over);
    if (before) send(before, PointerCall::Exit);
    // The Exit handler may have destroyed the new object, so the reference is tested again before
    // Enter.
    if (over && hovered_) send(over, PointerCall::Enter);
}

void Input::apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::FingerDown:
        case InputEvent::Kind::FingerMove:
        case InputEvent::Kind::FingerUp:
            fingerEvent(e.kind, e.id, e.position, false);
            break;
        case InputEvent::Kind::MouseMove:
            mousePosition_ = e.position;
            if (mouseSimulatesFinger && held_[0])
                fingerEvent(InputEvent::Kind::FingerMove, kMouseFinger, e.position, true);
            break;
        case InputEvent::Kind::MouseButton:
            mouseButton(e.id, e.down, false);
            break;
        case InputEvent::Kind::MouseWheel:
            scroll_ += e.position;
            break;
        case InputEvent::Kind::FunctionKey:
            break;
    }
}

void Input::mouseButton(int button, bool down, bool fromFinger) {
    // A repeated press or release changes nothing. A press and release within one frame set both
    // flags and leave held_ false.
    if (button < 0 || button >= kMouseButtons || held_[button] == down) return;
    held_[button] = down;
    (down ? pressedNow_ : releasedNow_)[button] = true;
    if (button != 0) return;
    // The finger is updated before any pointer callback. Passing true for fromMouse stops
    // fingerEvent from driving the mouse back.
    if (mouseSimulatesFinger && !fromFinger)
        fingerEvent(down ? InputEvent::Kind::FingerDown : InputEvent::Kind::FingerUp, kMouseFinger,
                    mousePosition_, true);
    if (down) {
        pressedThisFrame_ = true;
        Object* hit = pick(mousePosition_);
        // A touch lands without moving there first: enter comes before down.
        hoverOver(hit, mousePosition_);
        pressed_ = Ref<Object>(hit);
        if (hit) send(hit, PointerCall::Down);
    } else {
        Object* p = pressed_.get();
        // Cleared before Up is sent, so pressedObject() is already null inside the Up and Click
        // handlers.
        pressed_.reset();
        if (p == nullptr) return;
        send(p, PointerCall::Up);
        // A click needs only the same object under the pointer at release; dragging off it and
        // back still counts.
        if (pick(mousePosition_) == p) send(p, PointerCall::Click);
    }
}

void Input::fingerEvent(InputEvent::Kind kind, int id, const Vec2& pos, bool fromMouse) {
    // Ended states are skipped, so a finger that lifts and lands again with the same id in one
    // frame gets a second state, and listeners hear both touches.
    auto it = std::find_if(states_.begin(), states_.end(),
                           [&](const FingerState& s) { return s.finger.id == id && !s.ended; });
    if (kind == InputEvent::Kind::FingerDown) {
        if (it != states_.end()) {
            it->finger.screenPosition = pos;  // a repeated down is a move
        } else {
            FingerState s;
            s.finger.id = id;
            s.finger.screenPosition = s.finger.startScreenPosition = pos;
            s.lastFramePosition = pos;
            s.began = true;
            states_.push_back(s);
        }
    } else if (it == states_.end()) {
        return;  // a move or release of a finger we never saw go down
    } else {
        it->finger.screenPosition = pos;
        if (kind == InputEvent::Kind::FingerUp) it->ended = true;
    }
    if (fromMouse) return;
    // The first finger drives the mouse.
    if (kind == InputEvent::Kind::FingerDown && !hasPrimary_) {
        hasPrimary_ = true;
        primaryFinger_ = id;
    }
    // Other fingers never move the mouse. When the primary one lifts, those still down do not take
    // over; the next finger to land does.
    if (!hasPrimary_ || id != primaryFinger_) return;
    mousePosition_ = pos;
    if (kind == InputEvent::Kind::FingerDown) mouseButton(0, true, true);
    if (kind == InputEvent::Kind::FingerUp) {
        mouseButton(0, false, true);
        hasPrimary_ = false;
    }
}

void Input::raiseFingers() {
    fingers_.clear();
    // Listeners get copies: a listener may push input, which only touches the queue.
    for (FingerState& s : states_) {
        Finger& f = s.finger;
        // Measured from the last frame, not the last event: moves from x 10 to 12 and then 15 in
        // one frame give a delta of 5.
        f.screenDelta = f.screenPosition - s.lastFramePosition;
        f.phase = s.ended                       ? FingerPhase::Ended
                  : s.began                     ? FingerPhase::Began
                  : f.screenDelta != Vec2(0.0f) ? FingerPhase::Moved
                                                : FingerPhase::Stationary;
        Finger copy = f;
        // A tap that begins and ends in one frame raises down, update and up in turn, all three
        // with phase Ended, since Ended is tested first.
        if (s.began) onFingerDown.invoke(copy);
        onFingerUpdate.invoke(copy);
        if (s.ended) onFingerUp.invoke(copy);
        s.lastFramePosition = f.screenPosition;
        s.began = false;
        ++f.frames;
    }
    // Removed before fingers_ is refilled, so the list holds only fingers still down. During the
    // callbacks above it is empty.
    std::erase_if(states_, [](const FingerState& s) { return s.ended; });
    for (const FingerState& s : states_)
        fingers_.push_back(s.finger);
}

Object* Input::pick(const Vec2& screen) {
    if (uiBlocks && uiBlocks(screen)) return nullptr;
    Camera* camera = Camera::main(engine_.scene());
    if (camera == nullptr) return nullptr;
    Ray ray = camera->screenPointToRay(screen);
    // The ray reaches only as far as the camera's far clip, so objects beyond the view cannot be
    // picked.
    auto hit =
        engine_.physics().raycast(ray, camera->farClip, pointerLayerMask, pointerHitsTriggers);
    if (!hit || hit->collider == nullptr) return nullptr;
    return &hit->collider->object();
}

void Input::pickWithoutRay(const Vec2& screen) {
    // The physics world takes the frame's changes where a pick's query would have: when
    // bodies are built and moved nodes are followed shapes the steps after, and recorded runs
    // play back only if that stays where it was.
    if (uiBlocks && uiBlocks(screen)) return;
    // Leaves early in the same cases as pick, where no query would have reached the physics world.
    if (Camera::main(engine_.scene()) == nullptr) return;
    engine_.physics().applyPending();
}

void Input::send(Object* object, PointerCall call) {
    // A handler may destroy the object or change its components, so the object is looked up again
    // through this reference before each call.
    Ref<Object> keep(object);
    // The count is fixed up front: components added by a handler don't get this call, and the
    // index check below covers removed ones.
    size_t n = object->components().size();
    for (size_t i = 0; i < n; ++i) {
        Object* o = keep.get();
        if (o == nullptr || !o->activeInHierarchy() || o->isDestroying() ||
            i >= o->components().size())
            return;
        Component* c = o->components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        switch (call) {
            case PointerCall::Down:
                c->onPointerDown();
                break;
            case PointerCall::Drag:
                c->onPointerDrag();
                break;
            case PointerCall::Enter:
                c->onPointerEnter();
                break;
            case PointerCall::Exit:
                c->onPointerExit();
                break;
            case PointerCall::Hover:
                c->onPointerHover();
                break;
            case PointerCall::Up:
                c->onPointerUp();
                break;
            case PointerCall::Click:
                c->onPointerClick();
                break;
        }
    }
}

}  // namespace platform
