#pragma once
// Input (placeholder until the input bridge lands): the frame calls collect().
#include "platform/math/types.hpp"

namespace platform {

class Engine;

class Input {
  public:
    explicit Input(Engine& engine) : engine_(engine) {}
    /// Collects this frame's events and delivers pointer callbacks.
    void collect() {}
    bool getMouseButtonDown(int) const { return false; }
    Vec2 mouseScrollDelta() const { return {0.0f, 0.0f}; }

  private:
    Engine& engine_;
};

}  // namespace platform
