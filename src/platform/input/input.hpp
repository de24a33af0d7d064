#pragma once
// Input (placeholder until the input bridge lands): the frame calls collect().
namespace platform {

class Engine;

class Input {
  public:
    explicit Input(Engine& engine) : engine_(engine) {}
    /// Collects this frame's events and delivers pointer callbacks.
    void collect() {}

  private:
    Engine& engine_;
};

}  // namespace platform
