#include "platform/window/window_input.hpp"

#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>

#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene.hpp"

namespace platform {

namespace {

/// The object of the collider under `screenPoint` seen from the main camera, or null.
Object* colliderObjectAt(Scene& scene, const Vec2& screenPoint) {
    Camera* camera = Camera::main(scene);
    if (camera == nullptr) return nullptr;
    const Ray ray = camera->screenPointToRay(screenPoint);
    auto hit = scene.engine().physics().raycast(ray, camera->farClip);
    return hit && hit->collider ? &hit->collider->object() : nullptr;
}

/// Calls `call` on the active and enabled components of `target`; a callback may destroy
/// components or the object itself.
void sendTo(Object* target, void (*call)(Component&)) {
    if (target == nullptr) return;
    std::vector<Ref<Component>> components;
    for (const auto& c : target->components())
        components.emplace_back(c.get());
    for (const Ref<Component>& c : components)
        if (Component* live = c.get(); live && live->isActiveAndEnabled()) call(*live);
}

}  // namespace

std::optional<FingerEvent> fingerEventFrom(const SDL_Event& e, const Vec2& windowSize,
                                           const Vec2& pixels) {
    const Vec2 scale = windowSize.x > 0 && windowSize.y > 0 ? pixels / windowSize : Vec2(1.0f);
    auto fromWindow = [&](float x, float y) { return Vec2(x * scale.x, pixels.y - y * scale.y); };
    FingerEvent f;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return std::nullopt;
            f.phase = e.type == SDL_MOUSEBUTTONDOWN ? FingerPhase::Down : FingerPhase::Up;
            f.position = fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            return f;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            f.phase =
                (e.motion.state & SDL_BUTTON_LMASK) != 0 ? FingerPhase::Move : FingerPhase::Hover;
            f.position = fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            f.delta = {e.motion.xrel * scale.x, -e.motion.yrel * scale.y};
            return f;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            f.finger = static_cast<int64_t>(e.tfinger.fingerId);
            f.phase = e.type == SDL_FINGERDOWN ? FingerPhase::Down
                      : e.type == SDL_FINGERUP ? FingerPhase::Up
                                               : FingerPhase::Move;
            // Touch positions are fractions of the window, from the top left.
            f.position = {e.tfinger.x * pixels.x, (1.0f - e.tfinger.y) * pixels.y};
            f.delta = {e.tfinger.dx * pixels.x, -e.tfinger.dy * pixels.y};
            return f;
        default:
            return std::nullopt;
    }
}

bool WindowInput::pushSdl(const SDL_Event& event, const Vec2& windowSize, const Vec2& pixels) {
    std::optional<FingerEvent> f = fingerEventFrom(event, windowSize, pixels);
    if (!f) return false;
    push(*f);
    return true;
}

void WindowInput::deliver(Scene& scene) {
    std::vector<FingerEvent> events;
    events.swap(queue_);
    for (FingerEvent e : events) {
        if (e.finger == -1) {
            // The mouse: a move with no press first (a button held when the window got focus)
            // is a hover; a release without a press is dropped.
            if (e.phase == FingerPhase::Down) mouseHeld_ = true;
            if (e.phase == FingerPhase::Move && !mouseHeld_) e.phase = FingerPhase::Hover;
            if (e.phase == FingerPhase::Up) {
                if (!mouseHeld_) continue;
                mouseHeld_ = false;
            }
        }
        UIPointer& pointer = pointers_[e.finger];
        bool toGame = false;
        switch (e.phase) {
            case FingerPhase::Hover:
                pointer.move(scene, e.position);
                break;
            case FingerPhase::Down: {
                const bool overUi = pointer.press(scene, e.position);
                ownedByUi_[e.finger] = overUi;
                if (overUi) ++uiPresses_;
                toGame = !overUi;
                break;
            }
            case FingerPhase::Move:
                pointer.drag(scene, e.position);
                toGame = !ownedByUi_[e.finger] && gameFingers_.contains(e.finger);
                break;
            case FingerPhase::Up:
                pointer.release(scene, e.position);
                toGame = !ownedByUi_[e.finger] && gameFingers_.contains(e.finger);
                ownedByUi_.erase(e.finger);
                break;
        }
        if (!toGame) continue;
        if (e.phase == FingerPhase::Up) {
            gameFingers_.erase(e.finger);
        } else {
            gameFingers_[e.finger] = e;
        }
        pressCollider(scene, e);
        ++fingerUpdates_;
        if (onFinger) onFinger(e);
    }
    // Touch fingers' pointers go once lifted; the mouse keeps its pointer for hovering.
    std::erase_if(pointers_, [this](const auto& p) {
        return p.first != -1 && !ownedByUi_.contains(p.first) && !gameFingers_.contains(p.first);
    });
}

}  // namespace platform

namespace platform {

void WindowInput::pressCollider(Scene& scene, const FingerEvent& e) {
    switch (e.phase) {
        case FingerPhase::Down: {
            Object* target = colliderObjectAt(scene, e.position);
            pressedColliders_[e.finger] = Ref<Object>(target);
            sendTo(target, [](Component& c) { c.onPointerDown(); });
            break;
        }
        case FingerPhase::Move:
            sendTo(pressedColliders_[e.finger].get(), [](Component& c) { c.onPointerDrag(); });
            break;
        case FingerPhase::Up: {
            Object* pressed = pressedColliders_[e.finger].get();
            pressedColliders_.erase(e.finger);
            if (pressed == nullptr) break;
            sendTo(pressed, [](Component& c) { c.onPointerUp(); });
            Ref<Object> still(pressed);
            if (still && colliderObjectAt(scene, e.position) == still.get())
                sendTo(still.get(), [](Component& c) { c.onPointerClick(); });
            break;
        }
        case FingerPhase::Hover:
            break;
    }
}

}  // namespace platform
