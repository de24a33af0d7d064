/*
 * Finger events become pointer calls through a map keyed by finger id: down creates the entry,
 * updates look it up, up erases it, so a finger without a recorded down is ignored.
 */
#include "platform/ui/ui_finger_bridge.hpp"

#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/ui_raycaster.hpp"

namespace platform {

void UIFingerBridge::onEnable() {
    Input& input = engine().input();
    const Ref<UIFingerBridge> self(this);
    // The listeners capture `this`, so they are registered under `self`, the owner by which
    // onDisable removes them.
    input.onFingerDown.add([this](const Finger& f) { down(f); }, self);
    input.onFingerUpdate.add([this](const Finger& f) { moved(f); }, self);
    input.onFingerUp.add([this](const Finger& f) { up(f); }, self);
    Scene* scene = &this->scene();
    // Assignment replaces any earlier test, as this is one slot, not a list.
    input.uiBlocks = [scene](Vec2 p) { return isPointerOverUI(*scene, p); };
}

void UIFingerBridge::onDisable() {
    Input& input = engine().input();
    const RefBase self = Ref<UIFingerBridge>(this).base();
    input.onFingerDown.removeOwner(self);
    input.onFingerUpdate.removeOwner(self);
    input.onFingerUp.removeOwner(self);
    input.uiBlocks = nullptr;
    pointers_.clear();
}

void UIFingerBridge::down(const Finger& f) {
    pointers_[f.id].press(scene(), f.screenPosition);
}

void UIFingerBridge::moved(const Finger& f) {
    auto it = pointers_.find(f.id);
    // A Began update is skipped because down() handles the press.
    if (it == pointers_.end() || f.phase == FingerPhase::Began) return;
    if (f.phase == FingerPhase::Moved || f.phase == FingerPhase::Ended)
        it->second.drag(scene(), f.screenPosition);
}

void UIFingerBridge::up(const Finger& f) {
    auto it = pointers_.find(f.id);
    if (it == pointers_.end()) return;
    it->second.release(scene(), f.screenPosition);
    // Erased after release, so a reused id starts with a fresh pointer.
    pointers_.erase(it);
}

}  // namespace platform
