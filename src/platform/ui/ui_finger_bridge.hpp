#pragma once
// The UI's pointers fed from the engine's input, for runs without a window (a window feeds its
// UI from its own events instead; do not use both). While enabled, every finger of the input
// (the mouse's simulated one included) presses, drags and releases a UIPointer of its own, and
// the input asks the UI whether a point is over it, as in a window.
#include <map>

#include "platform/scene/component.hpp"
#include "platform/ui/ui_pointer.hpp"

namespace platform {

struct Finger;

class UIFingerBridge : public ComponentOf<UIFingerBridge> {
public:
    UIFingerBridge() = default;
    /// A copy starts with no pointers of its own.
    UIFingerBridge(const UIFingerBridge& o) : ComponentOf(o) {}

    void onEnable() override;
    void onDisable() override;

private:
    void down(const Finger& f);
    void moved(const Finger& f);
    void up(const Finger& f);

    std::map<int, UIPointer> pointers_;
};

}  // namespace platform
